#include "control/run_control.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "common/constants.h"

namespace {

const char START_QUESTION[] = "Ready to start the simulation? (Y or N): ";
const char RESTART_QUESTION[] = "Simulation Ended: Run the simulation again? (Y or N): ";
const char INPUT_FAILURE[] =
    "INPUT FAILURE: Please try again. (Only letters and spaces are permitted.) ";

// The row the day is drawn from; row 0 stays blank.
constexpr int FIRST_ROW = 1;

// A question and a one-letter answer; the input failure that can precede a question is left
// out, as it only follows a wrong answer.
int questionColumns() {
  return static_cast<int>(std::max(std::strlen(START_QUESTION), std::strlen(RESTART_QUESTION))) +
         1;
}

}  // namespace

RunControl::Clock RunControl::consoleClock() { return {console::tickCount, console::sleepUntil}; }

RunControl::RunControl(City& city, ConsoleInput& input, Clock clock)
    : city_(city), input_(input), clock_(std::move(clock)) {}

int RunControl::session() {
  for (;;) {
    const Answer answer = ask(START_QUESTION);
    if (answer == Answer::EndOfInput) {
      std::cout << '\n';
      return 0;
    }
    if (answer == Answer::Yes) break;
  }
  console::clearWindow();
  city_.populate();
  city_.countOrganisms();
  for (;;) {
    run();
    city_.census();
    const Answer answer = ask(RESTART_QUESTION);
    if (answer != Answer::Yes) {
      if (answer == Answer::EndOfInput) std::cout << '\n';
      return 0;
    }
    city_.clear();
    city_.populate();
    city_.countOrganisms();
  }
}

RunControl::Answer RunControl::ask(const char* question) {
  // Keys pressed while no question was shown are not answers to this one.
  console::discardTypeAhead();
  for (;;) {
    std::cout << question;
    std::string answer;
    if (!input_.readLine(answer)) {
      if (input_.atEndOfInput()) return Answer::EndOfInput;
      continue;
    }
    if (!input_.isYesOrNo(answer)) {
      std::cout << INPUT_FAILURE;
      continue;
    }
    return answer == "Y" || answer == "y" ? Answer::Yes : Answer::No;
  }
}

void RunControl::run() {
  const console::Handle output = console::standardOutput();
  console::hideCursor();
  for (;;) {
    clock_.sleepUntil(clock_.now() + FRAME_DELAY_MS);
    if (isOver(city_)) break;
    // The form is chosen for the window as the frame begins.
    const console::WindowSize window = console::windowSize();
    console::beginFrame();
    console::setCursorPosition(output, 0, FIRST_ROW);
    city_.step();
    drawDay(window);
    console::presentFrame();
    city_.countOrganisms();
  }
  console::showCursor();
}

void RunControl::drawDay(console::WindowSize window) {
  switch (boardFor(window)) {
    case Board::Ruled: city_.display(BoardForm::Ruled); break;
    case Board::Compact: city_.display(BoardForm::Compact); break;
    case Board::SizeNotice:
      // A window of one row has no row 1: the notice takes the row there is.
      if (window.isKnown() && window.rows <= FIRST_ROW) {
        console::setCursorPosition(console::standardOutput(), 0, 0);
      }
      std::cout << sizeNotice(city_.day, window) << '\n';
      break;
  }
}

bool RunControl::isOver(const City& city) {
  return city.day >= DAY_LIMIT || city.zombieCount <= 0 || city.humanCount <= 0;
}

RunControl::Size RunControl::needs(Board board) {
  switch (board) {
    case Board::Ruled:
      return {std::max({City::displayColumns(BoardForm::Ruled), City::censusColumns(),
                        questionColumns()}),
              // The day, the census, the question, and the line the answer's Enter leads to.
              FIRST_ROW + City::displayRows(BoardForm::Ruled) + City::CENSUS_ROWS + 1 + 1};
    case Board::Compact:
      return {City::displayColumns(BoardForm::Compact),
              FIRST_ROW + City::displayRows(BoardForm::Compact) + 1};
    case Board::SizeNotice: break;
  }
  return {1, FIRST_ROW + 2};
}

RunControl::Board RunControl::boardFor(console::WindowSize window) {
  if (!window.isKnown()) return Board::Ruled;
  for (Board board : {Board::Ruled, Board::Compact}) {
    const Size size = needs(board);
    if (window.columns >= size.columns && window.rows >= size.rows) return board;
  }
  return Board::SizeNotice;
}

std::string RunControl::sizeNotice(int day, console::WindowSize window) {
  const Size compact = needs(Board::Compact);
  // The sizes first: a narrow window cuts the line short.
  return "Window " + std::to_string(window.columns) + " x " + std::to_string(window.rows) +
         ", needs " + std::to_string(compact.columns) + " x " + std::to_string(compact.rows) +
         ". DAY " + std::to_string(day);
}
