#include "interactive/run_control.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "common/constants.h"
#include "interactive/status_line.h"

namespace {

const char START_QUESTION[] = "Ready to start the simulation? (Y or N): ";
const char RESTART_QUESTION[] = "Simulation Ended: Run the simulation again? (Y or N): ";
const char INPUT_FAILURE[] =
    "INPUT FAILURE: Please try again. (Only letters and spaces are permitted.) ";

// The row the day is drawn from; row 0 stays blank.
constexpr int FIRST_ROW = 1;
// Under the board while a run goes; the census takes its place.
constexpr int STATUS_ROWS = 1;

// A question and a one-letter answer; the input failure that can precede a question is left
// out, as it only follows a wrong answer.
int questionColumns() {
  return static_cast<int>(std::max(std::strlen(START_QUESTION), std::strlen(RESTART_QUESTION))) +
         1;
}

}  // namespace

RunControl::Clock RunControl::consoleClock() { return {console::tickCount, console::sleepUntil}; }

RunControl::RunControl(City& city, ConsoleInput& input)
    : RunControl(city, input, consoleClock(), console::waitForKeyUntil) {}

RunControl::RunControl(City& city, ConsoleInput& input, Clock clock, KeyWait keys)
    : city_(city), input_(input), clock_(std::move(clock)), keys_(std::move(keys)) {}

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

int RunControl::waitForKey(std::uint64_t tick) {
  if (!keys_ || keysEnded_) {
    clock_.sleepUntil(tick);
    return console::NO_KEY;
  }
  return keys_(tick);
}

void RunControl::run() {
  console::hideCursor();
  runKeys_.startRun();
  chart_.clear();
  runStarts_ = true;
  dayShown_ = false;
  for (;;) {
    const bool quit = !waitOutThePause();
    if (quit || isOver(city_)) break;
    drawDay(Day::Next);
    dayShown_ = true;
  }
  console::showCursor();
}

bool RunControl::waitOutThePause() {
  // Counted from the end of the day before; a resumed run waits a whole pause from then.
  std::uint64_t pauseStart = clock_.now();
  for (;;) {
    // While paused, the wait is for a key alone; a day passes only on "." or Space.
    constexpr std::uint64_t PAUSED_WAIT_MS = 60000;
    const std::uint64_t tick = runKeys_.paused()
                                   ? clock_.now() + PAUSED_WAIT_MS
                                   : pauseStart + static_cast<std::uint64_t>(runKeys_.pauseMs());
    const int key = waitForKey(tick);
    if (key == console::NO_KEY) {
      if (runKeys_.paused()) continue;
      return true;
    }
    if (key == console::END_OF_INPUT) {
      // No key will come to resume it.
      keysEnded_ = true;
      if (runKeys_.paused()) runKeys_.press(' ');
      continue;
    }
    if (key == console::WINDOW_CHANGED) {
      if (dayShown_) drawDay(Day::Same);
      continue;
    }
    if (key == console::KEY_EXTENDED_PREFIX) {
      waitForKey(tick);  // the arrow's second key: no more a key of the run than the first
      continue;
    }
    const bool wasPaused = runKeys_.paused();
    switch (runKeys_.press(key)) {
      case RunKeys::Action::Quit: return false;
      case RunKeys::Action::OneDay: return true;
      case RunKeys::Action::Redraw:
        if (wasPaused && !runKeys_.paused()) pauseStart = clock_.now();
        if (dayShown_) drawDay(Day::Same);
        break;
      case RunKeys::Action::None: break;
    }
  }
}

void RunControl::drawDay(Day day) {
  const console::Handle output = console::standardOutput();
  // The form is chosen for the window as the frame begins.
  const console::WindowSize window = console::windowSize();
  console::beginFrame();
  console::setCursorPosition(output, 0, FIRST_ROW);
  if (day == Day::Next) {
    city_.step();
    chart_.record(city_.humanCount, city_.zombieCount);
  }
  drawBoard(boardFor(window, city_.settings()), window);
  console::presentFrame();
  if (day == Day::Next) city_.countOrganisms();
}

void RunControl::drawBoard(Board board, console::WindowSize window) {
  const console::Handle output = console::standardOutput();
  if (board == Board::SizeNotice) {
    // A window of one row has no row 1: the notice takes the row there is.
    if (window.isKnown() && window.rows <= FIRST_ROW) console::setCursorPosition(output, 0, 0);
    std::cout << sizeNotice(city_.day, window, city_.settings()) << '\n';
    return;
  }
  const BoardForm form = board == Board::Ruled ? BoardForm::Ruled : BoardForm::Compact;
  city_.display(form);
  const Area chart = chartArea(board, window, city_.settings());
  if (chart.columns > 0) chart_.draw(chart.left, chart.top, chart.columns, chart.rows);
  // The status line, where the census will stand; the cursor rests at its start.
  const int statusRow = FIRST_ROW + City::displayRows(form, city_.settings());
  StatusLine::State state;
  state.humans = city_.humanCount;
  state.zombies = city_.zombieCount;
  state.pauseMs = runKeys_.pauseMs();
  state.paused = runKeys_.paused();
  // A seeded run, and a stream run (seeded once from the clock), is replayed by its seed.
  const RandomPlan& plan = city_.random().plan();
  if (plan.seed || plan.picks == RandomPlan::Picks::Stream) state.seed = city_.random().runSeed();
  console::setCursorPosition(output, 0, statusRow);
  std::cout << StatusLine::compose(state, window.columns);
  // The census, the question and the answer of the run before are below the board: each row
  // of the window below it is written blank, once.
  if (runStarts_ && window.isKnown()) {
    for (int y = statusRow + 1; y < window.rows; ++y) {
      console::setCursorPosition(output, 0, y);
      std::cout << ' ';
    }
  }
  runStarts_ = false;
  console::setCursorPosition(output, 0, statusRow);
}

bool RunControl::isOver(const City& city) {
  return city.day >= city.settings().dayLimit || city.zombieCount <= 0 || city.humanCount <= 0;
}

RunControl::Size RunControl::needs(Board board, const Settings& settings) {
  switch (board) {
    case Board::Ruled:
      return {std::max({City::displayColumns(BoardForm::Ruled, settings),
                        City::censusColumns(settings), questionColumns()}),
              // The day, the census (in the status line's place), the question, and the line
              // the answer's Enter leads to.
              FIRST_ROW + City::displayRows(BoardForm::Ruled, settings) + City::CENSUS_ROWS + 1 +
                  1};
    case Board::Compact:
      // The status line, where the cursor rests.
      return {City::displayColumns(BoardForm::Compact, settings),
              FIRST_ROW + City::displayRows(BoardForm::Compact, settings) + STATUS_ROWS};
    case Board::SizeNotice: break;
  }
  return {1, FIRST_ROW + 2};
}

RunControl::Board RunControl::boardFor(console::WindowSize window, const Settings& settings) {
  if (!window.isKnown()) return Board::Ruled;
  for (Board board : {Board::Ruled, Board::Compact}) {
    const Size size = needs(board, settings);
    if (window.columns >= size.columns && window.rows >= size.rows) return board;
  }
  return Board::SizeNotice;
}

std::string RunControl::sizeNotice(int day, console::WindowSize window,
                                   const Settings& settings) {
  const Size compact = needs(Board::Compact, settings);
  // The sizes first: a narrow window cuts the line short.
  return "Window " + std::to_string(window.columns) + " x " + std::to_string(window.rows) +
         ", needs " + std::to_string(compact.columns) + " x " + std::to_string(compact.rows) +
         ". DAY " + std::to_string(day);
}

RunControl::Area RunControl::chartArea(Board board, console::WindowSize window,
                                       const Settings& settings) {
  if (board == Board::SizeNotice || !window.isKnown()) return {0, 0, 0, 0};
  const BoardForm form = board == Board::Ruled ? BoardForm::Ruled : BoardForm::Compact;
  // After one blank column, beside the board's rows (not its header).
  const int left = City::displayColumns(form, settings) + 1;
  const int rows = City::displayRows(form, settings) - 1;
  const int columns = window.columns - left;
  if (columns < PopulationChart::MIN_COLUMNS || rows < PopulationChart::MIN_ROWS) {
    return {0, 0, 0, 0};
  }
  return {left, FIRST_ROW + 1, columns, rows};
}
