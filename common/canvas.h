// A canvas of styled cells: what the board, the status line and the chart draw onto. A cell
// holds a character and a style that names what it shows (a human, a zombie, an empty cell,
// the board's ruling, plain text, a chart's series); how a style looks is the console layer's
// business, so whatever draws knows no terminal. Drawing goes through a pen, as on a console:
// moveTo sets it, put writes at it and moves it one column on. The canvas belongs to whoever
// made it and must outlive everything that draws on it; coordinates are never negative.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

enum class Style : std::uint8_t {
  Text,
  Frame,  // the board's ruling
  Human,
  Zombie,
  EmptyCell,
  HumanSeries,  // a chart's line for each kind
  ZombieSeries,
  // A character of the dense board that shows two cells: a half block in a kind's colour over
  // an empty cell, or one kind's half over the other's.
  HalfHuman,
  HalfZombie,
  HumanOverZombie,
  ZombieOverHuman,
};
inline constexpr int STYLE_COUNT = 11;

struct Cell {
  char32_t character = U' ';
  Style style = Style::Text;
  bool operator==(const Cell& other) const {
    return character == other.character && style == other.style;
  }
  bool operator!=(const Cell& other) const { return !(*this == other); }
};
// What a cell shows before anything is drawn on it.
inline constexpr Cell BLANK{};

// The box-drawing characters of the board's ruling.
namespace box {
inline constexpr char32_t TOP_LEFT = U'\u250C';      // ┌
inline constexpr char32_t TOP_RIGHT = U'\u2510';     // ┐
inline constexpr char32_t TOP_TEE = U'\u252C';       // ┬
inline constexpr char32_t BOTTOM_RIGHT = U'\u2518';  // ┘
inline constexpr char32_t BOTTOM_LEFT = U'\u2514';   // └
inline constexpr char32_t BOTTOM_TEE = U'\u2534';    // ┴
inline constexpr char32_t LEFT_TEE = U'\u251C';      // ├
inline constexpr char32_t RIGHT_TEE = U'\u2524';     // ┤
inline constexpr char32_t CROSS = U'\u253C';         // ┼
inline constexpr char32_t VERTICAL = U'\u2502';      // │
inline constexpr char32_t HORIZONTAL = U'\u2500';    // ─
}  // namespace box

// The block characters a chart's lines are drawn with: two steps of height a row.
namespace block {
inline constexpr char32_t UPPER_HALF = U'\u2580';  // ▀
inline constexpr char32_t LOWER_HALF = U'\u2584';  // ▄
inline constexpr char32_t FULL = U'\u2588';        // █
}  // namespace block

class Canvas {
 public:
  virtual ~Canvas() = default;

  // The pen: column x, row y, from 0 at the top left.
  virtual void moveTo(int x, int y) = 0;
  virtual int penX() const = 0;
  virtual int penY() const = 0;
  // One character at the pen, which then stands one column further on.
  virtual void put(char32_t character, Style style) = 0;
  // Row y keeps, from column `from` up to `to`, the cells the last drawing put there, as if
  // they were put again; true when it did. False where the canvas no longer holds them (it
  // was cleared, text was written over them, or it keeps no cells): then the caller puts them.
  virtual bool keepRow(int /*y*/, int /*from*/, int /*to*/) { return false; }

  // Text of one line (no line ends), a character a cell.
  void putText(std::string_view text, Style style) {
    for (const char character : text) put(static_cast<unsigned char>(character), style);
  }
};

// A canvas that keeps nothing: for a city that is never shown, as in a batch of runs.
class NoCanvas : public Canvas {
 public:
  void moveTo(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  int penX() const override { return x_; }
  int penY() const override { return y_; }
  void put(char32_t, Style) override { ++x_; }

 private:
  int x_ = 0;
  int y_ = 0;
};

}  // namespace screen
