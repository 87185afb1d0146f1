#include "interactive/session.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/console.h"
#include "world/run.h"

namespace {

const char START_QUESTION[] = "Ready to start the simulation? (Y or N): ";
const char RESTART_QUESTION[] = "Simulation Ended: Run the simulation again? (Y or N): ";
const char INPUT_FAILURE[] =
    "INPUT FAILURE: Please try again. (Only letters and spaces are permitted.) ";

}  // namespace

Session::Session(City& city, ConsoleInput& input, RunControl& control)
    : city_(city), input_(input), control_(control) {}

int Session::questionColumns() {
  return static_cast<int>(std::max(std::strlen(START_QUESTION), std::strlen(RESTART_QUESTION))) + 1;
}

int Session::run() {
  for (;;) {
    const Answer answer = ask(START_QUESTION);
    if (answer == Answer::EndOfInput) {
      std::cout << '\n';
      return 0;
    }
    if (answer == Answer::Yes) break;
  }
  console::clearWindow();
  run::start(city_);
  for (;;) {
    control_.run();
    city_.census();
    const Answer answer = ask(RESTART_QUESTION);
    if (answer != Answer::Yes) {
      if (answer == Answer::EndOfInput) std::cout << '\n';
      return 0;
    }
    run::start(city_);
  }
}

Session::Answer Session::ask(const char* question) {
  // Keys pressed while no question was shown are not answers to this one.
  console::discardTypeAhead();
  std::cout << question;
  for (;;) {
    std::string answer;
    if (!input_.readLine(answer)) {
      if (input_.atEndOfInput()) return Answer::EndOfInput;
      continue;  // Escape: the reader has taken back what was typed; the question stands
    }
    if (!input_.isYesOrNo(answer)) {
      std::cout << INPUT_FAILURE << '\n' << question;
      continue;
    }
    return answer == "Y" || answer == "y" ? Answer::Yes : Answer::No;
  }
}
