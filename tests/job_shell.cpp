#include "job_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

int runAsForegroundJob(const std::function<int()>& job, bool continueInBackgroundFirst) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    ::_exit(job());
  }
  ::setpgid(child, child);
  std::signal(SIGTTOU, SIG_IGN);  // a shell may take the terminal back from the background
  ::tcsetpgrp(STDIN_FILENO, child);
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);
  if (!WIFSTOPPED(status)) return 101;
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  std::printf("stopped\n");
  std::fflush(stdout);
  if (continueInBackgroundFirst) {
    ::kill(-child, SIGCONT);
    ::waitpid(child, &status, WUNTRACED);
    if (!WIFSTOPPED(status)) return 104;
    std::printf("stopped again by %d\n", WSTOPSIG(status));
    std::fflush(stdout);
  }
  char line[64];
  if (::read(STDIN_FILENO, line, sizeof line) <= 0) return 102;
  ::tcsetpgrp(STDIN_FILENO, child);
  ::kill(-child, SIGCONT);
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 103;
}
