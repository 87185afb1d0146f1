// The world: a size x size grid of cells, each empty or holding one organism, with the census
// counters and the day counter, under the Settings it was made with (the build's constants by
// default). It places the start population, simulates a day as six passes over the grid, draws
// the board and prints the census; its Random makes every draw of its runs.
// The City owns every organism that it or a rule creates (see spawn), in its pool, and releases
// those the rules took off the grid at the end of each day, and all of them in clear(), never
// during one of their calls.
#pragma once

#include <atomic>
#include <vector>

#include "common/canvas.h"
#include "common/constants.h"
#include "world/grid.h"
#include "world/organism_pool.h"
#include "world/random.h"
#include "world/settings.h"

class Organism;

// How the board is drawn: ruled boxes around every cell; two characters per cell (the glyph
// and a blank in its colours), one text row per grid row, for a window too small for the
// ruling; for a bigger city, one character per two cells, the upper one's colour over the
// lower one's (Dense), or one letter per cell where half blocks cannot be shown (Letters).
enum class BoardForm { Ruled, Compact, Dense, Letters };

// The part of the city a board shows, in cells: columns x rows from (left, top); 0 columns or
// rows for all of them. Only the dense and the letter boards show a part.
struct BoardView {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
  bool operator==(const BoardView& other) const {
    return left == other.left && top == other.top && columns == other.columns && rows == other.rows;
  }
};

class City {
 public:
  // The build's settings, the classic picks from the clock.
  City();
  // settings.size at least 1, no count negative.
  explicit City(const Settings& settings, Random::Plan plan = Random::Plan());
  virtual ~City();
  City(const City&) = delete;
  City& operator=(const City&) = delete;

  // Stores organism in grid[y][x], replacing whatever was there. Coordinates must lie inside.
  void setOrganism(Organism* organism, int x, int y);
  void countOrganisms();
  // Empties every cell and resets the counters and the day, as a new City.
  void clear();
  void populate();
  void step();
  // The day header, then the board in the given form, on the city's canvas from its pen; the
  // pen is left at the start of the row below the board.
  void display(BoardForm form = BoardForm::Ruled, BoardView view = BoardView());
  void census();

  // What display() and census() take on screen at their widest (on the last day), in columns
  // and rows, for a city of these settings (the whole city, or the part a view shows).
  static int displayColumns(BoardForm form, const Settings& settings = Settings(),
                            BoardView view = BoardView());
  static int displayRows(BoardForm form, const Settings& settings = Settings(),
                         BoardView view = BoardView());
  // The grid rows a character row of the board shows.
  static int cellsDown(BoardForm form) { return form == BoardForm::Dense ? 2 : 1; }
  static int censusColumns(const Settings& settings = Settings());
  static constexpr int CENSUS_ROWS = 3;
  static constexpr int COMPACT_CELL_COLUMNS = 2;

  // Creates a Kind at (x, y), owned by this City, and places it there.
  template <class Kind>
  Kind* spawn(int x, int y) {
    Kind* placed = owned_.create<Kind>(neighbourhoodOf(y), this, x, y);
    setOrganism(placed, x, y);
    return placed;
  }
  // A rule takes organism off the grid (it is eaten, converted or starves): it is released
  // at the end of the day, once its calls have returned, unless it is on the grid again.
  void leaves(Organism* organism) {
    // A rule called again by hand on an organism already off the grid names it only once.
    if (organism->leaving_) return;
    organism->leaving_ = true;
    departed_.push_back(organism);
  }
  // The organisms this City has made and not yet released.
  int organismsHeld() const { return owned_.liveCount(); }

  // The canvas the board is drawn on (and every organism's console); none until one is given.
  // The canvas must outlive the City.
  void drawOn(screen::Canvas& canvas);
  screen::Canvas& canvas() { return *canvas_; }

  // A flag that another thread sets to stop the run: populate() and step() look at it often
  // (a big city's start and days take long) and return early once it is set, leaving a run
  // that is to be started anew. Not owned; it must outlive its use. nullptr: never stopped.
  void stopWhen(const std::atomic<bool>* stop) { stop_ = stop; }
  bool stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

  bool isInside(int x, int y) const { return grid.isInside(x, y); }
  int size() const { return grid.size(); }
  const Settings& settings() const { return settings_; }
  Random& random() { return random_; }

  // The cells, grid[row][column]; the organisms read and write them directly. Non-owning.
  Grid grid;
  int humanCount = 0;
  int zombieCount = 0;
  int day = 0;

 private:
  // Draws a cell and places a new Kind there if it is free; returns whether it did.
  template <class Kind>
  bool tryToPlaceAtRandom();
  // The pool's neighbourhood of row y: enough rows that a scan meets a few hundred organisms
  // in it, few enough that they stay in the caches while it does.
  std::size_t neighbourhoodOf(int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size()) / NEIGHBOURHOOD_CELLS;
  }
  static constexpr std::size_t NEIGHBOURHOOD_CELLS = 8192;
  // Frees the organisms the rules took off the grid.
  void releaseDeparted();

  Settings settings_;
  Random random_;
  OrganismPool owned_;
  std::vector<Organism*> departed_;
  screen::NoCanvas noCanvas_;
  screen::Canvas* canvas_ = &noCanvas_;
  // What the last display drew, and where: each cell's style, so that the next one puts only
  // the rows that changed.
  struct Shown {
    const screen::Canvas* canvas = nullptr;
    BoardForm form = BoardForm::Ruled;
    BoardView view;
    int left = -1;
    int top = -1;
    std::vector<unsigned char> kinds;
  };
  Shown shown_;
  // Notes the kind cell (x, y) is drawn as; true when the last display drew another there.
  bool noteDrawn(int x, int y);
  // The dense and the letter boards: one character per cell across, one or two down.
  void displayCells(BoardForm form, BoardView view, int left, int top, bool sameBoard);
  const std::atomic<bool>* stop_ = nullptr;
};
