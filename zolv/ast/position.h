// Source positions of dump records, and the reading of clang's location texts.
//
// clang prints each location relative to the last one it printed, in dump-line
// order: "col:C" when only the column changed, "line:L:C" when the line
// changed, "FILE:L:C" when the file changed. A record's own range text, read by
// NewPositionFromString, holds only what its line printed; the running-location
// resolver (PositionResolver, FixPositions) turns those relative locations into
// complete positions once every line of the dump is known.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "golang/fmt/record.h"

namespace zolv::ast {

class Node;

// The file of clang's built-in declarations, and the file the resolver starts in.
inline constexpr std::string_view PositionBuiltIn = "<built-in>";

// A source range. Lines and columns are 1-based; 0 means "not given".
struct Position final : ::golang::fmt::Record {
  static constexpr std::string_view kGoTypeName = "ast.Position";

  std::string File;
  int64_t Line = 0;
  int64_t LineEnd = 0;
  int64_t Column = 0;
  int64_t ColumnEnd = 0;
  // The range text the position was read from; empty once resolved.
  std::string StringValue;

  // " FILE:LINE " for warnings, with File made absolute and cleaned by Go's
  // path rules (an empty File gives the working folder). When the working
  // folder is unknown, File is printed as it is.
  std::string GetSimpleLocation() const;

  bool operator==(const Position& other) const {
    return File == other.File && Line == other.Line && LineEnd == other.LineEnd &&
           Column == other.Column && ColumnEnd == other.ColumnEnd &&
           StringValue == other.StringValue;
  }

  std::string_view GoType() const override { return "ast.Position"; }
  void VisitFields(::golang::fmt::FieldVisitor& visitor) const override;
  void VisitTextFields(::golang::fmt::TextFieldVisitor& visitor) override;
};

// Reads the text between a range's angle brackets ("col:5", "line:3:1, col:9",
// "f.c:1:1, line:4:2" ...). A text that is empty or contains "<invalid sloc>"
// gives the zero Position. The fields filled depend on the form (see the .cpp);
// StringValue is the whole text. Panics with "unable to understand position
// '...'" for any other text, and with "bad integer: ..." for a number beyond
// 64 bits.
Position NewPositionFromString(std::string_view text);

// One location as clang printed it.
struct Location {
  enum class Form : uint8_t {
    Invalid,  // "<invalid sloc>": changes nothing
    Column,   // "col:C"
    LineOnly, // "line:L"
    Line,     // "line:L:C"
    File,     // "FILE:L:C"
  };
  Form form = Form::Invalid;
  std::string_view file;  // only for Form::File; points into the scanned text
  int64_t line = 0;
  int64_t column = 0;
};

// The locations a dump line prints, in print order.
struct ScannedLocations {
  bool has_range = false;  // the line has a bracketed range after its address
  bool range_has_end = false;
  Location begin;
  Location end;
  bool has_decl_location = false;  // "Decl" words: the location after the range
  Location decl_location;
  std::string_view range;  // the text between the range's outer brackets
};

// Finds the locations of one dump line (tree prefix removed) without regular
// expressions: after the word and the address it skips " parent 0x…" and
// " prev 0x…", takes the range in angle brackets (matched with nesting, for
// "<<invalid sloc>>" and "<<built-in>:1:1, col:3>") and, when the word ends in
// "Decl", the location printed after the range. After an array-filler marker
// it reads the inner line. Never throws: a text it cannot read gives no
// locations. The views point into `line`.
ScannedLocations ScanLocations(std::string_view line);

// The running location of the dump: where the last printed location was.
struct RunningLocation {
  std::string file{PositionBuiltIn};
  int64_t line = 0;
  int64_t column = 0;

  // Moves to `location`: col:C sets the column, line:L:C the line and column,
  // FILE:L:C all three, an invalid location nothing.
  void Advance(const Location& location);
};

// Completes record positions from the locations of every dump line, in dump
// order. Feed it every line tree building receives, including lines that are
// left out of the tree, lines that failed to read and null statements with an
// address, so that the running location sees everything clang printed.
class PositionResolver {
 public:
  // Advances the running location over `locations` and, when `node` is given,
  // sets its Pos (see setPosition rules in the .cpp):
  //   File, Line, Column: the resolved range begin, or the running location
  //     as it stood before the line when the begin is invalid or absent;
  //   LineEnd, ColumnEnd: the resolved range end when the range has two
  //     locations and the end lies in the begin's file, else 0;
  //   StringValue: empty.
  // CXXMemberCallExpr and CXXRecordDecl set their held record's Pos, an
  // ArrayFiller gives the position to its inner record, kinds without Pos and
  // EmptyDecl's Position2 are left alone. A ZolvErrorNode panics with
  // "unknown node type: %+#v".
  void Line(const ScannedLocations& locations, Node* node);

  const RunningLocation& State() const { return state_; }

 private:
  RunningLocation state_;
};

// One dump line for FixPositions: its scanned locations and its record (null
// for a line without one).
struct LocatedLine {
  ScannedLocations locations;
  Node* node = nullptr;
};

// Runs a fresh PositionResolver over `lines` in order.
void FixPositions(std::span<const LocatedLine> lines);

}  // namespace zolv::ast
