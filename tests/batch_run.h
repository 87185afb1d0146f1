// Runs of the real program for the batch's tests: started with its standard streams where a
// test wants them, or run to its end with its outputs caught; and the CSV's lines and fields.
// Files go to the test's temporary folder, named after the test process.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

std::string contentsOf(const std::string& path);
std::vector<std::string> linesOf(const std::string& text);
std::vector<std::string> fieldsOf(const std::string& row);
// A path in the temporary folder, of this name and this process.
std::string temporaryPath(const std::string& name);

// Starts the program with these arguments; standard input from `input` (a file), standard
// output and error into the descriptors given.
pid_t start(const char* program, const std::vector<std::string>& arguments, int out, int err,
            const char* input = "/dev/null");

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
          const char* input = "/dev/null");
// The exit status, or -1 when it ended by a signal.
int exitStatus(const Ended& ended);
