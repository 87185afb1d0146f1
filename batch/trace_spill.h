// The days of a long run's trace that do not stay in memory: the worker that runs it appends
// them, a piece at a time, to a temporary file of the trace's own (made on the first append,
// in the system's folder for temporary files, gone when closed), and the caller's thread reads
// them back in pieces once the run's row is taken. So the memory a trace takes does not grow
// with the length of the runs. One thread uses a TraceSpill at a time; it is handed over with
// the run's result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct DayCount {
  int humans;
  int zombies;
};

class TraceSpill {
 public:
  TraceSpill() = default;
  ~TraceSpill();
  TraceSpill(const TraceSpill&) = delete;
  TraceSpill& operator=(const TraceSpill&) = delete;

  // Appends the days; throws std::runtime_error, saying why, when the file cannot be made or
  // written.
  void append(const std::vector<DayCount>& days);
  std::uint64_t days() const { return days_; }
  // The days [first, first + count) (within days()) into out; throws as append does.
  void read(std::uint64_t first, std::size_t count, std::vector<DayCount>& out);
  // Empty again, for the next run (the file is kept and written over).
  void clear() { days_ = 0; }

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t days_ = 0;
};
