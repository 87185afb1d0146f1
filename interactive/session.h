// The session on screen: asks whether to start, clears the window, then runs the city's runs
// one after the other through a RunControl, each ended by its census and the question whether
// to run again, until the user's no. It drives a City, reads a ConsoleInput and runs a
// RunControl, all owned by the caller and outliving it.
#pragma once

#include <climits>
#include <string>

#include "interactive/console_input.h"
#include "interactive/run_control.h"
#include "world/city.h"

class Session {
 public:
  enum class Answer { Yes, No, EndOfInput };

  Session(City& city, ConsoleInput& input, RunControl& control);

  // From the start question to the user's no; returns the exit status.
  int run();
  // Asks until a valid yes or no arrives; Escape asks again without a message.
  Answer ask(const char* question);

  // How the run that has just ended ended, in a line: who died out on which day, the day
  // limit, or the user's "q". Where that is wider than `columns`, the same without the day,
  // and where that too is wider, nothing.
  static std::string outcomeLine(const City& city, bool endedByUser, int columns = INT_MAX);

  // The widest question with a one-letter answer; the input failure that can precede a
  // question is left out, as it only follows a wrong answer.
  static int questionColumns();

 private:
  City& city_;
  ConsoleInput& input_;
  RunControl& control_;
};
