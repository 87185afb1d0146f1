// zombie-city: asks whether to start, runs the simulation a day at a time while the board is
// redrawn in place, shows the census at the end of a run, and offers another run.
#include <memory>

#include "control/console_input.h"
#include "control/run_control.h"
#include "platform/console.h"
#include "world/city.h"

int main() {
  console::Terminal terminal;
  auto city = std::make_unique<City>();
  ConsoleInput input;
  RunControl control(*city, input);
  return control.session();
}
