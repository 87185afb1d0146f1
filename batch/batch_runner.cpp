#include "batch/batch_runner.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "platform/stop_request.h"
#include "world/run.h"

namespace {

// Finished rows that may wait for the caller, per worker: enough that a worker seldom waits
// for a slow run of another, few enough that the memory held stays small; with a trace fewer,
// as each may hold a spill (a temporary file).
constexpr std::uint64_t ROWS_AHEAD_PER_JOB = 32;
constexpr std::uint64_t TRACED_ROWS_AHEAD_PER_JOB = 4;
constexpr auto LISTENER_PERIOD = std::chrono::milliseconds(100);
// The longest reason a worker gives for stopping the batch.
constexpr std::size_t FAILURE_ROOM = 255;

// What a worker says when its city finds no memory, made without allocating.
void noMemoryForCity(int size, char (&text)[FAILURE_ROOM + 1]) {
  std::snprintf(text, sizeof text, "no memory for a city of %d x %d cells", size, size);
}

// The rows between the workers and the caller: workers claim the next row while it is within
// the window ahead of the caller's next, and put its result into the row's slot.
class RowQueue {
 public:
  RowQueue(std::uint64_t firstRow, std::uint64_t endRow, std::uint64_t window)
      : slots_(static_cast<std::size_t>(window)),
        nextToClaim_(firstRow),
        nextToTake_(firstRow),
        endRow_(endRow) {
    failure_.reserve(FAILURE_ROOM);
  }

  // The next row for worker `worker` to run, or false when there is none, the run is
  // cancelled or the worker is no longer wanted.
  bool claim(std::uint64_t& row, std::uint64_t worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    roomAhead_.wait(lock, [this, worker] {
      return cancelled_ || worker >= wanted_ ||
             (started_ && (nextToClaim_ == endRow_ || nextToClaim_ < nextToTake_ + slots_.size()));
    });
    if (cancelled_ || worker >= wanted_ || nextToClaim_ == endRow_) return false;
    row = nextToClaim_++;
    return true;
  }

  // Hands the result of a claimed row over; result gets back what the slot held, whose
  // storage the next run reuses.
  void finish(RunResult& result) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Slot& slot = slotOf(result.row);
    std::swap(slot.result, result);
    slot.ready = true;
    if (slot.result.row == nextToTake_) rowReady_.notify_one();
  }

  // Waits up to period for the next row; nullptr when it has not come, or there is none.
  const RunResult* next(std::chrono::milliseconds period) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (nextToTake_ == endRow_) return nullptr;
    Slot& slot = slotOf(nextToTake_);
    if (!rowReady_.wait_for(lock, period, [this, &slot] { return slot.ready || cancelled_; }) ||
        !slot.ready) {
      return nullptr;
    }
    // The slot stays the caller's until release(): no worker writes it before then.
    return &slot.result;
  }

  void release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      slotOf(nextToTake_).ready = false;
      ++nextToTake_;
    }
    roomAhead_.notify_all();
  }

  bool allTaken() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return nextToTake_ == endRow_;
  }

  void cancel() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      cancelled_ = true;
    }
    roomAhead_.notify_all();
    rowReady_.notify_all();
  }

  // The rows may be claimed, by the first `workers` workers only. Until then the workers
  // wait, taking no memory for a city while threads are still being started.
  void start(std::uint64_t workers) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      wanted_ = workers;
      started_ = true;
    }
    roomAhead_.notify_all();
  }

  // A worker cannot go on: the first reason is kept, and every worker stops. Allocates
  // nothing (the reason's room is taken up front), as it may be called for want of memory.
  void fail(const char* why) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (failure_.empty()) failure_.assign(why, std::min(std::strlen(why), failure_.capacity()));
    }
    cancel();
  }
  std::string failure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
  }

 private:
  struct Slot {
    RunResult result;
    bool ready = false;
  };
  Slot& slotOf(std::uint64_t row) { return slots_[static_cast<std::size_t>(row % slots_.size())]; }

  std::mutex mutex_;
  std::condition_variable roomAhead_;
  std::condition_variable rowReady_;
  std::vector<Slot> slots_;
  std::uint64_t nextToClaim_;
  std::uint64_t nextToTake_;
  std::uint64_t endRow_;
  bool cancelled_ = false;
  bool started_ = false;
  std::uint64_t wanted_ = UINT64_MAX;
  std::string failure_;
};

}  // namespace

BatchRunner::BatchRunner(const Plan& plan) : plan_(plan) {
  assert(plan.sweep != nullptr && plan.jobs >= 1 && plan.runsPerCombination >= 1);
  assert(plan.firstRow <= plan.endRow);
}

bool BatchRunner::simulate(City& city, std::uint32_t seed, RandomPlan::Picks picks, bool trace,
                           RunResult& result, const std::atomic<bool>& cancelled) {
  RandomPlan plan;
  plan.picks = picks;
  plan.seed = seed;
  city.random().replan(plan);
  city.stopWhen(&cancelled);
  // As a run on screen starts and steps its days, without the drawing and the pause.
  run::start(city);
  result.trace.clear();
  result.traceFirstDay = 0;
  if (result.spill) result.spill->clear();
  auto record = [&city, &result] {
    result.trace.push_back({city.humanCount, city.zombieCount});
    if (result.trace.size() < TRACE_PIECE_DAYS) return;
    // A long run: its first days wait in the spill.
    if (!result.spill) result.spill = std::make_shared<TraceSpill>();
    result.spill->append(result.trace);
    result.traceFirstDay += result.trace.size();
    result.trace.clear();
  };
  if (cancelled.load(std::memory_order_relaxed)) return false;
  if (trace) record();
  while (!run::isOver(city)) {
    if (cancelled.load(std::memory_order_relaxed)) return false;
    city.step();
    if (city.stopped()) return false;
    if (trace) record();
  }
  result.seed = seed;
  result.days = city.day;
  result.humans = city.humanCount;
  result.zombies = city.zombieCount;
  result.outcome = run::outcomeOf(city);
  return true;
}

bool BatchRunner::run(const Listener& listener) {
  const auto jobs = static_cast<std::uint64_t>(plan_.jobs);
  RowQueue queue(plan_.firstRow, plan_.endRow,
                 jobs * (plan_.trace ? TRACED_ROWS_AHEAD_PER_JOB : ROWS_AHEAD_PER_JOB));
  std::atomic<bool> cancelled{false};

  auto work = [this, &queue, &cancelled](std::uint64_t worker) {
    std::unique_ptr<City> city;
    std::uint64_t cityCombination = 0;
    RunResult result;
    std::uint64_t row = 0;
    try {
      while (queue.claim(row, worker)) {
        const std::uint64_t combination = row / plan_.runsPerCombination;
        if (!city || combination != cityCombination) {
          city.reset();  // the old city's memory is free before the new one takes its own
          const Settings settings = plan_.sweep->combination(combination);
          city = std::make_unique<City>(settings);
          cityCombination = combination;
        }
        result.row = row;
        result.combination = combination;
        result.run = row % plan_.runsPerCombination;
        const auto seed = static_cast<std::uint32_t>(plan_.firstSeed + result.run);
        if (!simulate(*city, seed, plan_.picks, plan_.trace, result, cancelled)) return;
        queue.finish(result);
      }
    } catch (const std::bad_alloc&) {
      char text[FAILURE_ROOM + 1];
      noMemoryForCity(plan_.sweep->values(Sweep::Setting::Size).at(0), text);
      if (city) noMemoryForCity(city->size(), text);
      queue.fail(text);
    } catch (const std::exception& error) {
      queue.fail(error.what());
    }
  };
  std::vector<std::thread> workers;
  const std::uint64_t rows = plan_.endRow - plan_.firstRow;
  const std::uint64_t wanted = std::min(jobs, std::max<std::uint64_t>(rows, 1));
  // The workers leave the stop signals to this thread, which may be blocked in a write.
  console::holdStopSignals();
  try {
    workers.reserve(static_cast<std::size_t>(wanted));
    for (std::uint64_t i = 0; i < wanted; ++i) workers.emplace_back(work, i);
  } catch (const std::system_error& error) {
    workersRefused_ = error.what();
  } catch (const std::bad_alloc&) {
    workersRefused_ = "out of memory";
  }
  console::releaseStopSignals();
  workersStarted_ = static_cast<int>(workers.size());
  // When the system refused threads, those started took what it had: half of them give
  // their stacks back before any city is made, so that the cities and the rest of the
  // program still find memory.
  const std::size_t kept =
      workersRefused_.empty() ? workers.size() : workers.size() - workers.size() / 2;
  queue.start(kept);
  for (std::size_t i = kept; i < workers.size(); ++i) workers[i].join();
  workers.resize(kept);
  workersKept_ = static_cast<int>(workers.size());
  if (workers.empty()) {
    failure_ = "cannot start " + std::to_string(wanted) + (wanted == 1 ? " worker: " : " workers: ") +
               workersRefused_;
    return false;
  }

  bool complete = true;
  auto lastCall = std::chrono::steady_clock::now();
  // What the listener throws stops the workers like a failure of theirs: they are joined
  // before this returns, whatever happens.
  try {
    while (!queue.allTaken()) {
      const RunResult* result = queue.next(LISTENER_PERIOD);
      if (result != nullptr) {
        const bool more = listener.take(*result);
        queue.release();
        if (!more) {
          complete = false;
          break;
        }
      }
      const auto now = std::chrono::steady_clock::now();
      if (result == nullptr || now - lastCall >= LISTENER_PERIOD) {
        lastCall = now;
        if (!queue.failure().empty() || !listener.carryOn()) {
          complete = false;
          break;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    queue.fail("out of memory");
    complete = false;
  } catch (const std::exception& error) {
    queue.fail(error.what());
    complete = false;
  }
  if (!complete) {
    cancelled.store(true, std::memory_order_relaxed);
    queue.cancel();
  }
  for (std::thread& worker : workers) worker.join();
  failure_ = queue.failure();
  return complete && failure_.empty();
}
