// A console for the unit tests of the world and the run control, linked instead of a platform
// back end. Days are put on a recording canvas, and each day presented is kept as its rows of
// text; the calls that show no cells (clearing, the animation) leave a readable mark in
// std::cout, in order with the text written there. No terminal is touched.
#pragma once

#include <string>
#include <vector>

#include "fake/recording_canvas.h"
#include "platform/console.h"

namespace fake_console {

// The marks the calls leave in std::cout. Every mark is one "<...>"; the program writes no '<'.
inline constexpr char CLEAR_MARK[] = "<clear>";
inline constexpr char BEGIN_ANIMATION_MARK[] = "<animation>";
inline constexpr char END_ANIMATION_MARK[] = "</animation>";
// Text written above the cursor leaves "<above ROWS at COLUMN: TEXT>".

// The canvas days are put on; each day starts it empty.
RecordingCanvas& canvas();
// The days presented since the last forgetDays(), each as its rows of text, one line each.
const std::vector<std::string>& days();
void forgetDays();

// What windowSize() reports from now on (unknown at first, as for output to a file).
void setWindowSize(console::WindowSize size);
// What showsHalfBlocks() reports from now on (at first that it does).
void setHalfBlocks(bool shown);

}  // namespace fake_console
