// Every random draw of the world goes through here: the start population seeds once and draws
// many values; each pick among a creature's candidates reseeds with the clock in whole seconds
// and draws once, so all picks within the same second draw the same value.
// The source is process-wide; tests may replace it (see setSource) but must put it back. Nothing
// else in the program may use the source's generator, or the saved reseeds below would show.
#pragma once

#include <cstdint>

class Random {
 public:
  struct Source {
    std::int64_t (*secondsNow)();  // the calendar clock, in whole seconds
    void (*seed)(unsigned value);
    int (*draw)();  // a non-negative value
  };

  // The run-time library's generator seeded from time(); built with
  // ZOMBIE_CITY_FIXED_CLOCK_SECONDS, a clock that always reads that value, so runs repeat.
  static Source standardSource();
  // Installs a source and returns the one it replaces.
  static Source setSource(Source source);

  static void seedFromClock();
  static int draw();
  // Reseeds from the clock, draws once, and maps the draw to an index below count (count > 0).
  static int pickIndex(int count);

 private:
  static Source source_;
  // Reseeding with the same second gives the same first draw, so a pick in the second of the
  // previous pick reuses its draw, as long as nothing has drawn or seeded since; the generator
  // is then in the very state the reseed and draw would have left it in.
  static bool lastPickValid_;
  static std::int64_t lastPickSecond_;
  static int lastPickDraw_;
};
