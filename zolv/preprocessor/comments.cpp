/*
 * Finds comments in one pass over the text and turns them into per-line records. The scanner moves
 * through the bytes, keeping the current line number and the offset where that line starts in
 * step, since diagnostics are computed from both. It returns views into the scanned text, so that
 * text has to outlive them. parseComments joins the lines of a run, scans the result and cuts
 * block comments into single lines.
 */
#include "zolv/preprocessor/comments.h"

#include <string>

#include "base/utf8.h"
#include "zolv/preprocessor/preprocessor.h"

namespace zolv::preprocessor {

namespace {

class scanner {
 public:
  scanner(std::string_view text, std::string_view fileName, int64_t firstLine,
          std::ostream& diagnostics)
      : text_(text), fileName_(fileName), line_(firstLine), diagnostics_(diagnostics) {}

  std::vector<ScannedComment> run() {
    std::vector<ScannedComment> found;
    size_t i = 0;
    while (i < text_.size()) {
      // Without the cast, bytes of 128 and above would be negative where char is signed, and the
      // test against 0x80 below would accept them as ASCII.
      const unsigned char c = static_cast<unsigned char>(text_[i]);
      if (c == '\n') {
        newLine(i);
        ++i;
      } else if (c == '/' && i + 1 < text_.size() && text_[i + 1] == '/') {
        size_t end = text_.find('\n', i);
        if (end == std::string_view::npos) end = text_.size();
        found.push_back({static_cast<int>(line_), text_.substr(i, end - i)});
        checkUTF8(i + 2, end);
        // Stops on the line end rather than behind it, so that the main loop sees it and counts
        // the line.
        i = end;
      } else if (c == '/' && i + 1 < text_.size() && text_[i + 1] == '*') {
        i = blockComment(i, found);
      } else if (c < 0x80) {
        ++i;
      } else {
        i = checkRune(i);
      }
    }
    return found;
  }

 private:
  size_t blockComment(size_t start, std::vector<ScannedComment>& found) {
    // Saved before the walk, because newLine moves both values while the comment is crossed, and
    // the record and the diagnostic need the place where it began.
    const int64_t startLine = line_;
    const size_t startLineOffset = lineStart_;
    size_t close = text_.find("*/", start + 2);
    size_t end = close == std::string_view::npos ? text_.size() : close + 2;
    // Newlines inside move the line count; bytes are checked on the way.
    size_t i = start + 2;
    while (i < end) {
      const unsigned char c = static_cast<unsigned char>(text_[i]);
      if (c == '\n') {
        newLine(i);
        ++i;
      } else if (c < 0x80) {
        ++i;
      } else {
        i = checkRune(i);
      }
    }
    size_t textEnd = end;
    if (close == std::string_view::npos) {
      report(startLine, startLineOffset, start, "comment not terminated");
      // Drops one final line end from the reported text. The function still returns `end`, as that
      // line end has already been counted in the loop above.
      if (textEnd > start + 2 && text_[textEnd - 1] == '\n') --textEnd;
    }
    found.push_back({static_cast<int>(startLine), text_.substr(start, textEnd - start)});
    return end;
  }

  void checkUTF8(size_t from, size_t to) {
    size_t i = from;
    while (i < to) {
      if (static_cast<unsigned char>(text_[i]) < 0x80) {
        ++i;
      } else {
        i = checkRune(i);
      }
    }
  }

  // Steps over one non-ASCII character, reporting invalid UTF-8.
  size_t checkRune(size_t at) {
    base::DecodedRune r = base::DecodeRune(text_.substr(at));
    // Size 1 tells a decoding failure from a correctly encoded U+FFFD, which gives the same rune
    // but takes three bytes.
    if (r.rune == base::kRuneError && r.size == 1) {
      report(line_, lineStart_, at, "invalid UTF-8 encoding");
    }
    return at + static_cast<size_t>(r.size);
  }

  void newLine(size_t at) {
    // The two fields must change together: a stale lineStart_ would make report count columns from
    // an earlier line.
    ++line_;
    lineStart_ = at + 1;
  }

  void report(int64_t line, size_t lineStart, size_t at, std::string_view message) {
    // Columns count characters, as an editor shows them.
    int64_t column = 1;
    for (size_t i = lineStart; i < at;) {
      // The view ends at `at`, so decoding never runs past the reported place. With two characters
      // of 2 and 3 bytes and a blank in front, byte offset 6 becomes column 4.
      base::DecodedRune r = base::DecodeRune(text_.substr(i, at - i));
      i += static_cast<size_t>(r.size);
      ++column;
    }
    diagnostics_ << fileName_ << ':' << line << ':' << column << ": " << message << '\n';
  }

  std::string_view text_;
  std::string_view fileName_;
  int64_t line_;
  // Byte offset in `text_` of the first byte of the current line.
  size_t lineStart_ = 0;
  std::ostream& diagnostics_;
};

}  // namespace

std::vector<ScannedComment> scanComments(std::string_view text, std::string_view fileName,
                                         int64_t firstLine, std::ostream& diagnostics) {
  return scanner(text, fileName, firstLine, diagnostics).run();
}

void parseComments(const entity& run, std::vector<Comment>& comments, std::ostream& diagnostics) {
  // Must stay alive and unchanged through the loop below, since the found comments are views into
  // it.
  std::string text;
  for (size_t i = 1; i < run.lines.size(); ++i) {
    text += run.lines[i];
    text += '\n';
  }

  for (const ScannedComment& found :
       scanComments(text, run.include, run.positionInSource, diagnostics)) {
    if (found.text.size() < 2 || found.text[1] != '*') {
      comments.push_back({run.include, found.line, std::string(found.text)});
      continue;
    }
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
      size_t end = found.text.find('\n', start);
      // The last piece has no line end and runs to the end of the text. At least one piece is
      // always added, so front() and back() below are valid.
      lines.push_back(found.text.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    std::string_view& first = lines.front();
    while (!first.empty() && (first.front() == '/' || first.front() == '*')) first.remove_prefix(1);
    std::string_view& last = lines.back();
    while (!last.empty() && (last.back() == '*' || last.back() == '/')) last.remove_suffix(1);
    for (std::string_view line : lines) {
      comments.push_back({run.include, found.line, "//" + std::string(line)});
    }
  }
}

}  // namespace zolv::preprocessor
