// The pause's timer precision on Windows, held by console::Terminal for the life of the
// program: the system timer runs at 1 ms while held, so a sleep of the pause ends within about
// a millisecond of its deadline instead of on the next 15.6 ms tick. Calls must pair up.
#pragma once

namespace console {

void holdFineTimer();
void releaseFineTimer();

}  // namespace console
