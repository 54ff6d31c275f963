/*
 * Splits text into cells and lines, holds them back while their columns may still widen, then
 * appends them padded to the caller's string. Write records cell sizes and line starts, Flush
 * closes the last cell and passes the buffered lines to FormatBlock, and that recurses one column
 * at a time until WriteLines and Pad can produce the text. Cell texts lie end to end in one buffer
 * without their terminators, so lines have to be written once each and in order for read_pos_ to
 * stay in step.
 */
#include "golang/printer/tabwriter.h"

#include <algorithm>

#include "base/utf8.h"

namespace golang::printer {

namespace {

// Characters in `text`, each invalid byte (the escape byte included)
// counting one.
int CountRunes(std::string_view text) {
  int n = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
    } else {
      i += static_cast<size_t>(base::DecodeRune(text.substr(i)).size);
    }
    ++n;
  }
  return n;
}

}  // namespace

TabWriter::TabWriter(std::string& out, const TabSettings& settings) : out_(out), settings_(settings) { Reset(); }

void TabWriter::Reset() {
  buffer_.clear();
  cell_start_ = 0;
  escapes_in_cell_ = 0;
  cells_.clear();
  // One line is open from the start, so line_starts_.back() is valid before any line feed has been
  // seen.
  line_starts_.assign(1, 0);
  read_pos_ = 0;
}

void TabWriter::Write(std::string_view text) {
  size_t run = 0;  // start of the bytes not yet copied into the buffer
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_escape_) {
      if (c != kEscape) continue;
      buffer_.append(text.substr(run, i - run));
      if (!settings_.strip_escapes) {
        buffer_ += c;
        // Counts both bytes of the pair: the opening one entered the buffer with the run just
        // copied.
        escapes_in_cell_ += 2;
      }
      run = i + 1;
      in_escape_ = false;
      continue;
    }
    switch (c) {
      case '\t':
      case '\v':
        buffer_.append(text.substr(run, i - run));
        run = i + 1;
        EndCell(c == '\t');
        break;
      case '\n':
      case '\f': {
        buffer_.append(text.substr(run, i - run));
        run = i + 1;
        // The last cell is closed before counting, so even an empty line has one cell; EndLine
        // must come after the count, as it moves line_starts_.back() on.
        EndCell(false);
        const size_t cells_in_line = cells_.size() - line_starts_.back();
        EndLine();
        // A line of one cell ends every column, as a form feed does: what is
        // buffered can be written.
        if (c == '\f' || cells_in_line == 1) Flush();
        break;
      }
      case kEscape:
        buffer_.append(text.substr(run, i - run));
        // Escapes that are kept go out with the text, so the run begins at the escape byte itself.
        run = settings_.strip_escapes ? i + 1 : i;
        in_escape_ = true;
        break;
      default:
        break;
    }
  }
  // Unterminated text stays in the open cell, and the next Write may extend it.
  buffer_.append(text.substr(run));
}

void TabWriter::EndCell(bool htab) {
  Cell cell;
  cell.size = static_cast<int>(buffer_.size() - cell_start_);
  // With kept escapes, "\xff" "a\tb\xff" counts five characters less two escapes: width 3.
  cell.width = CountRunes(std::string_view(buffer_).substr(cell_start_)) - escapes_in_cell_;
  cell.htab = htab;
  cells_.push_back(cell);
  cell_start_ = buffer_.size();
  escapes_in_cell_ = 0;
}

void TabWriter::EndLine() { line_starts_.push_back(cells_.size()); }

void TabWriter::Flush() {
  // When the text ended in a line feed there is no open cell, and the last line stays without
  // cells.
  if (buffer_.size() > cell_start_) {
    if (in_escape_) {
      in_escape_ = false;
      if (!settings_.strip_escapes) escapes_in_cell_ += 2;
    }
    EndCell(false);
  }
  FormatBlock(0, LineCount());
  Reset();
}

// Formats lines [line0, line1) whose columns left of widths_.size() are
// known: every run of lines that has a cell in the next column is a block,
// whose width is found before the columns right of it.
void TabWriter::FormatBlock(int line0, int line1) {
  const size_t column = widths_.size();
  auto cells_in = [this](int line) {
    const size_t end = line + 1 < LineCount() ? line_starts_[line + 1] : cells_.size();
    return end - line_starts_[line];
  };
  for (int line = line0; line < line1; ++line) {
    // The last cell of a line is in no column, hence the + 1.
    if (column + 1 >= cells_in(line)) continue;
    // Lines above the block go out first, since output is strictly sequential.
    WriteLines(line0, line);
    line0 = line;
    int width = settings_.min_width;
    bool discardable = true;
    for (; line < line1 && column + 1 < cells_in(line); ++line) {
      const Cell& c = cells_[line_starts_[line] + column];
      width = std::max(width, c.width + settings_.padding);
      if (c.width > 0 || c.htab) discardable = false;
    }
    if (discardable && settings_.discard_empty_columns) width = 0;
    widths_.push_back(width);
    FormatBlock(line0, line);
    widths_.pop_back();
    // `line` is the first line without this column. The loop's increment may pass it, because
    // line0 still includes it in the next WriteLines.
    line0 = line;
  }
  WriteLines(line0, line1);
}

void TabWriter::WriteLines(int line0, int line1) {
  for (int line = line0; line < line1; ++line) {
    const size_t begin = line_starts_[line];
    const size_t end = line + 1 < LineCount() ? line_starts_[line + 1] : cells_.size();
    bool use_tabs = settings_.tab_indent;
    for (size_t j = begin; j < end; ++j) {
      const Cell& c = cells_[j];
      const size_t column = j - begin;
      if (c.size != 0) {
        // Tabs serve only the leading empty cells; the first cell with text ends the indentation.
        use_tabs = false;
        out_.append(buffer_, read_pos_, static_cast<size_t>(c.size));
        read_pos_ += static_cast<size_t>(c.size);
      }
      if (column < widths_.size()) Pad(c.width, widths_[column], use_tabs);
    }
    // The last line was never terminated, so it gets no line feed.
    if (line + 1 < LineCount()) out_ += '\n';
  }
}

void TabWriter::Pad(int text_width, int cell_width, bool use_tabs) {
  if (settings_.pad_char == '\t' || use_tabs) {
    const int tab = settings_.tab_width;
    if (tab == 0) return;  // tabs of no width cannot pad
    // For a column of width 10 and tabs of 8, the target is 16: a text of width 1 lacks 15 and
    // gets two tabs, one of width 9 lacks 7 and gets one.
    cell_width = (cell_width + tab - 1) / tab * tab;
    const int n = cell_width - text_width;
    if (n > 0) out_.append(static_cast<size_t>((n + tab - 1) / tab), '\t');
    return;
  }
  if (cell_width > text_width) out_.append(static_cast<size_t>(cell_width - text_width), settings_.pad_char);
}

}  // namespace golang::printer
