// The terminal's mode and the signals around it, on POSIX: raw keys while the program runs,
// the user's settings back on every way out (a normal end, every signal whose default action
// ends the program, every stop), and raw keys again on every resume. Its state is
// process-wide because the signal handlers read it; console::Terminal enters it once and
// leaves it once. Handlers make only async-signal-safe calls and never interrupt each other.
#pragma once

namespace console {

class TerminalMode {
 public:
  // Installs the handlers (leaving alone every signal that was ignored, as under nohup), then
  // takes standard input into raw mode when it is a terminal.
  static void enter();
  // Gives the terminal its settings back, then puts back the signal dispositions found by
  // enter(). Does nothing when not entered.
  static void leave();

  // How often the window has changed size, and the program has been resumed from a stop.
  static unsigned sizeChanges();
  static unsigned resumes();
  static bool inputIsTerminal();
  // Resumed while the shell keeps the terminal (kill -CONT, bg): stops the program again, as
  // a program that reads from a terminal it does not hold is stopped, until it is resumed in
  // the foreground.
  static void stopWhileInBackground();

  // The terminal has gone away: leaves, and ends the program by SIGHUP as a hang-up would.
  // Returns only when SIGHUP was ignored when the program started.
  static void endAsHangUp();
};

}  // namespace console
