// Comments of C-like text.
//
// `scanComments` finds the comments and nothing else: "//" runs to the end of
// its line, "/*" to the next "*/". String and character literals are not
// recognised, so a "//" inside quotes starts a comment too. Its diagnostics
// ("FILE:LINE:COLUMN: comment not terminated", "...: invalid UTF-8 encoding")
// go to the given stream and never stop the scan.
#pragma once

#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

namespace zolv::preprocessor {

struct Comment;
struct entity;

struct ScannedComment {
  int line = 0;           // where the comment begins
  std::string_view text;  // as written, "//" or "/*" included, no final line end
};

// The comments of `text`, in order. Lines count from `firstLine`; columns in
// diagnostics count characters from 1. An unterminated block comment runs to
// the end of the text, without its final line end.
std::vector<ScannedComment> scanComments(std::string_view text, std::string_view fileName,
                                         int64_t firstLine, std::ostream& diagnostics = std::cerr);

// Appends the comments of one run as `Comment` lines. A block comment is cut
// into lines: leading "/" and "*" go from its first line, trailing "*" and "/"
// from its last, and every line gets "//" in front and the number of the
// comment's first line. A line comment is taken as it is.
void parseComments(const entity& run, std::vector<Comment>& comments,
                   std::ostream& diagnostics = std::cerr);

}  // namespace zolv::preprocessor
