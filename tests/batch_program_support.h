// What the tests of the batch in the real program share: starting it with its standard
// streams where a test wants them (a file, a pipe, closed), running it to its end, and
// reading what it wrote (lines, CSV fields, files).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A city whose runs end in every way within a few hundred days.
extern const std::vector<std::string> SMALL_CITY;

std::string contentsOf(const std::string& path);
std::vector<std::string> linesOf(const std::string& text);
std::vector<std::string> fieldsOf(const std::string& row);
std::vector<std::string> plus(std::vector<std::string> first,
                              const std::vector<std::string>& more);
// A path of this test process's own, in the tests' temporary folder.
std::string temporaryPath(const std::string& name);

// Limits set in the child before the program starts: none when the value is 0.
struct Limits {
  unsigned long long fileBytes = 0;     // RLIMIT_FSIZE (a write past it fails)
  unsigned long long addressBytes = 0;  // RLIMIT_AS (threads and memory are refused)
};

// Starts the program with these arguments; standard input from `input` (a file), standard
// output and error into the descriptors given, or closed where one is -1.
pid_t start(const char* program, const std::vector<std::string>& arguments, int out, int err,
            const char* input = "/dev/null", Limits limits = Limits());

// In a child process (a PtySession's): standard output to /dev/null, then the program with
// these arguments; returns 127 only when it cannot be run.
int execWithoutStandardOutput(const char* program, const std::vector<std::string>& arguments);

struct Ended {
  int status = -1;  // the wait status
  std::string out;
  std::string err;
};

// Runs the program to its end with its outputs in files.
Ended run(const char* program, const std::vector<std::string>& arguments,
          const char* input = "/dev/null", Limits limits = Limits());

// The exit status, or -1 when the program ended by a signal.
int exitStatus(const Ended& ended);
