// The cells of the city: size x size references to organisms, each possibly empty, addressed
// grid[y][x] (row first). The grid owns no organism. Rows can be walked with range-for, each
// row giving its cells in column order. Callers keep x and y inside 0 .. size - 1.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

class Organism;

class Grid {
 public:
  // The cells of one row, in column order.
  template <class Cell>
  class Row {
   public:
    Row(Cell* first, int size) : first_(first), size_(size) {}
    Cell* begin() const { return first_; }
    Cell* end() const { return first_ + size_; }

   private:
    Cell* first_;
    int size_;
  };

  template <class Cell>
  class RowIterator {
   public:
    RowIterator(Cell* first, int size) : first_(first), size_(size) {}
    Row<Cell> operator*() const { return Row<Cell>(first_, size_); }
    RowIterator& operator++() {
      first_ += size_;
      return *this;
    }
    bool operator!=(const RowIterator& other) const { return first_ != other.first_; }

   private:
    Cell* first_;
    int size_;
  };

  // The cells as two values, for reading many of them in a loop that also calls out: locals
  // that the compiler need not read again after every call. Valid while the Grid lives.
  class View {
   public:
    View(Organism* const* cells, int size) : cells_(cells), size_(size) {}
    bool isInside(int x, int y) const { return x >= 0 && x < size_ && y >= 0 && y < size_; }
    Organism* const* operator[](int y) const {
      assert(y >= 0 && y < size_);
      return cells_ + static_cast<std::ptrdiff_t>(y) * size_;
    }

   private:
    Organism* const* cells_;
    int size_;
  };

  // Every cell empty.
  explicit Grid(int size);

  View view() const { return View(cells_.data(), size_); }

  int size() const { return size_; }

  // Row y, to be indexed by the column: grid[y][x].
  Organism** operator[](int y) {
    assert(y >= 0 && y < size_);
    return cells_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_);
  }
  Organism* const* operator[](int y) const {
    assert(y >= 0 && y < size_);
    return cells_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_);
  }

  RowIterator<Organism*> begin() { return {cells_.data(), size_}; }
  RowIterator<Organism*> end() { return {cells_.data() + cells_.size(), size_}; }
  RowIterator<Organism* const> begin() const { return {cells_.data(), size_}; }
  RowIterator<Organism* const> end() const { return {cells_.data() + cells_.size(), size_}; }

  // Every cell in row order, for the passes over the whole grid.
  Organism** cellsBegin() { return cells_.data(); }
  Organism** cellsEnd() { return cells_.data() + cells_.size(); }

  // Empties every cell.
  void clear();

 private:
  int size_;
  std::vector<Organism*> cells_;
};
