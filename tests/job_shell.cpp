#include "job_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// The job's process group takes the terminal, as a shell gives it; both sides do it, so that
// the job never touches the terminal before it is the foreground.
void takeTerminal(pid_t group) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGTTOU, &ignore, &previous);
  ::tcsetpgrp(STDIN_FILENO, group);
  ::sigaction(SIGTTOU, &previous, nullptr);
}

}  // namespace

int runAsForegroundJob(const std::function<int()>& job, int continuesInBackground) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    takeTerminal(::getpid());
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
  for (int i = 0; i < continuesInBackground; ++i) {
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
