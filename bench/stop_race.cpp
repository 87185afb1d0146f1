// stop_race PROGRAM [PAIRS]: starts PROGRAM as the foreground job of a pseudo-terminal, sends
// it SIGTSTP and at once (after a spin of 0 to 6000 loops) SIGCONT, and counts the pairs (500
// by default) after which it is still stopped 150 ms later: a continue that was lost.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pty_session.h"

namespace {

// In the session's child: PROGRAM as a job of its own in the terminal's foreground, as a shell
// starts it (so a stop is real); says the job's process id.
int runAsJob(const char* program) {
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(job, job);
  ::signal(SIGTTOU, SIG_IGN);
  ::tcsetpgrp(STDIN_FILENO, job);
  std::printf("job %d\n", static_cast<int>(job));
  std::fflush(stdout);
  int status = 0;
  ::waitpid(job, &status, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: stop_race PROGRAM [PAIRS]\n");
    return 2;
  }
  const char* program = argv[1];
  const int pairs = argc > 2 ? std::atoi(argv[2]) : 500;
  int leftStopped = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    PtySession session([program] { return runAsJob(program); }, {});
    if (!session.waitFor("(Y or N): ", std::chrono::milliseconds(5000))) return 1;
    const std::string& out = session.output();
    const pid_t job = static_cast<pid_t>(std::atoi(out.c_str() + out.find("job ") + 4));
    ::kill(job, SIGTSTP);
    for (volatile int spin = 0; spin < (pair % 20) * 300; spin = spin + 1) {
    }
    ::kill(job, SIGCONT);
    ::usleep(150 * 1000);
    if (processIsStopped(job)) ++leftStopped;
    ::kill(job, SIGKILL);
  }
  std::printf("%d of %d pairs left it stopped\n", leftStopped, pairs);
  return 0;
}
