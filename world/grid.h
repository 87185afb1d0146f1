// The cells of the city: size x size references to organisms, each possibly empty, addressed
// grid[y][x] (row first), and beside them, one byte a cell, the exact kind each cell holds and
// the number of cells of each kind. Every write goes through the grid (grid[y][x] = organism
// included), so the kinds and the counts always match the references; a scan reads the kinds
// in row order, one byte a cell, and an organism only where its kind is wanted. A ring of
// cells marked Outside surrounds the grid, so a neighbour's kind can be read without testing
// the edges. The grid owns no organism; an organism placed keeps its kind while it is on the
// grid. Callers keep x and y inside 0 .. size - 1 (-1 .. size for kindAt).
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

#include "world/organism.h"

class Grid {
 public:
  // One cell, writable: grid[y][x] reads as the Organism* it holds and takes one by assignment.
  class Cell {
   public:
    Cell(Grid& grid, std::size_t index) : grid_(grid), index_(index) {}
    Cell(const Cell&) = default;
    operator Organism*() const { return grid_.at(index_); }
    // For static_cast to the kind a caller has tested.
    template <class Kind>
    explicit operator Kind*() const {
      return static_cast<Kind*>(grid_.at(index_));
    }
    Organism* operator->() const { return grid_.at(index_); }
    Cell& operator=(Organism* organism) {
      grid_.place(index_, organism);
      return *this;
    }
    Cell& operator=(const Cell& other) { return *this = static_cast<Organism*>(other); }

   private:
    Grid& grid_;
    std::size_t index_;
  };

  // The writable cells of one row, indexed by the column.
  class Row {
   public:
    Row(Grid& grid, std::size_t first) : grid_(grid), first_(first) {}
    Cell operator[](int x) const {
      assert(x >= 0 && x < grid_.size_);
      return Cell(grid_, first_ + static_cast<std::size_t>(x));
    }

   private:
    Grid& grid_;
    std::size_t first_;
  };

  // The cells of one row, read only, in column order.
  class ConstRow {
   public:
    ConstRow(Organism* const* first, int size) : first_(first), size_(size) {}
    Organism* const* begin() const { return first_; }
    Organism* const* end() const { return first_ + size_; }

   private:
    Organism* const* first_;
    int size_;
  };

  class RowIterator {
   public:
    RowIterator(Organism* const* first, int size, std::size_t stride)
        : first_(first), size_(size), stride_(stride) {}
    ConstRow operator*() const { return ConstRow(first_, size_); }
    RowIterator& operator++() {
      first_ += stride_;
      return *this;
    }
    bool operator!=(const RowIterator& other) const { return first_ != other.first_; }

   private:
    Organism* const* first_;
    int size_;
    std::size_t stride_;
  };

  // Every cell empty.
  explicit Grid(int size);
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  int size() const { return size_; }
  bool isInside(int x, int y) const { return x >= 0 && x < size_ && y >= 0 && y < size_; }

  // Row y, to be indexed by the column: grid[y][x].
  Row operator[](int y) {
    assert(y >= 0 && y < size_);
    return Row(*this, indexOf(0, y));
  }
  Organism* const* operator[](int y) const {
    assert(y >= 0 && y < size_);
    return cells_.data() + indexOf(0, y);
  }

  // The rows, read only, each giving its cells in column order.
  RowIterator begin() const { return {cells_.data() + indexOf(0, 0), size_, stride()}; }
  RowIterator end() const { return {cells_.data() + indexOf(0, size_), size_, stride()}; }

  // The cells by an index in row order, the ring around the grid included: cells of a row
  // follow each other, and the row below a cell is stride() further on. Scans may read the
  // kinds of every index below cellCount(); the ring's are Outside.
  std::size_t cellCount() const { return cells_.size(); }
  std::size_t stride() const { return static_cast<std::size_t>(size_) + 2; }
  std::size_t indexOf(int x, int y) const {
    return static_cast<std::size_t>(y + 1) * stride() + static_cast<std::size_t>(x + 1);
  }
  Organism* at(std::size_t index) const { return cells_[index]; }
  OrganismKind kindAt(std::size_t index) const { return kinds_[index]; }
  OrganismKind kindAt(int x, int y) const { return kinds_[indexOf(x, y)]; }
  // The kinds of all cells in row order, for scans; valid while the Grid lives.
  const OrganismKind* kinds() const { return kinds_.data(); }

  // Stores organism (or nothing) in the cell, replacing whatever was there.
  void place(std::size_t index, Organism* organism) {
    const OrganismKind kind = organism != nullptr ? organism->kind() : OrganismKind::None;
    counts_[static_cast<std::size_t>(kinds_[index])] -= 1;
    counts_[static_cast<std::size_t>(kind)] += 1;
    kinds_[index] = kind;
    cells_[index] = organism;
  }

  // Moves the organism of cell from into cell to, whatever to held, and empties from: the same
  // as placing it at to and then nothing at from, in fewer steps.
  void moveOccupant(std::size_t from, std::size_t to) {
    assert(from != to && cells_[from] != nullptr);
    counts_[static_cast<std::size_t>(kinds_[to])] -= 1;
    counts_[static_cast<std::size_t>(OrganismKind::None)] += 1;
    kinds_[to] = kinds_[from];
    cells_[to] = cells_[from];
    kinds_[from] = OrganismKind::None;
    cells_[from] = nullptr;
  }

  // The cells now holding an organism of exactly this kind.
  int count(OrganismKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }

  // Empties every cell.
  void clear();

 private:
  static constexpr std::size_t KINDS = 5;
  // Marks the ring around the grid.
  void surround();

  int size_;
  std::vector<Organism*> cells_;
  std::vector<OrganismKind> kinds_;
  // Cells of each kind inside the grid, OrganismKind::None counting the empty ones.
  int counts_[KINDS] = {};
};
