#include "interactive/run_control.h"

#include "common/constants.h"
#include "world/run.h"

using Board = BoardLayout::Board;

RunControl::Clock RunControl::consoleClock() { return {console::tickCount, console::sleepUntil}; }

RunControl::RunControl(City& city) : RunControl(city, consoleClock(), console::waitForKeyUntil) {}

RunControl::RunControl(City& city, Clock clock, KeyWait keys)
    : city_(city), clock_(std::move(clock)), keys_(std::move(keys)) {
  city_.drawOn(console::canvas());
}

console::Key RunControl::waitForKey(std::uint64_t tick) {
  if (!keys_ || keysEnded_) {
    clock_.sleepUntil(tick);
    return console::Key::of(console::Key::Kind::None);
  }
  return keys_(tick);
}

void RunControl::run() {
  console::beginAnimation();
  runKeys_.startRun();
  chart_.clear();
  runStarts_ = true;
  dayShown_ = false;
  waitingShown_ = false;
  endedByUser_ = false;
  for (;;) {
    const bool quit = !waitOutThePause();
    if (quit) endedByUser_ = true;
    if (quit || run::isOver(city_)) break;
    drawDay(Day::Next);
    dayShown_ = true;
  }
  console::endAnimation();
}

bool RunControl::waitOutThePause() {
  // Counted from the end of the day before; a resumed run waits a whole pause from then.
  std::uint64_t pauseStart = clock_.now();
  // A long first pause is not a blank window: the status line says when the first day comes.
  // The clock is read no more often for it than it was.
  if (!dayShown_ && runKeys_.pauseMs() >= WAITING_LINE_MS) {
    drawWaiting(static_cast<std::uint64_t>(runKeys_.pauseMs()));
  }
  // Before the first day the status line alone is drawn again, with the time left.
  auto redraw = [&] {
    if (dayShown_) {
      drawDay(Day::Same);
    } else if (waitingShown_) {
      const std::uint64_t due = pauseStart + static_cast<std::uint64_t>(runKeys_.pauseMs());
      const std::uint64_t now = clock_.now();
      drawWaiting(due > now ? due - now : 0);
    }
  };
  for (;;) {
    // While paused, the wait is for a key alone; a day passes only on "." or Space.
    constexpr std::uint64_t PAUSED_WAIT_MS = 60000;
    const std::uint64_t tick = runKeys_.paused()
                                   ? clock_.now() + PAUSED_WAIT_MS
                                   : pauseStart + static_cast<std::uint64_t>(runKeys_.pauseMs());
    using Kind = console::Key::Kind;
    const console::Key key = waitForKey(tick);
    if (key.kind == Kind::None) {
      if (runKeys_.paused()) continue;
      return true;
    }
    if (key.kind == Kind::EndOfInput) {
      // No key will come to resume it.
      keysEnded_ = true;
      if (runKeys_.paused()) runKeys_.press(' ');
      continue;
    }
    if (key.kind == Kind::WindowChanged) {
      redraw();
      continue;
    }
    // An arrow moves the part of a big city shown; another special key is no key of the run.
    if (key.kind == Kind::Special) {
      if (moveView(key.code)) redraw();
      continue;
    }
    const bool wasPaused = runKeys_.paused();
    // A key that types nothing does what any key other than the run's does.
    switch (runKeys_.press(key.kind == Kind::Typed ? key.code : 0)) {
      case RunKeys::Action::Quit: return false;
      case RunKeys::Action::OneDay: return true;
      case RunKeys::Action::Redraw:
        if (wasPaused && !runKeys_.paused()) pauseStart = clock_.now();
        redraw();
        break;
      case RunKeys::Action::None: break;
    }
  }
}

void RunControl::drawDay(Day day) {
  // The form is chosen for the window as the day begins.
  const console::WindowSize window = console::windowSize();
  console::beginFrame();
  if (day == Day::Next) {
    // step() counts the grid at the day's end, and drawing changes nothing on it: the counts
    // stay exact without a second count.
    city_.step();
    chart_.record(city_.humanCount, city_.zombieCount);
  }
  screen::Canvas& canvas = console::canvas();
  canvas.moveTo(0, BoardLayout::FIRST_ROW);
  drawBoard(canvas, BoardLayout::boardFor(window, city_.settings(), cellForm()), window);
  console::presentFrame();
}

BoardForm RunControl::cellForm() {
  return console::showsHalfBlocks() ? BoardForm::Dense : BoardForm::Letters;
}

void RunControl::showPart(Board board, console::WindowSize window, BoardForm cells) {
  partShown_ = BoardView();
  partWindow_ = window;
  if (board != Board::Part) return;
  const BoardLayout::Size room = BoardLayout::partCells(window, city_.settings(), cells);
  partShown_ = viewPoint_.partOf(city_.size(), room.columns, room.rows);
}

bool RunControl::moveView(int arrowCode) {
  using Arrow = ViewPoint::Arrow;
  Arrow arrow = Arrow::Up;
  switch (arrowCode) {
    case console::ARROW_UP: arrow = Arrow::Up; break;
    case console::ARROW_DOWN: arrow = Arrow::Down; break;
    case console::ARROW_LEFT: arrow = Arrow::Left; break;
    case console::ARROW_RIGHT: arrow = Arrow::Right; break;
    default: return false;
  }
  if (partShown_.columns == 0) return false;
  const BoardLayout::Size cells = BoardLayout::partCells(partWindow_, city_.settings(), cellForm());
  return viewPoint_.move(arrow, city_.size(), cells.columns, cells.rows);
}

void RunControl::drawBoard(screen::Canvas& canvas, Board board, console::WindowSize window) {
  const BoardForm cells = cellForm();
  showPart(board, window, cells);
  if (board == Board::SizeNotice) {
    // A window of one row has no row 1: the notice takes the row there is.
    if (window.isKnown() && window.rows <= BoardLayout::FIRST_ROW) canvas.moveTo(0, 0);
    const int row = canvas.penY();
    canvas.putText(BoardLayout::sizeNotice(city_.day, window, city_.settings(), cells),
                   screen::Style::Text);
    canvas.moveTo(0, row + 1);
    return;
  }
  city_.display(BoardLayout::formOf(board, cells), partShown_);
  const BoardLayout::Area chart = BoardLayout::chartArea(board, window, city_.settings(), cells);
  if (chart.columns > 0) chart_.draw(canvas, chart.left, chart.top, chart.columns, chart.rows);
  // The status line, where the census will stand; the cursor rests at its start.
  const int statusRow = BoardLayout::statusRow(board, city_.settings(), cells, partShown_);
  canvas.moveTo(0, statusRow);
  canvas.putText(StatusLine::compose(statusState(), window.columns), screen::Style::Text);
  // The census, the question and the answer of the run before are below the board: each row
  // of the window below it is written blank, once.
  if (runStarts_ && window.isKnown()) {
    for (int y = statusRow + 1; y < window.rows; ++y) {
      canvas.moveTo(0, y);
      canvas.put(U' ', screen::Style::Text);
    }
  }
  runStarts_ = false;
  canvas.moveTo(0, statusRow);
}

StatusLine::State RunControl::statusState() const {
  StatusLine::State state;
  state.humans = city_.humanCount;
  state.zombies = city_.zombieCount;
  state.pauseMs = runKeys_.pauseMs();
  state.paused = runKeys_.paused();
  state.keysShown = runKeys_.keysShown();
  // A seeded run, and a stream run (seeded once from the clock), is replayed by its seed.
  const RandomPlan& plan = city_.random().plan();
  if (plan.seed || plan.picks == RandomPlan::Picks::Stream) state.seed = city_.random().runSeed();
  if (partShown_.columns > 0) {
    state.part = StatusLine::State::Part{partShown_.left, partShown_.top, partShown_.columns,
                                         partShown_.rows, city_.size()};
  }
  return state;
}

void RunControl::drawWaiting(std::uint64_t firstDayInMs) {
  waitingShown_ = true;
  const console::WindowSize window = console::windowSize();
  const BoardForm cells = cellForm();
  const Board board = BoardLayout::boardFor(window, city_.settings(), cells);
  console::beginFrame();
  screen::Canvas& canvas = console::canvas();
  // Every row of the window written blank, as the first day's frame will find it: what the
  // last run left (its board, its census, the question) is gone at once.
  for (int y = 0; window.isKnown() && y < window.rows; ++y) {
    canvas.moveTo(0, y);
    canvas.put(U' ', screen::Style::Text);
  }
  // Where the status line will stand under the board; a window too small for any board has
  // the notice in its place.
  int row = BoardLayout::FIRST_ROW;
  std::string line;
  // Under a part of the city, the line stands where it will under the first day's part, and
  // tells which part it is.
  showPart(board, window, cells);
  if (board == Board::SizeNotice) {
    if (window.isKnown() && window.rows <= row) row = 0;
    line = BoardLayout::sizeNotice(city_.day, window, city_.settings(), cells);
  } else {
    row = BoardLayout::statusRow(board, city_.settings(), cells, partShown_);
    StatusLine::State state = statusState();
    state.firstDayInMs = firstDayInMs;
    line = StatusLine::compose(state, window.columns);
  }
  canvas.moveTo(0, row);
  canvas.putText(line, screen::Style::Text);
  canvas.moveTo(0, row);
  console::presentFrame();
  // The rows below the status line are blank already.
  runStarts_ = false;
}
