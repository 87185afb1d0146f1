// A child process on a pseudo-terminal of a given size, for tests that must see what a user's
// terminal sees: its output, its termios settings, its exit status. The session owns the
// child and the master side; the destructor kills a child that is still running.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Whether the process is stopped (by a stop signal), as /proc tells.
bool processIsStopped(pid_t pid);

// A program and its arguments, as a test starts it.
using Command = std::vector<std::string>;
// Replaces the calling process by command; returns only where it cannot be run.
void execCommand(const Command& command);

class PtySession {
 public:
  struct Options {
    int columns = 100;
    int rows = 50;
    // Standard input from a pipe instead of the terminal (for end-of-input tests).
    bool stdinFromPipe = false;
  };

  // Runs program (no arguments), or a command, in the child.
  PtySession(const std::string& program, Options options);
  // Runs program with these arguments in the child.
  PtySession(const std::string& program, const std::vector<std::string>& arguments,
             Options options);
  PtySession(const Command& command, Options options);
  // Runs body in the forked child, which then exits with body's result.
  PtySession(const std::function<int()>& body, Options options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types bytes on the terminal (or writes them into the pipe).
  void send(const std::string& bytes);
  // Closes the pipe that feeds standard input (stdinFromPipe only).
  void closeInput();
  void signal(int signalNumber);
  // Changes the window's size, as a user dragging its edge does (the child gets SIGWINCH).
  void resize(int columns, int rows);
  // Closes the window: the terminal hangs up; nothing more is read from it.
  void closeWindow();
  pid_t pid() const { return child_; }

  // Reads output until it contains text after position from (or the timeout passes); returns
  // whether it arrived.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout, std::size_t from = 0);
  // Reads output until the child exits; returns its wait status, or -1 on timeout.
  int waitForExit(std::chrono::milliseconds timeout);
  // Called with each chunk of output as it arrives, with the time it arrived.
  void onOutput(std::function<void(const std::string&, std::chrono::steady_clock::time_point)> f) {
    onOutput_ = std::move(f);
  }

  const std::string& output() const { return output_; }
  // The terminal's settings as the child left them.
  struct termios terminalSettings() const;
  // Line editing and echo on: the mode a shell expects to get the terminal back in.
  bool terminalIsCooked() const;
  // Changes the terminal's settings, as stty does.
  void setTerminalSettings(const struct termios& settings);
  // Puts the terminal in that mode, as a shell does when a job stops.
  void cookTerminal();
  // Reads output until the terminal is (or is no longer) cooked; returns whether it happened.
  bool waitUntilCooked(bool cooked, std::chrono::milliseconds timeout);

 private:
  void start(const std::function<void()>& exec, Options options);
  // Reads what is available within timeout; false once the master reports the end.
  bool pump(std::chrono::milliseconds timeout);

  int master_ = -1;
  int inputPipe_ = -1;
  pid_t child_ = -1;
  int status_ = -1;
  std::string output_;
  std::function<void(const std::string&, std::chrono::steady_clock::time_point)> onOutput_;
};
