// The keys a user presses while a run goes, and the pace they set: Space pauses and resumes,
// "." steps one day while paused, "+" and "-" halve and double the pause between days within
// bounds, "0" (or "=") brings back the pause the run started with, "?" shows the keys until the
// next key, "q" ends the run. Every other key is dropped. Plain state, owned by the run control.
#pragma once

class RunKeys {
 public:
  enum class Action { None, Redraw, OneDay, Quit };
  // The bounds "+" and "-" keep the pause within: the longest is this or the starting pause,
  // whichever is longer, so that "-" never makes a long pace shorter. A shorter starting pause
  // than the shortest is kept until "-" is pressed.
  static constexpr int SHORTEST_PAUSE_MS = 10;
  static constexpr int LONGEST_PAUSE_MS = 2000;

  explicit RunKeys(int pauseMs);

  // What the key asks the run to do: Redraw when the pause, the pace or the keys shown changed.
  Action press(int key);
  // A run starts going, whatever the last one was left in; the pace stays the user's.
  void startRun() {
    paused_ = false;
    keysShown_ = false;
  }
  bool paused() const { return paused_; }
  int pauseMs() const { return pauseMs_; }
  int startingPauseMs() const { return startingPauseMs_; }
  // "?" was pressed, and no key since.
  bool keysShown() const { return keysShown_; }

 private:
  int startingPauseMs_;
  int pauseMs_;
  bool paused_ = false;
  bool keysShown_ = false;
};
