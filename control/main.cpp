// zombie-city: asks whether to start, runs the simulation a day at a time while the board is
// redrawn in place, shows the census at the end of a run, and offers another run.
#include <iostream>
#include <memory>
#include <string>

#include "common/constants.h"
#include "control/console_input.h"
#include "platform/console.h"
#include "world/city.h"

namespace {

const char START_QUESTION[] = "Ready to start the simulation? (Y or N): ";
const char RESTART_QUESTION[] = "Simulation Ended: Run the simulation again? (Y or N): ";
const char INPUT_FAILURE[] =
    "INPUT FAILURE: Please try again. (Only letters and spaces are permitted.) ";

enum class Answer { Yes, No, EndOfInput };

// Asks until a valid yes or no arrives; Escape asks again without a message.
Answer ask(ConsoleInput& input, const char* question) {
  for (;;) {
    std::cout << question;
    std::string answer;
    if (!input.readLine(answer)) {
      if (input.atEndOfInput()) return Answer::EndOfInput;
      continue;
    }
    if (!input.isYesOrNo(answer)) {
      std::cout << INPUT_FAILURE;
      continue;
    }
    return answer == "Y" || answer == "y" ? Answer::Yes : Answer::No;
  }
}

bool runIsOver(const City& city) {
  return city.day >= DAY_LIMIT || city.zombieCount <= 0 || city.humanCount <= 0;
}

// Simulates and draws one day every FRAME_DELAY_MS, counted from the end of the previous
// drawing, until the run is over; the end is tested only when a pause has elapsed.
void run(City& city) {
  const console::Handle output = console::standardOutput();
  console::hideCursor();
  for (;;) {
    console::sleepUntil(console::tickCount() + FRAME_DELAY_MS);
    if (runIsOver(city)) break;
    console::beginFrame();
    console::setCursorPosition(output, 0, 1);
    city.step();
    city.display();
    console::presentFrame();
    city.countOrganisms();
  }
  console::showCursor();
}

}  // namespace

int main() {
  console::Terminal terminal;
  auto city = std::make_unique<City>();
  ConsoleInput input;

  for (;;) {
    const Answer answer = ask(input, START_QUESTION);
    if (answer == Answer::EndOfInput) {
      std::cout << '\n';
      return 0;
    }
    if (answer == Answer::Yes) break;
  }
  console::clearWindow();
  city->populate();
  city->countOrganisms();

  for (bool keepRunning = true; keepRunning;) {
    run(*city);
    city->census();
    const Answer answer = ask(input, RESTART_QUESTION);
    if (answer == Answer::Yes) {
      city->clear();
      city->populate();
      city->countOrganisms();
    } else {
      if (answer == Answer::EndOfInput) std::cout << '\n';
      keepRunning = false;
    }
  }
  return 0;
}
