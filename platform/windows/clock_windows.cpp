// The console layer's clock on Windows: the performance counter, fine enough for a 90 ms
// pause (GetTickCount64 moves in steps of about 16 ms, which made the pause last 90-105 ms).
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <timeapi.h>

#include <cstdint>

#include "platform/windows/clock_windows.h"
#include "platform/console.h"

namespace console {
namespace {

std::uint64_t counterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);  // cannot fail since Windows XP
  return static_cast<std::uint64_t>(frequency.QuadPart);
}

}  // namespace

void holdFineTimer() { timeBeginPeriod(1); }

void releaseFineTimer() { timeEndPeriod(1); }

std::uint64_t tickCount() {
  static const std::uint64_t frequency = counterFrequency();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
  // Split, so that ticks * 1000 cannot overflow however long the machine has been up.
  return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

void sleepUntil(std::uint64_t tick) {
  // Sleep may end a little early or late; the loop makes sure it is never early.
  for (std::uint64_t now = tickCount(); now < tick; now = tickCount()) {
    const std::uint64_t wait = tick - now;
    Sleep(wait > 0xFFFF0000u ? 0xFFFF0000u : static_cast<DWORD>(wait));
  }
}

}  // namespace console
