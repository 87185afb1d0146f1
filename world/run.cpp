/*
 * Starts a run and judges its end from the city's day and counts, which start brings up to date
 * last.
 */
#include "world/run.h"

namespace run {

void start(City& city) {
  city.clear();
  city.populate();
  city.countOrganisms();
}

bool isOver(const City& city) {
  return city.day >= city.settings().dayLimit || city.zombieCount <= 0 || city.humanCount <= 0;
}

Outcome outcomeOf(const City& city) {
  // Tested first, as either single test below would also hold here.
  if (city.humanCount <= 0 && city.zombieCount <= 0) return Outcome::BothDiedOut;
  if (city.humanCount <= 0) return Outcome::HumansDiedOut;
  if (city.zombieCount <= 0) return Outcome::ZombiesDiedOut;
  return Outcome::DayLimit;
}

}  // namespace run
