// An aligner for tab-separated text, with the layout rules of Go's
// text/tabwriter ("elastic tabstops").
//
// Text is cut into cells: a horizontal tab '\t' or a vertical tab '\v' ends
// a cell, and a line feed '\n' or form feed '\f' ends a line. Tab-terminated
// cells at the same index in adjacent lines form a column, and every cell of
// a column is padded to the column's width: the widest cell plus `padding`,
// but at least `min_width`. The last cell of a line has no terminating tab
// and takes no part in alignment. A form feed also ends every open column,
// so the next line starts new ones.
//
// Escaped text is opaque: a segment between two `kEscape` bytes (0xff, which
// valid UTF-8 never holds) makes no cells and no lines, whatever tabs or
// line feeds it holds; it counts as its own characters for the width. The
// escape bytes stay in the output unless `strip_escapes` is set.
//
// Widths count UTF-8 characters (an invalid byte counts one). With the pad
// character '\t', widths are rounded up to multiples of `tab_width` and
// padding is written as tabs.
//
//   std::string out;
//   TabWriter tw(out, {.min_width = 0, .tab_width = 8, .padding = 1, .pad_char = ' '});
//   tw.Write("a\tb\nccc\td\n");
//   tw.Flush();   // out == "a   b\nccc d\n"
//
// Line breaks in the output are '\n'; a form feed is written as '\n' too,
// except inside escaped text, which passes unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace golang::printer {

inline constexpr char kEscape = '\xff';

struct TabSettings {
  int min_width = 0;   // a cell's minimal width, padding included
  int tab_width = 8;   // the width of a tab in the output
  int padding = 1;     // added to the widest cell of a column
  char pad_char = ' ';
  // Columns whose cells are all empty and end in '\v' are dropped (width 0).
  // Columns of '\t'-terminated cells are kept.
  bool discard_empty_columns = false;
  // Leading empty cells of a line (indentation) are padded with tabs
  // whatever the pad character.
  bool tab_indent = false;
  // The escape bytes are removed from the output.
  bool strip_escapes = false;
};

class TabWriter {
 public:
  // Writes the aligned text to the end of `out`.
  TabWriter(std::string& out, const TabSettings& settings);

  // Takes more text. Output appears when a column block is complete: at a
  // form feed, at a line without tabs, and at Flush.
  void Write(std::string_view text);
  // Writes everything still buffered. An open escape counts as closed.
  void Flush();

 private:
  struct Cell {
    int size = 0;   // bytes in the buffer
    int width = 0;  // characters, escapes not counted
    bool htab = false;
  };

  void EndCell(bool htab);
  void EndLine();
  void FormatBlock(int line0, int line1);
  void WriteLines(int line0, int line1);
  void Pad(int text_width, int cell_width, bool use_tabs);
  void Reset();
  int LineCount() const { return static_cast<int>(line_starts_.size()); }

  std::string& out_;
  TabSettings settings_;

  std::string buffer_;              // the text of all buffered cells
  size_t cell_start_ = 0;           // where the open cell's text begins
  int escapes_in_cell_ = 0;         // escape bytes of the open cell
  bool in_escape_ = false;
  std::vector<Cell> cells_;         // all finished cells, line after line
  std::vector<size_t> line_starts_; // index of each line's first cell
  std::vector<int> widths_;         // widths of the columns being formatted
  size_t read_pos_ = 0;             // next buffer byte to write
};

}  // namespace golang::printer
