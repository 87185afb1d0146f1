// zombie-city: reads the command line; then either runs a batch of runs without drawing, or
// asks whether to start, runs the simulation a day at a time while the board is redrawn in
// place, shows the census at the end of a run, and offers another run. The command line is read
// before the terminal is touched, so that the help, the version and a usage error leave it as
// it was.
#include <iostream>
#include <memory>

#include "batch/batch.h"
#include "batch/summarize.h"
#include "command_line/command_line.h"
#include "interactive/console_input.h"
#include "interactive/run_control.h"
#include "interactive/session.h"
#include "platform/console.h"
#include "world/city.h"

int main(int argc, char* argv[]) {
  const CommandLine line = CommandLine::parse(argc, argv);
  switch (line.action()) {
    case CommandLine::Action::ShowHelp:
    case CommandLine::Action::ShowVersion:
      if (!(std::cout << line.text() << std::flush)) {
        std::cerr << "zombie-city: cannot write to standard output\n";
        return 1;
      }
      break;
    case CommandLine::Action::Refuse: std::cerr << line.text() << std::flush; break;
    case CommandLine::Action::Run: break;
    // No terminal is set up: a batch works without one.
    case CommandLine::Action::Batch: return Batch::run(line.batch());
    case CommandLine::Action::Summarize: return Summarize::run(line.summarize());
  }
  if (line.action() != CommandLine::Action::Run) return line.exitStatus();

  console::Terminal terminal;
#ifndef _WIN32
  console::setFullRepaint(line.fullRepaint());
#endif
  auto city = std::make_unique<City>(line.settings(), line.plan());
  ConsoleInput input;
  RunControl control(*city);
  control.setDelay(line.delayMs());
  Session session(*city, input, control);
  return session.run();
}
