// paced_run COMMAND [ARG...]: runs a zombie-city program on a 100 x 50 pseudo-terminal (or
// COLUMNSxROWS from the environment's PACED_WINDOW), answers y, waits for the end of the run,
// answers n, and reports the days drawn, the bytes of each drawn day and the median time
// between two drawn days.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty_session.h"

// Times are collected while the session runs, in the output callback; sizes are measured
// afterwards on the whole output. A question that does not come in time ends with 1 and no
// figures.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: paced_run COMMAND [ARG...]\n");
    return 2;
  }
  // The terminal sequences that begin and end a synchronized update; each pair is taken as one
  // drawn day.
  const std::string frameStart = "\x1b[?2026h";
  const std::string frameEnd = "\x1b[?2026l";
  std::vector<std::chrono::steady_clock::time_point> arrivals;
  PtySession::Options window;
  if (const char* size = std::getenv("PACED_WINDOW")) {
    if (std::sscanf(size, "%dx%d", &window.columns, &window.rows) != 2) {
      std::fprintf(stderr, "PACED_WINDOW takes COLUMNSxROWS, as 210x110\n");
      return 2;
    }
  }
  PtySession session(
      [argv] {
        ::execvp(argv[1], argv + 1);
        // Reached only when execvp fails, since on success it does not return; 127 is the shell's
        // status for a command not found.
        return 127;
      },
      window);
  session.onOutput([&](const std::string& chunk, std::chrono::steady_clock::time_point at) {
    // Marks that arrive in one chunk share its time, so the gap between them is 0.
    for (std::size_t i = chunk.find(frameStart); i != std::string::npos;
         i = chunk.find(frameStart, i + 1)) {
      arrivals.push_back(at);
    }
  });
  using std::chrono::milliseconds;
  if (!session.waitFor("(Y or N): ", milliseconds(10000))) return 1;
  session.send("y\r");
  // The whole question is given because the start question ends in "(Y or N): " too.
  if (!session.waitFor("Run the simulation again? (Y or N): ", milliseconds(600000))) return 1;
  session.send("n\r");
  const int status = session.waitForExit(milliseconds(10000));

  const std::string& out = session.output();
  std::vector<std::size_t> frameBytes;
  for (std::size_t at = out.find(frameStart); at != std::string::npos;
       at = out.find(frameStart, at + 1)) {
    const std::size_t end = out.find(frameEnd, at);
    if (end == std::string::npos) break;
    // Both marks count: a frame starting at 100 whose 8-byte end mark is at 500 has 408 bytes.
    frameBytes.push_back(end + frameEnd.size() - at);
  }
  std::vector<double> gaps;
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    gaps.push_back(
        std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
  }
  // Takes a copy, as nth_element reorders it. An even count gives the upper middle: of 4 values,
  // the third smallest.
  auto median = [](std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  std::vector<double> sizes(frameBytes.begin(), frameBytes.end());
  std::printf("exit status: %d\n", status);
  std::printf("days drawn: %zu\n", frameBytes.size());
  std::printf("output bytes in all: %zu\n", out.size());
  std::printf("bytes per drawn day: median %.0f, smallest %.0f, largest %.0f\n", median(sizes),
              sizes.empty() ? 0.0 : *std::min_element(sizes.begin(), sizes.end()),
              sizes.empty() ? 0.0 : *std::max_element(sizes.begin(), sizes.end()));
  std::printf("ms between drawn days: median %.1f\n", median(gaps));
  // Only sizes is sorted; frameBytes keeps the drawn order, so its front is still the first day.
  std::sort(sizes.begin(), sizes.end());
  if (!sizes.empty()) {
    std::printf("bytes per drawn day: first %zu, 90th percentile %.0f\n", frameBytes.front(),
                sizes[sizes.size() * 9 / 10]);
  }
  return 0;
}
