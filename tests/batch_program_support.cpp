/*
 * Runs a program as a child process with chosen streams and limits, and turns what it leaves
 * behind into strings that tests can compare. The central path is run: it opens two temporary
 * files, hands them to start, waits for the child and only then reads them back into an Ended,
 * which exitStatus decodes. A caller that uses start directly has to do the waiting and the
 * closing itself.
 */
#include "batch_program_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

const std::vector<std::string> SMALL_CITY = {"--size",    "12", "--humans", "40",
                                             "--zombies", "4",  "--days",   "200"};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string contentsOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A line end at the very end adds no empty line: "a\nb\n" and "a\nb" both give two. Empty lines in
// between are kept.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Splits at every comma, quoted or not; "a,,b" gives three fields, the middle one empty.
std::vector<std::string> fieldsOf(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream stream(row);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

std::vector<std::string> plus(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

std::string temporaryPath(const std::string& name) {
  // The process id keeps test processes running side by side apart; within one process the same
  // name gives the same path again.
  return ::testing::TempDir() + "batch_program_" + name + "_" + std::to_string(::getpid());
}

pid_t start(const char* program, const std::vector<std::string>& arguments, int out, int err,
            const char* input, Limits limits) {
  // Built before the fork, so the child need not allocate it. The pointers lead into the caller's
  // strings, and the list must end with a null for execv.
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(input, O_RDONLY);
    ::dup2(in, STDIN_FILENO);
    for (const auto& [from, to] : {std::pair{out, STDOUT_FILENO}, std::pair{err, STDERR_FILENO}}) {
      if (from < 0) {
        ::close(to);
      } else {
        ::dup2(from, to);
      }
    }
    if (limits.fileBytes != 0) {
      struct rlimit limit {};
      // With the hard limit lowered too, an unprivileged program cannot raise its own limit again.
      limit.rlim_cur = limit.rlim_max = limits.fileBytes;
      // An ignored signal stays ignored across execv, so this reaches the program.
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (limits.addressBytes != 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = limits.addressBytes;
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execv(program, argv.data());
    ::_exit(127);
  }
  return child;
}

int execWithoutStandardOutput(const char* program, const std::vector<std::string>& arguments) {
  const int nothing = ::open("/dev/null", O_WRONLY);
  ::dup2(nothing, STDOUT_FILENO);
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(program, argv.data());
  return 127;
}

// Files rather than pipes take the output, so a child that writes a lot cannot block on a full
// pipe while this waits for it to end.
Ended run(const char* program, const std::vector<std::string>& arguments, const char* input,
          Limits limits) {
  const std::string outPath = temporaryPath("out");
  const std::string errPath = temporaryPath("err");
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t child = start(program, arguments, out, err, input, limits);
  ::close(out);
  ::close(err);
  Ended ended;
  ::waitpid(child, &ended.status, 0);
  ended.out = contentsOf(outPath);
  ended.err = contentsOf(errPath);
  ::unlink(outPath.c_str());
  ::unlink(errPath.c_str());
  return ended;
}

int exitStatus(const Ended& ended) {
  return WIFEXITED(ended.status) ? WEXITSTATUS(ended.status) : -1;
}
