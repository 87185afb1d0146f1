// The paced run: simulates and draws the city a day at a time, a pause apart (counted from the
// end of the day before), with a status line under the board and a chart of the populations
// beside it where there is room, until the run is over or the user ends it. A city too big for
// the window shows the part around a view point, which the arrow keys move. Before a long first
// pause the window shows the status line alone, with when the first day comes. The keys of a run
// pause it, step it and change its pace (RunKeys). It drives a City and draws on a canvas, both
// owned by the caller and outliving it. The clock and the keys are seams: the console's by
// default; with a clock of a test's own, no key is ever pressed unless the test gives the keys
// too.
#pragma once

#include <cstdint>
#include <functional>

#include "interactive/board_layout.h"
#include "interactive/population_chart.h"
#include "interactive/run_keys.h"
#include "interactive/status_line.h"
#include "interactive/view_point.h"
#include "platform/console.h"
#include "world/city.h"

class RunControl {
 public:
  struct Clock {
    std::function<std::uint64_t()> now;
    std::function<void(std::uint64_t)> sleepUntil;
  };
  static Clock consoleClock();
  // Waits until the tick or a key, as console::waitForKeyUntil does.
  using KeyWait = std::function<console::Key(std::uint64_t tick)>;

  // The console's clock and keys. The city is drawn on the console's canvas from now on.
  explicit RunControl(City& city);
  // keys: by default none is ever pressed, and a wait is a sleep on clock.
  RunControl(City& city, Clock clock, KeyWait keys = {});

  // The pause between two days at the start, in milliseconds; the keys change it from there.
  void setDelay(int milliseconds) { runKeys_ = RunKeys(milliseconds); }

  // A first pause at least this long shows the status line while it lasts; a shorter one
  // passes as it always has, with nothing drawn before the first day.
  static constexpr int WAITING_LINE_MS = 1000;

  // Simulates and draws one day every pause until the run is over or the user ends it; the
  // end is tested only when a pause has elapsed (or a paused run is stepped).
  void run();
  // The last run was ended by the user ("q"), not by its own end.
  bool endedByUser() const { return endedByUser_; }

 private:
  enum class Day { Next, Same };
  // Draws the next day (simulating it first), or the same one again after a key or a change
  // of the window.
  void drawDay(Day day);
  void drawBoard(screen::Canvas& canvas, BoardLayout::Board board, console::WindowSize window);
  // Before the first day: the window blank but for the status line, which tells when the
  // first day comes, firstDayInMs from now.
  void drawWaiting(std::uint64_t firstDayInMs);
  StatusLine::State statusState() const;
  // How the window shows the cells of a whole city or a part of it.
  static BoardForm cellForm();
  // Notes the part of the city a board of that form shows in the window, none but for a part.
  void showPart(BoardLayout::Board board, console::WindowSize window, BoardForm cells);
  // An arrow moves the part shown, if one is: true when it moved.
  bool moveView(int arrowCode);
  // Waits for the next day, taking the keys pressed meanwhile: false when the user ends the
  // run.
  bool waitOutThePause();
  console::Key waitForKey(std::uint64_t tick);

  City& city_;
  Clock clock_;
  KeyWait keys_;
  RunKeys runKeys_{FRAME_DELAY_MS};
  PopulationChart chart_;
  ViewPoint viewPoint_;
  // The part of the city the last day drew, and the window it fitted; 0 columns for none.
  BoardView partShown_;
  console::WindowSize partWindow_;
  // No day of this run is on screen yet: the first one clears what the last run left below.
  bool runStarts_ = true;
  bool dayShown_ = false;
  bool keysEnded_ = false;     // input has ended: no key will come
  bool waitingShown_ = false;  // the status line stands alone before the first day
  bool endedByUser_ = false;
};
