// A small model of a VT terminal's window, for tests that must see what a user sees: it takes
// the bytes a program wrote and keeps what the window shows, cell by cell (character and
// colours), where the cursor is, how often the window scrolled, and the text of the rows it
// scrolled off the top (the scroll-back). It knows the sequences the program uses (cursor
// moves, erasing, colours, cursor visibility, autowrap, synchronized output) and ignores the
// others; CAN aborts a sequence in progress, as on a VT terminal.
#pragma once

#include <string>
#include <vector>

class VtScreen {
 public:
  struct Cell {
    std::string character = " ";  // UTF-8
    int foreground = 39;          // SGR codes; 39 and 49 are the terminal's own colours
    int background = 49;
    bool operator==(const Cell& other) const {
      return character == other.character && foreground == other.foreground &&
             background == other.background;
    }
  };

  // lineFeedReturns: a line feed also returns to column 0, as a terminal's output processing
  // makes it (set it for output read from a pipe rather than a pseudo-terminal).
  VtScreen(int columns, int rows, bool lineFeedReturns = false);

  void feed(const std::string& bytes);
  // As a terminal window does: keeps the top left, crops or extends with blanks.
  void resize(int columns, int rows);
  // Older text on the window, as an earlier program might have left it: ASCII text from
  // column 0 of row y, in the terminal's own colours. The cursor stays where it is.
  void leaveText(int y, const std::string& text);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y)][x]; }
  // The characters of row y, without the blanks at its end.
  std::string row(int y) const;
  // Every row, with a line end after each.
  std::string text() const;
  // Nothing on row y: blanks on the terminal's own background.
  bool isBlankRow(int y) const;
  int scrolls() const { return scrolls_; }
  // The rows scrolled off the window's top, oldest first, as text (the last SCROLL_BACK_ROWS).
  const std::vector<std::string>& scrollBack() const { return scrollBack_; }
  static constexpr std::size_t SCROLL_BACK_ROWS = 1000;
  // What a terminal answers to a cursor position request (CSI 6 n): CSI row ; column R.
  std::string cursorReport() const;
  int cursorX() const { return x_; }
  int cursorY() const { return y_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  bool synchronizedOutput() const { return synchronizedOutput_; }
  // The colours text written now would take.
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  // The bytes fed so far end in the middle of an escape sequence or of a UTF-8 character.
  bool inSequence() const { return state_ != State::Text || utf8Left_ > 0; }
  bool scrollBackErased() const { return scrollBackErased_; }

 private:
  void put(const std::string& character);
  void lineFeed();
  void control(char final, const std::string& parameters);
  void selectGraphics(const std::vector<int>& codes);
  void erase(int fromX, int fromY, int toX, int toY);  // inclusive of from, exclusive of to

  int columns_;
  int rows_;
  bool lineFeedReturns_;
  std::vector<std::vector<Cell>> cells_;
  int x_ = 0;
  int y_ = 0;
  bool wrapPending_ = false;
  int foreground_ = 39;
  int background_ = 49;
  bool cursorVisible_ = true;
  bool autowrap_ = true;  // a character in the last column moves the next one to a new row
  bool synchronizedOutput_ = false;
  bool scrollBackErased_ = false;
  int scrolls_ = 0;
  std::vector<std::string> scrollBack_;

  enum class State { Text, Escape, Control } state_ = State::Text;
  std::string parameters_;
  std::string utf8_;
  int utf8Left_ = 0;
};
