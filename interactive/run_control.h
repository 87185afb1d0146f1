// The run control: asks whether to start, runs the simulation a day at a time at its pace
// (FRAME_DELAY_MS unless set) while the board is redrawn in place, with a status line under it
// and a chart of the populations beside it where there is room, ends a run on the day limit,
// the extinction of either kind or the user's q, shows the census and offers another run. The keys
// of a run pause it, step it and change its pace (RunKeys). It drives a City and reads a
// ConsoleInput, both owned by the caller and outliving it. The clock and the keys of a run
// are seams: the console's by default; with a clock of a test's own, no key is ever pressed
// unless the test gives the keys too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "interactive/console_input.h"
#include "interactive/population_chart.h"
#include "interactive/run_keys.h"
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
  using KeyWait = std::function<int(std::uint64_t tick)>;

  enum class Answer { Yes, No, EndOfInput };
  // What a day shows in a window: the ruled board, the compact one, or a line on the size.
  enum class Board { Ruled, Compact, SizeNotice };
  struct Size {
    int columns;
    int rows;
  };

  // The console's clock and keys.
  RunControl(City& city, ConsoleInput& input);
  // keys: by default none is ever pressed, and a wait is a sleep on clock.
  RunControl(City& city, ConsoleInput& input, Clock clock, KeyWait keys = {});

  // The pause between two days at the start, in milliseconds; the keys change it from there.
  void setDelay(int milliseconds) { runKeys_ = RunKeys(milliseconds); }

  // The whole session, from the start question to the user's no; returns the exit status.
  int session();
  // Asks until a valid yes or no arrives; Escape asks again without a message.
  Answer ask(const char* question);
  // Simulates and draws one day every pause, counted from the end of the previous
  // drawing, until the run is over or the user ends it; the end is tested only when a pause
  // has elapsed (or a paused run is stepped). Keys pause it and change the pause.
  void run();

  static bool isOver(const City& city);
  // The largest form that fits the window without ever scrolling it (a window of unknown size
  // takes the ruled board), and what each form needs: the ruled board room for the census and
  // the questions below it too (the status line stands where the census will), the compact one
  // for itself and the status line, where the cursor rests; all for a city of these settings.
  static Board boardFor(console::WindowSize window, const Settings& settings = Settings());
  static Size needs(Board board, const Settings& settings = Settings());
  static std::string sizeNotice(int day, console::WindowSize window,
                                const Settings& settings = Settings());
  // Where the chart goes beside a board in a window: its left column and width, or a width
  // of 0 where there is no room for it.
  struct Area {
    int left;
    int top;
    int columns;
    int rows;
  };
  static Area chartArea(Board board, console::WindowSize window,
                        const Settings& settings = Settings());

 private:
  enum class Day { Next, Same };
  // Draws the next day (simulating it first), or the same one again after a key or a change
  // of the window.
  void drawDay(Day day);
  void drawBoard(Board board, console::WindowSize window);
  // Waits for the next day, taking the keys pressed meanwhile: false when the user ends the
  // run.
  bool waitOutThePause();
  int waitForKey(std::uint64_t tick);

  City& city_;
  ConsoleInput& input_;
  Clock clock_;
  KeyWait keys_;
  RunKeys runKeys_{FRAME_DELAY_MS};
  PopulationChart chart_;
  // No day of this run is on screen yet: the first one clears what the last run left below.
  bool runStarts_ = true;
  bool dayShown_ = false;
  bool keysEnded_ = false;  // input has ended: no key will come
};
