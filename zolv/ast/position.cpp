/*
 * Reads the source locations in clang dump lines and turns them into the absolute positions stored
 * in the nodes. NewPositionFromString reads one range text on its own and panics on an unknown
 * form, while ScanLocations picks the range and a declaration's own location out of a whole line
 * and leaves out what it cannot read. As clang prints a location relative to the one printed
 * before it, PositionResolver carries a running location from line to line and fills the omitted
 * parts from it. Lines must therefore reach it in dump order, lines without a node included.
 */
#include "zolv/ast/position.h"

#include <re2/re2.h>

#include <array>

#include "base/panic.h"
#include "base/path.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/records.h"
#include "zolv/util/regex_cache.h"
#include "zolv/util/util.h"

namespace zolv::ast {

namespace {

// Which Position field a numbered group fills.
enum class Slot : uint8_t { None, File, Line, LineEnd, Column, ColumnEnd };

// Entries left out of slots become Slot::None, so a form can ignore its later groups. "col:3,
// a.c:1:2" has four groups but one slot, and just Column is filled. Six entries suffice for the
// longest form, two full FILE:L:C locations.
struct RangeForm {
  const char* pattern;
  std::array<Slot, 6> slots;  // slot of group 1, 2, …
};

// The whole macro is one capturing group and takes a slot; the drive letter sits in a
// non-capturing group and takes none. The drive part lets "C:/a.c:3:5" keep its first colon in the
// file name.
#define ZOLV_FILE "((?:[a-zA-Z]\\:)?[^:]+)"
// Tried in order; the first that matches decides. A range that begins
// relative ("line:…") and ends in another file fills only its begin, like the
// "col:…, FILE:…" form: the end is a location in a different file.
const RangeForm kRangeForms[] = {
    {"^col:(\\d+)$", {Slot::Column}},
    {"^col:(\\d+), col:(\\d+)$", {Slot::Column, Slot::ColumnEnd}},
    {"^line:(\\d+), line:(\\d+)$", {Slot::Line, Slot::LineEnd}},
    {"^col:(\\d+), line:(\\d+)$", {Slot::Column, Slot::Line}},
    {"^line:(\\d+):(\\d+), line:(\\d+):(\\d+)$", {Slot::Line, Slot::Column, Slot::LineEnd, Slot::ColumnEnd}},
    {"^col:(\\d+), line:(\\d+):(\\d+)$", {Slot::Column, Slot::LineEnd, Slot::ColumnEnd}},
    {"^line:(\\d+):(\\d+), col:(\\d+)$", {Slot::Line, Slot::Column, Slot::ColumnEnd}},
    {"^line:(\\d+):(\\d+)$", {Slot::Line, Slot::Column}},
    {"^" ZOLV_FILE ":(\\d+):(\\d+), col:(\\d+)$", {Slot::File, Slot::Line, Slot::Column, Slot::ColumnEnd}},
    {"^" ZOLV_FILE ":(\\d+):(\\d+), line:(\\d+):(\\d+)$",
     {Slot::File, Slot::Line, Slot::Column, Slot::LineEnd, Slot::ColumnEnd}},
    {"^" ZOLV_FILE ":(\\d+):(\\d+)$", {Slot::File, Slot::Line, Slot::Column}},
    {"^col:(\\d+), " ZOLV_FILE ":(\\d+):(\\d+)$", {Slot::Column}},
    {"^line:(\\d+):(\\d+), " ZOLV_FILE ":(\\d+):(\\d+)$", {Slot::Line, Slot::Column}},
    {"^" ZOLV_FILE ":(\\d+):(\\d+), " ZOLV_FILE ":(\\d+):(\\d+)$",
     {Slot::File, Slot::Line, Slot::Column, Slot::None, Slot::LineEnd, Slot::ColumnEnd}},
};
#undef ZOLV_FILE

constexpr size_t kRangeFormCount = std::size(kRangeForms);

const util::Regex& RangeRegex(size_t index) {
  // Compiled once per process; the cache hands every thread the same pattern.
  static const std::array<const util::Regex*, kRangeFormCount> compiled = [] {
    std::array<const util::Regex*, kRangeFormCount> all{};
    for (size_t i = 0; i < kRangeFormCount; ++i) all[i] = &util::GetRegex(kRangeForms[i].pattern);
    return all;
  }();
  return *compiled[index];
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

}  // namespace

Position NewPositionFromString(std::string_view text) {
  Position pos;
  if (text.empty() || text.find("<invalid sloc>") != std::string_view::npos) return pos;
  // A form with a "col:"/"line:" prefix cannot match a text without it; the
  // others may match any text, so only these are skipped.
  const bool col = StartsWith(text, "col:");
  const bool line = StartsWith(text, "line:");
  for (size_t i = 0; i < kRangeFormCount; ++i) {
    std::string_view pattern = kRangeForms[i].pattern;
    if ((pattern.starts_with("^col:") && !col) || (pattern.starts_with("^line:") && !line)) continue;
    const RE2& engine = RangeRegex(i).Engine();
    std::array<re2::StringPiece, 8> groups;
    const int count = engine.NumberOfCapturingGroups() + 1;
    if (!engine.Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), RE2::ANCHOR_BOTH, groups.data(),
                      count)) {
      continue;
    }
    pos.StringValue = std::string(text);
    for (int g = 1; g < count; ++g) {
      std::string_view group(groups[g].data(), groups[g].size());
      switch (kRangeForms[i].slots[g - 1]) {
        case Slot::None: break;
        case Slot::File: pos.File = std::string(group); break;
        case Slot::Line: pos.Line = util::Atoi(group); break;
        case Slot::LineEnd: pos.LineEnd = util::Atoi(group); break;
        case Slot::Column: pos.Column = util::Atoi(group); break;
        case Slot::ColumnEnd: pos.ColumnEnd = util::Atoi(group); break;
      }
    }
    return pos;
  }
  throw base::Panic("unable to understand position '" + std::string(text) + "'");
}

std::string Position::GetSimpleLocation() const {
  auto [absolute, err] = base::Abs(File);
  std::string file = err ? File : absolute;
  return " " + file + ":" + std::to_string(Line) + " ";
}

// ---- Scanning the locations of a dump line ----

namespace {

// Reads decimal digits that make up the whole of `text`; false for an empty
// text, another character or a value beyond 64 bits.
bool ReadNumber(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Tests for overflow before multiplying. With value 922337203685477580 a next digit of 7 gives
    // INT64_MAX and passes; for 8 the bound drops to 922337203685477579 and the number is refused.
    if (value > (INT64_MAX - (c - '0')) / 10) return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

// A file name as the range patterns accept it: an optional drive letter with
// its colon, then one or more characters other than ":".
bool IsFileName(std::string_view name) {
  if (name.size() >= 2 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) &&
      name[1] == ':') {
    name.remove_prefix(2);
  }
  return !name.empty() && name.find(':') == std::string_view::npos;
}

// One location text: "col:C", "line:L:C", "line:L", "FILE:L:C" or
// "<invalid sloc>". A relative form takes precedence over a file named "col"
// or "line", as in the range patterns.
bool ReadLocation(std::string_view text, Location& out) {
  if (text == "<invalid sloc>") {
    out = Location{};
    return true;
  }
  if (text.starts_with("col:")) {
    int64_t column;
    if (ReadNumber(text.substr(4), column)) {
      out = Location{Location::Form::Column, {}, 0, column};
      return true;
    }
  }
  if (text.starts_with("line:")) {
    std::string_view rest = text.substr(5);
    size_t colon = rest.find(':');
    int64_t line, column;
    if (colon == std::string_view::npos) {
      if (ReadNumber(rest, line)) {
        out = Location{Location::Form::LineOnly, {}, line, 0};
        return true;
      }
    } else if (ReadNumber(rest.substr(0, colon), line) && ReadNumber(rest.substr(colon + 1), column)) {
      out = Location{Location::Form::Line, {}, line, column};
      return true;
    }
  }
  // The colons are sought from the right since a drive letter adds one on the left. The test for 0
  // keeps last - 1 from wrapping around.
  size_t last = text.rfind(':');
  if (last == std::string_view::npos || last == 0) return false;
  size_t middle = text.rfind(':', last - 1);
  if (middle == std::string_view::npos) return false;
  int64_t line, column;
  if (!ReadNumber(text.substr(middle + 1, last - middle - 1), line) || !ReadNumber(text.substr(last + 1), column)) {
    return false;
  }
  std::string_view file = text.substr(0, middle);
  if (!IsFileName(file)) return false;
  out = Location{Location::Form::File, file, line, column};
  return true;
}

// The text from an opening "<" to its matching ">", brackets included, or
// npos when it is not closed.
size_t MatchBracket(std::string_view text, size_t open) {
  // Counts nesting so that "<<invalid sloc>, col:3>" closes at its last bracket. The character at
  // open must be "<", which both callers check.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '<') {
      ++depth;
    } else if (text[i] == '>') {
      if (--depth == 0) return i;
    }
  }
  return std::string_view::npos;
}

// Skips "prefix 0x…" ("parent 0x…", "prev 0x…") at `pos`.
void SkipAddressWord(std::string_view text, size_t& pos, std::string_view word) {
  // pos moves past the word, its address and one blank, or stays put when the text has another
  // shape. It may end at text.size(), which the caller must test before indexing.
  if (text.substr(pos).starts_with(word)) {
    size_t end = pos + word.size();
    if (end < text.size() && text[end] == ' ') {
      size_t token_end = text.find(' ', end + 1);
      if (token_end == std::string_view::npos) token_end = text.size();
      if (text.substr(end + 1).starts_with("0x")) pos = token_end + (token_end < text.size() ? 1 : 0);
    }
  }
}

bool IsHexAddress(std::string_view token) {
  if (token.empty()) return false;
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == 'x')) return false;
  }
  return true;
}

// Splits a range body at the ", " that separates two locations.
bool ReadRange(std::string_view body, ScannedLocations& out) {
  Location single;
  if (ReadLocation(body, single)) {
    out.begin = single;
    out.range_has_end = false;
    return true;
  }
  // Later separators are tried too, because a file name may itself contain ", ": "a, b.c:1:2,
  // col:9" fails at the first and splits at the second.
  for (size_t at = body.find(", "); at != std::string_view::npos; at = body.find(", ", at + 1)) {
    Location begin, end;
    // "<invalid sloc>" reads as a location, so "<invalid sloc>, col:3" is accepted here with a
    // default Location as its begin and a Column end.
    if (ReadLocation(body.substr(0, at), begin) && ReadLocation(body.substr(at + 2), end)) {
      out.begin = begin;
      out.end = end;
      out.range_has_end = true;
      return true;
    }
  }
  // A range with an invalid half ("<<invalid sloc>, col:3>") or an unknown
  // form counts as invalid: it moves nothing.
  out.begin = Location{};
  out.range_has_end = false;
  return body.find("<invalid sloc>") != std::string_view::npos;
}

}  // namespace

ScannedLocations ScanLocations(std::string_view line) {
  ScannedLocations out;
  for (std::string_view marker : kArrayFillerMarkers) {
    if (line.starts_with(marker)) {
      std::string_view inner = line.substr(marker.size());
      if (inner.starts_with(":")) inner.remove_prefix(1);
      while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
      if (inner.starts_with(marker)) return out;
      return inner.empty() ? out : ScanLocations(inner);
    }
  }
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return out;
  std::string_view word = line.substr(0, blank);
  size_t pos = blank + 1;
  size_t token_end = line.find(' ', pos);
  if (token_end == std::string_view::npos) token_end = line.size();
  // token_end may be line.size(), which puts pos one past the end; the check below has to come
  // before further use of pos.
  if (IsHexAddress(line.substr(pos, token_end - pos))) pos = token_end + 1;
  if (pos >= line.size()) return out;
  SkipAddressWord(line, pos, "parent");
  SkipAddressWord(line, pos, "prev");
  if (pos >= line.size() || line[pos] != '<') return out;
  size_t close = MatchBracket(line, pos);
  if (close == std::string_view::npos) return out;
  std::string_view body = line.substr(pos + 1, close - pos - 1);
  ScannedLocations range;
  // ReadRange may write to its result even when it returns false, so it fills a separate object
  // and out stays empty on failure.
  if (!ReadRange(body, range)) return out;
  out = range;
  out.has_range = true;
  out.range = body;
  // The second location is sought for words ending in Decl alone, since other lines continue with
  // things such as a quoted type.
  if (word.ends_with("Decl") && close + 1 < line.size() && line[close + 1] == ' ') {
    size_t start = close + 2;
    size_t end = start;
    // A bracketed location can hold a blank, as "<invalid sloc>" does, so the search for the
    // token's end starts after the closing bracket.
    if (start < line.size() && line[start] == '<') {
      end = MatchBracket(line, start);
      if (end == std::string_view::npos) return out;
      ++end;
    }
    end = line.find(' ', end);
    if (end == std::string_view::npos) end = line.size();
    Location decl;
    if (ReadLocation(line.substr(start, end - start), decl)) {
      out.has_decl_location = true;
      out.decl_location = decl;
    }
  }
  return out;
}

// ---- The running location ----

void RunningLocation::Advance(const Location& location) {
  // Each form overwrites just the parts it prints. From a.c:3:5, "col:9" gives a.c:3:9 and
  // "line:4:1" gives a.c:4:1.
  switch (location.form) {
    case Location::Form::Invalid: break;
    case Location::Form::Column: column = location.column; break;
    case Location::Form::LineOnly: line = location.line; break;
    case Location::Form::Line:
      line = location.line;
      column = location.column;
      break;
    case Location::Form::File:
      file.assign(location.file);
      line = location.line;
      column = location.column;
      break;
  }
}

namespace {

// Compiles to nothing for a record without a Pos member, such as PointerType, so the generated
// switch can treat the records alike.
template <class T>
void SetOwnPosition(Node* node, Position&& pos) {
  if constexpr (requires(T& record) { record.Pos; }) static_cast<T*>(node)->Pos = std::move(pos);
}

void SetPosition(Node* node, Position&& pos) {
  switch (node->kind()) {
    case Kind::ZolvErrorNode:
      throw base::Panic(golang::fmt::Sprintf("unknown node type: %+#v", static_cast<const Node*>(node)));
    case Kind::CXXMemberCallExpr:
      base::Deref(static_cast<CXXMemberCallExpr*>(node)->CallExpr).Pos = std::move(pos);
      return;
    case Kind::CXXRecordDecl:
      base::Deref(static_cast<CXXRecordDecl*>(node)->RecordDecl).Pos = std::move(pos);
      return;
    case Kind::ArrayFiller:
      for (Node* inner : static_cast<ArrayFiller*>(node)->ChildNodes) {
        // Each entry gets its own copy, because pos is still needed for the entries after it.
        if (inner != nullptr) SetPosition(inner, Position(pos));
      }
      return;
    default: break;
  }
  switch (node->kind()) {
#define ZOLV_F(name, kind)
#define ZOLV_AST_SPECIAL(Name, ...)
#define ZOLV_AST_RECORD(Name, ...) \
  case Kind::Name:                 \
    SetOwnPosition<Name>(node, std::move(pos)); \
    return;
#include "zolv/ast/records.def"
#undef ZOLV_AST_RECORD
#undef ZOLV_AST_SPECIAL
#undef ZOLV_F
    default: return;
  }
}

}  // namespace

void PositionResolver::Line(const ScannedLocations& locations, Node* node) {
  if (node == nullptr) {
    // Only the running location moves.
    if (locations.has_range) {
      state_.Advance(locations.begin);
      if (locations.range_has_end) state_.Advance(locations.end);
    }
    if (locations.has_decl_location) state_.Advance(locations.decl_location);
    return;
  }
  Position pos;
  const bool own_begin = locations.has_range && locations.begin.form != Location::Form::Invalid;
  // Without a begin of its own the node takes the running location as the previous line left it,
  // before this line moves it.
  if (!own_begin) {
    pos.File = state_.file;
    pos.Line = state_.line;
    pos.Column = state_.column;
  }
  if (locations.has_range) {
    state_.Advance(locations.begin);
    if (own_begin) {
      pos.File = state_.file;
      pos.Line = state_.line;
      pos.Column = state_.column;
    }
    if (locations.range_has_end) {
      // Compared before Advance, which would overwrite state_.file with the file of the end and
      // hide the difference.
      const bool other_file =
          locations.end.form == Location::Form::File && locations.end.file != std::string_view(state_.file);
      state_.Advance(locations.end);
      // An end in another file still moves the running location but leaves LineEnd and ColumnEnd
      // unset, as they would not belong to pos.File.
      if (locations.end.form != Location::Form::Invalid && !other_file) {
        pos.LineEnd = state_.line;
        pos.ColumnEnd = state_.column;
      }
    }
  }
  // The declaration's location is printed after the range, so the next line is relative to it.
  // From a.c:3:5, "<line:4:1, col:9> col:5" gives the node 4:1 to 4:9 and leaves the running
  // location at 4:5.
  if (locations.has_decl_location) state_.Advance(locations.decl_location);
  SetPosition(node, std::move(pos));
}

// One fresh resolver serves the whole list, so the list must begin where the dump begins.
void FixPositions(std::span<const LocatedLine> lines) {
  PositionResolver resolver;
  for (const LocatedLine& line : lines) resolver.Line(line.locations, line.node);
}

}  // namespace zolv::ast
