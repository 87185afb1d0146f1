#include "interactive/session.h"

#include <algorithm>
#include <climits>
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
// The census's longer count label, as the world prints it: the outcome stands right of the
// counts, blanks apart, on the humans' row.
const char ZOMBIE_COUNT_LABEL[] = "Zombie Count: ";
constexpr int OUTCOME_GAP = 4;
// The census's rows above the cursor once it is written: its title, the humans, the zombies.
constexpr int HUMANS_ROW_ABOVE_CURSOR = 2;

// Says how the run ended beside the census, which stays as it is.
void sayOutcome(const City& city, bool endedByUser) {
  const int counts = static_cast<int>(
      std::strlen(ZOMBIE_COUNT_LABEL) +
      std::to_string(std::max(city.humanCount, city.zombieCount)).size());
  const console::WindowSize window = console::windowSize();
  const int columns = window.isKnown() ? window.columns - counts - OUTCOME_GAP : INT_MAX;
  console::writeAboveCursor(HUMANS_ROW_ABOVE_CURSOR, counts + OUTCOME_GAP,
                            Session::outcomeLine(city, endedByUser, columns));
}

}  // namespace

Session::Session(City& city, ConsoleInput& input, RunControl& control)
    : city_(city), input_(input), control_(control) {}

std::string Session::outcomeLine(const City& city, bool endedByUser, int columns) {
  const std::string day = std::to_string(city.day);
  // The full line, then a shorter one without the day, which the census's title gives too.
  std::string full;
  std::string brief;
  if (endedByUser) {
    full = "You ended the run on day " + day;
    brief = "You ended the run";
  } else {
    switch (run::outcomeOf(city)) {
      case Outcome::HumansDiedOut: brief = "Humans died out"; break;
      case Outcome::ZombiesDiedOut: brief = "Zombies died out"; break;
      case Outcome::BothDiedOut: brief = "Neither kind was there"; break;
      case Outcome::DayLimit: break;
    }
    if (brief.empty()) {
      full = "The day limit was reached: day " + day;
      brief = "The day limit came";
    } else {
      full = brief + " on day " + day;
    }
  }
  // The window's edge would cut a longer line mid-word.
  if (static_cast<int>(full.size()) <= columns) return full;
  if (static_cast<int>(brief.size()) <= columns) return brief;
  return "";
}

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
    sayOutcome(city_, control_.endedByUser());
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
