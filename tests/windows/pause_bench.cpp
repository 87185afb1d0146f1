// pause_bench [COUNT]: how long the console layer's pause between two days really lasts, on
// the Windows build: COUNT pauses of FRAME_DELAY_MS (the run control's
// sleepUntil(tickCount() + FRAME_DELAY_MS)), each timed with the performance counter itself,
// not with the layer's clock. Prints the mean, median, smallest and largest, in milliseconds.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "common/constants.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100;
  if (count <= 0) {
    std::fprintf(stderr, "usage: pause_bench [COUNT]\n");
    return 2;
  }
  // The pause is set up as the program has it while it runs.
  console::Terminal terminal;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> pauses;
  for (int i = 0; i < count; ++i) {
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    QueryPerformanceCounter(&before);
    console::sleepUntil(console::tickCount() + FRAME_DELAY_MS);
    QueryPerformanceCounter(&after);
    pauses.push_back(1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                     static_cast<double>(frequency.QuadPart));
  }
  std::sort(pauses.begin(), pauses.end());
  const double mean = std::accumulate(pauses.begin(), pauses.end(), 0.0) / count;
  std::printf("%d pauses of %d ms: mean %.2f, median %.2f, smallest %.2f, largest %.2f ms\n",
              count, FRAME_DELAY_MS, mean, pauses[pauses.size() / 2], pauses.front(),
              pauses.back());
  return 0;
}
