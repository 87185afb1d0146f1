#include "world/city.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "world/human.h"
#include "world/organism.h"
#include "world/random.h"
#include "world/zombie.h"

namespace {

namespace box = screen::box;
using screen::Style;

const std::string RULE(15, '*');
const char DAY_TITLE[] = " DAY ";
const char CENSUS_TITLE[] = " CENSUS for DAY ";
const char HUMAN_COUNT[] = "Human Count: ";
const char ZOMBIE_COUNT[] = "Zombie Count: ";

int digitsOf(int value) {
  int digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// A title between two rules, with the day at its widest.
int titleColumns(const char* title, const Settings& settings) {
  return static_cast<int>(2 * RULE.size() + std::string(title).size()) +
         digitsOf(settings.dayLimit) + 1;
}

// Character rows and columns of the ruled board: a ruled line around every cell.
int boardSize(int gridSize) { return 2 * gridSize + 1; }

char32_t ruling(int row, int column, int last) {
  const bool rowEven = row % 2 == 0;
  const bool columnEven = column % 2 == 0;
  if (row == 0 && column == 0) return box::TOP_LEFT;
  if (row == 0 && column == last) return box::TOP_RIGHT;
  if (row == 0 && columnEven) return box::TOP_TEE;
  if (row == last && column == last) return box::BOTTOM_RIGHT;
  if (row == last && column == 0) return box::BOTTOM_LEFT;
  if (rowEven && column == 0) return box::LEFT_TEE;
  if (rowEven && column == last) return box::RIGHT_TEE;
  if (row == last && columnEven) return box::BOTTOM_TEE;
  if (rowEven && columnEven) return box::CROSS;
  if (!rowEven && columnEven) return box::VERTICAL;
  return box::HORIZONTAL;  // row even, column odd
}

// A cell of the board: its organism's glyph, or a blank.
void drawCell(Organism* organism, screen::Canvas& canvas) {
  if (organism != nullptr) {
    organism->output();
    return;
  }
  canvas.put(U' ', Style::EmptyCell);
}

// How a cell is shown.
Style styleOf(const Organism* organism) {
  if (isHuman(organism)) return Human::STYLE;
  if (isZombie(organism)) return Zombie::STYLE;
  return Style::EmptyCell;
}
// The same from the kind the grid keeps of the cell, without reading the organism: a big
// city's organisms lie all over memory, its kinds in one array.
Style styleOf(OrganismKind kind) {
  if (kind == Human::KIND) return Human::STYLE;
  if (kind == Zombie::KIND) return Zombie::STYLE;
  return Style::EmptyCell;
}

// Asks for the memory of an organism about to be visited, all of its cache lines; changes
// nothing else.
void prefetch(const Organism* organism) {
#if defined(__GNUC__)
  const auto* bytes = reinterpret_cast<const char*>(organism);
  for (std::size_t line = 0; line < sizeof(Zombie); line += 64) __builtin_prefetch(bytes + line);
#else
  (void)organism;
#endif
}

// Cities at least this large no longer keep their organisms in the caches: their scans ask
// for each organism's memory a few visits before its own. A dense 200 x 200 city (40,804
// cells with the ring) is one of them on screen, where the pause between two days leaves
// its organisms' lines to other work: its days waited on them before this bound came down
// from 65,536 cells.
constexpr std::size_t PREFETCHING_CELLS = std::size_t{1} << 15;
constexpr std::size_t PREFETCH_DISTANCE = 32;

#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool EIGHT_AT_ONCE = true;
#else
constexpr bool EIGHT_AT_ONCE = false;
#endif

// The offset of the first byte among the eight at kinds that equals value, or 8 if none does.
std::size_t firstOfEight(const OrganismKind* kinds, std::uint8_t value) {
  if constexpr (EIGHT_AT_ONCE) {
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t LOWS = 0x7F7F7F7F7F7F7F7FULL;
    std::uint64_t word;
    std::memcpy(&word, kinds, sizeof word);
    const std::uint64_t differences = word ^ (ONES * value);
    // The high bit of every byte that is zero in differences, and no other bit.
    const std::uint64_t equal = ~(((differences & LOWS) + LOWS) | differences | LOWS);
    if (equal == 0) return 8;
    return static_cast<std::size_t>(__builtin_ctzll(equal)) / 8;
  } else {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      if (static_cast<std::uint8_t>(kinds[offset]) == value) return offset;
    }
    return 8;
  }
}

// Visits, in row order (y from 0, and within a row x from 0), every cell that holds exactly a
// Kind when the scan reaches it, giving its organism. The kinds are read anew after every
// visit: a move forward along the scan is met again, a move into a cell already passed is not.
template <class Kind, bool PREFETCHING, class Visit>
void scan(const Grid& grid, Visit visit) {
  const OrganismKind* kinds = grid.kinds();
  const std::size_t cells = grid.cellCount();
  const auto wanted = static_cast<std::uint8_t>(Kind::KIND);
  std::size_t index = 0;
  // Every organism of the kind up to here has been asked for.
  std::size_t asked = 0;
  while (index + 8 <= cells) {
    // Cells passed over held no Kind when they were read, and nothing ran since.
    const std::size_t offset = firstOfEight(kinds + index, wanted);
    index += offset;
    if (offset == 8) continue;
    if (PREFETCHING) {
      // The cells ahead are searched eight at a time too, so a scan for a rare kind does not
      // test every cell once more; it may ask a few cells beyond the distance.
      for (const std::size_t until = std::min(index + PREFETCH_DISTANCE, cells); asked < until;) {
        if (asked + 8 > cells) {
          if (kinds[asked] == Kind::KIND) prefetch(grid.at(asked));
          ++asked;
          continue;
        }
        const std::size_t ahead = firstOfEight(kinds + asked, wanted);
        if (ahead < 8) prefetch(grid.at(asked + ahead));
        asked += ahead < 8 ? ahead + 1 : 8;
      }
    }
    visit(static_cast<Kind*>(grid.at(index)));
    ++index;
  }
  for (; index < cells; ++index) {
    if (kinds[index] == Kind::KIND) visit(static_cast<Kind*>(grid.at(index)));
  }
}

template <class Kind, class Visit>
void forEachOf(const Grid& grid, Visit visit) {
  if (grid.cellCount() >= PREFETCHING_CELLS) {
    scan<Kind, true>(grid, visit);
  } else {
    scan<Kind, false>(grid, visit);
  }
}

}  // namespace

City::City() : City(Settings()) {}

City::City(const Settings& settings, Random::Plan plan)
    : grid(settings.size), settings_(settings), random_(plan) {
  assert(settings.humans >= 0 && settings.zombies >= 0 && settings.dayLimit >= 0);
}

City::~City() = default;

void City::setOrganism(Organism* organism, int x, int y) { grid[y][x] = organism; }

void City::countOrganisms() {
  // The grid counts its cells of each kind as they are written, which is what a visit of
  // every cell would count.
  humanCount = grid.count(OrganismKind::Human);
  zombieCount = grid.count(OrganismKind::Zombie);
}

void City::clear() {
  grid.clear();
  humanCount = 0;
  zombieCount = 0;
  day = 0;
  departed_.clear();
  owned_.releaseAll();
}

void City::populate() {
  random_.startRun();
  const long long cells = static_cast<long long>(size()) * size();
  if (static_cast<long long>(settings_.humans) + settings_.zombies > cells) {
    std::cout << "ERROR: There is not enough room in the city for everyone. Population failed."
              << '\n';
    return;
  }
  // A count costs nothing, the grid keeping its counts, so every attempt is counted. A
  // crowded city takes millions of attempts: a stop is looked for every few thousand.
  unsigned attempts = 0;
  auto going = [this, &attempts] { return ++attempts % 4096 != 0 || !stopped(); };
  while (humanCount < settings_.humans && going()) {
    tryToPlaceAtRandom<Human>();
    countOrganisms();
  }
  if (stopped()) return;
  while (zombieCount < settings_.zombies && going()) {
    tryToPlaceAtRandom<Zombie>();
    countOrganisms();
  }
}

template <class Kind>
bool City::tryToPlaceAtRandom() {
  const int x = random_.draw() % size();  // x from the first draw, y from the second
  const int y = random_.draw() % size();
  if (grid[y][x] != nullptr) return false;
  spawn<Kind>(x, y);
  return true;
}

void City::step() {
  // Each pass reads a cell as it is when visited, so a move forward along the scan is met
  // again; the moved flag keeps such an organism from acting twice.
  random_.startDay(day + 1);
  // Between the passes a stop is looked for: a day of a big city takes a while.
  forEachOf<Zombie>(grid, [](Zombie* zombie) {
    if (!zombie->moved) zombie->move();
  });
  if (stopped()) return;
  // The rules' own first tests are made here too, so that the many organisms not due are
  // passed without a call.
  const Settings& settings = settings_;
  forEachOf<Zombie>(grid, [&settings](Zombie* zombie) {
    if (zombie->breedCounter > settings.zombieBreed) zombie->breed();
  });
  // The last pass of the day, which clears every organism's moved flag, is made within the
  // starving and the birth passes: nothing reads a zombie's flag after the first, nor a
  // human's after the fourth, and each of these passes meets every organism of its kind that
  // is on the grid at the end of the day exactly once (newborns start with the flag clear).
  forEachOf<Zombie>(grid, [&settings](Zombie* zombie) {
    if (zombie->starveCounter > settings.starve) zombie->starve();
    zombie->resetMoved();
  });
  if (stopped()) return;
  forEachOf<Human>(grid, [](Human* human) {
    if (!human->moved) human->move();
  });
  if (stopped()) return;
  forEachOf<Human>(grid, [&settings](Human* human) {
    if (human->breedCounter > settings.humanBreed) human->breed();
    human->resetMoved();
  });
  countOrganisms();
  day += 1;
  releaseDeparted();
}

void City::display(BoardForm form, BoardView view) {
  screen::Canvas& canvas = *canvas_;
  // The board is drawn from the pen, the header first and every row under the one before.
  const int left = canvas.penX();
  const int top = canvas.penY();
  canvas.putText(RULE + DAY_TITLE + std::to_string(day) + " " + RULE, Style::Text);
  // Where the canvas still holds what the last display drew, each row is kept and only the
  // cells whose kind changed are put again: a day changes a few cells, and the ruling none.
  const auto cells = static_cast<std::size_t>(size()) * static_cast<std::size_t>(size());
  if (form == BoardForm::Ruled || form == BoardForm::Compact) view = BoardView();
  if (view.columns <= 0 || view.rows <= 0) view = {0, 0, size(), size()};
  const bool sameBoard = shown_.canvas == canvas_ && shown_.form == form && shown_.view == view &&
                         shown_.left == left && shown_.top == top && shown_.kinds.size() == cells;
  shown_ = {canvas_, form, view, left, top, std::move(shown_.kinds)};
  shown_.kinds.resize(cells);
  if (form == BoardForm::Dense || form == BoardForm::Letters) {
    displayCells(form, view, left, top, sameBoard);
    return;
  }
  const bool compact = form == BoardForm::Compact;
  const int cellColumns = compact ? COMPACT_CELL_COLUMNS : 2;
  const int width = compact ? COMPACT_CELL_COLUMNS * size() : boardSize(size());
  // Grid row y on canvas row `row`: each cell, or only those that changed; either way the
  // kinds drawn are noted.
  auto drawCells = [&](int y, int row, bool onlyChanged) {
    for (int x = 0; x < size(); ++x) {
      if (!noteDrawn(x, y) && onlyChanged) continue;
      Organism* cell = grid[y][x];
      const Style style = styleOf(cell);
      // Compact: the glyph, then a blank in its colours, so that the city looks square.
      // Ruled: the glyph between the ruling on either side of it.
      canvas.moveTo(left + (compact ? 0 : 1) + cellColumns * x, row);
      drawCell(cell, canvas);
      if (compact) canvas.put(U' ', style);
    }
  };
  int row = top + 1;
  if (compact) {
    for (int y = 0; y < size(); ++y, ++row) {
      const bool kept = sameBoard && canvas.keepRow(row, left, left + width);
      drawCells(y, row, kept);
    }
  } else {
    for (int line = 0; line < width; ++line, ++row) {
      const bool kept = sameBoard && canvas.keepRow(row, left, left + width);
      if (line % 2 == 1 && kept) {
        drawCells((line - 1) / 2, row, true);
        continue;
      }
      if (kept) continue;
      canvas.moveTo(left, row);
      for (int column = 0; column < width; ++column) {
        if (line % 2 == 0 || column % 2 == 0) {
          canvas.put(ruling(line, column, width - 1), Style::Frame);
        } else {
          drawCell(grid[(line - 1) / 2][(column - 1) / 2], canvas);
        }
      }
      if (line % 2 == 1) {
        for (int x = 0; x < size(); ++x) noteDrawn(x, (line - 1) / 2);
      }
    }
  }
  // Where a line end after the last row would leave it.
  canvas.moveTo(left, row);
}

namespace {

// What a character of the dense board shows for the cells above and below in it: the same
// kind twice as a blank in its colours; one kind over an empty cell as a half block in its
// colour; both kinds as the upper half in the one's colour over the other's.
struct HalfCells {
  char32_t character;
  Style style;
};
HalfCells halfCells(Style upper, Style lower) {
  constexpr char32_t UPPER_HALF = U'\u2580';  // ▀
  constexpr char32_t LOWER_HALF = U'\u2584';  // ▄
  if (upper == lower) return {U' ', upper};
  if (lower == Style::EmptyCell) {
    return {UPPER_HALF, upper == Style::Human ? Style::HalfHuman : Style::HalfZombie};
  }
  if (upper == Style::EmptyCell) {
    return {LOWER_HALF, lower == Style::Human ? Style::HalfHuman : Style::HalfZombie};
  }
  return {UPPER_HALF, upper == Style::Human ? Style::HumanOverZombie : Style::ZombieOverHuman};
}

}  // namespace

void City::displayCells(BoardForm form, BoardView view, int left, int top, bool sameBoard) {
  screen::Canvas& canvas = *canvas_;
  const int down = cellsDown(form);
  const int right = std::min(size(), view.left + view.columns);
  const int bottom = std::min(size(), view.top + view.rows);
  const int width = right - view.left;
  const auto kindAt = [this](int x, int y) {
    return y < size() ? styleOf(grid.kindAt(x, y)) : Style::EmptyCell;
  };
  int row = top + 1;
  for (int y = view.top; y < bottom; y += down, ++row) {
    const bool kept = sameBoard && canvas.keepRow(row, left, left + width);
    for (int x = view.left; x < right; ++x) {
      bool changed = !kept;
      for (int dy = 0; dy < down && y + dy < size(); ++dy) {
        const bool differs = noteDrawn(x, y + dy);
        changed = changed || differs;
      }
      if (!changed) continue;
      canvas.moveTo(left + x - view.left, row);
      if (form == BoardForm::Letters) {
        drawCell(grid[y][x], canvas);
      } else {
        const HalfCells shown = halfCells(kindAt(x, y), kindAt(x, y + 1));
        canvas.put(shown.character, shown.style);
      }
    }
  }
  // Where a line end after the last row would leave it.
  canvas.moveTo(left, row);
}

bool City::noteDrawn(int x, int y) {
  unsigned char& drawn =
      shown_.kinds[static_cast<std::size_t>(y) * static_cast<std::size_t>(size()) +
                   static_cast<std::size_t>(x)];
  const auto kind = static_cast<unsigned char>(styleOf(grid.kindAt(x, y)));
  const bool differs = drawn != kind;
  drawn = kind;
  return differs;
}

void City::drawOn(screen::Canvas& canvas) {
  canvas_ = &canvas;
  // The organisms already made draw where their city now does.
  for (const auto& organism : owned_) organism->console = canvas_;
}

int City::displayColumns(BoardForm form, const Settings& settings, BoardView view) {
  const int across = view.columns > 0 ? std::min(view.columns, settings.size) : settings.size;
  int board = across;
  if (form == BoardForm::Ruled) board = boardSize(settings.size);
  if (form == BoardForm::Compact) board = COMPACT_CELL_COLUMNS * settings.size;
  return std::max(titleColumns(DAY_TITLE, settings), board);
}

int City::displayRows(BoardForm form, const Settings& settings, BoardView view) {
  if (form == BoardForm::Ruled) return 1 + boardSize(settings.size);
  if (form == BoardForm::Compact) return 1 + settings.size;
  const int down = view.rows > 0 ? std::min(view.rows, settings.size) : settings.size;
  return 1 + (down + cellsDown(form) - 1) / cellsDown(form);
}

int City::censusColumns(const Settings& settings) {
  const int counts =
      static_cast<int>(std::string(ZOMBIE_COUNT).size()) + digitsOf(settings.size * settings.size);
  return std::max(titleColumns(CENSUS_TITLE, settings), counts);
}

void City::census() {
  std::cout << RULE << CENSUS_TITLE << day << " " << RULE << '\n';
  std::cout << HUMAN_COUNT << humanCount << '\n';
  std::cout << ZOMBIE_COUNT << zombieCount << '\n';
}

void City::releaseDeparted() {
  // In a large city the day has long pushed the departed out of the caches: each is asked for
  // a few releases before its own.
  constexpr std::size_t RELEASE_AHEAD = 8;
  for (std::size_t ahead = 0; ahead < std::min(RELEASE_AHEAD, departed_.size()); ++ahead)
    prefetch(departed_[ahead]);
  for (std::size_t index = 0; index < departed_.size(); ++index) {
    if (index + RELEASE_AHEAD < departed_.size()) prefetch(departed_[index + RELEASE_AHEAD]);
    Organism* organism = departed_[index];
    // One the rules took off and a caller placed again stays until clear().
    const bool offGrid = !grid.isInside(organism->x, organism->y) ||
                         grid.at(grid.indexOf(organism->x, organism->y)) != organism;
    organism->leaving_ = false;
    if (offGrid && OrganismPool::owns(organism)) owned_.release(organism);
  }
  departed_.clear();
}
