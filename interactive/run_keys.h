// The keys a user presses while a run goes, and the pace they set: Space pauses and resumes,
// "." steps one day while paused, "+" and "-" halve and double the pause between days within
// bounds, "q" ends the run. Every other key is dropped. Plain state, owned by the run control.
#pragma once

class RunKeys {
 public:
  enum class Action { None, Redraw, OneDay, Quit };
  // The bounds "+" and "-" keep the pause within; a build's own shorter pause is kept until
  // "-" is pressed.
  static constexpr int SHORTEST_PAUSE_MS = 10;
  static constexpr int LONGEST_PAUSE_MS = 2000;

  explicit RunKeys(int pauseMs);

  // What the key asks the run to do: Redraw when the pause or the pace changed.
  Action press(int key);
  // A run starts going, whatever the last one was left in; the pace stays the user's.
  void startRun() { paused_ = false; }
  bool paused() const { return paused_; }
  int pauseMs() const { return pauseMs_; }

 private:
  int pauseMs_;
  bool paused_ = false;
};
