// The run control: asks whether to start, runs the simulation a day at a time at its pace
// (FRAME_DELAY_MS unless set) while the board is redrawn in place, ends a run on the day limit or
// the extinction of either kind, shows the census and offers another run. It drives a City and
// reads a ConsoleInput, both owned by the caller and outliving it. The clock is a seam: the
// console's by default, a fake one in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "control/console_input.h"
#include "platform/console.h"
#include "world/city.h"

class RunControl {
 public:
  struct Clock {
    std::function<std::uint64_t()> now;
    std::function<void(std::uint64_t)> sleepUntil;
  };
  static Clock consoleClock();

  enum class Answer { Yes, No, EndOfInput };
  // What a day shows in a window: the ruled board, the compact one, or a line on the size.
  enum class Board { Ruled, Compact, SizeNotice };
  struct Size {
    int columns;
    int rows;
  };

  RunControl(City& city, ConsoleInput& input, Clock clock = consoleClock());

  // The pause between two days, in milliseconds.
  void setDelay(int milliseconds) { delay_ = milliseconds; }

  // The whole session, from the start question to the user's no; returns the exit status.
  int session();
  // Asks until a valid yes or no arrives; Escape asks again without a message.
  Answer ask(const char* question);
  // Simulates and draws one day every pause, counted from the end of the previous
  // drawing, until the run is over; the end is tested only when a pause has elapsed.
  void run();

  static bool isOver(const City& city);
  // The largest form that fits the window without ever scrolling it (a window of unknown size
  // takes the ruled board), and what each form needs: the ruled board room for the census and
  // the questions below it too, the compact one for itself and the line the cursor rests on;
  // all for a city of these settings.
  static Board boardFor(console::WindowSize window, const Settings& settings = Settings());
  static Size needs(Board board, const Settings& settings = Settings());
  static std::string sizeNotice(int day, console::WindowSize window,
                                const Settings& settings = Settings());

 private:
  void drawDay(console::WindowSize window);

  City& city_;
  ConsoleInput& input_;
  Clock clock_;
  int delay_ = FRAME_DELAY_MS;
};
