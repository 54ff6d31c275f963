/*
 * Maps token numbers to spellings, precedences and classes, and turns compact positions into file,
 * line and column. One table, kTokens, feeds the spelling array, the token list and the keyword
 * buckets, which are each built on first use and then only read. For positions,
 * FileSet::PositionOf finds the owning file by binary search over the bases, and File then
 * searches its line starts. Both searches depend on sorted data, so AddFile and AddLine refuse or
 * ignore values that would break the order.
 */
#include "golang/token/token.h"

#include <algorithm>
#include <array>

#include "base/panic.h"

namespace golang::token {

namespace {

// The text views a string literal, so the views that String returns from this table stay valid for
// the whole run.
struct TokenInfo {
  Token tok;
  std::string_view text;
};

// Number and spelling of every token; a test compares this with Go's table.
constexpr TokenInfo kTokens[] = {
    {ILLEGAL, "ILLEGAL"},
    {EOF_, "EOF"},
    {COMMENT, "COMMENT"},
    {IDENT, "IDENT"},
    {INT, "INT"},
    {FLOAT, "FLOAT"},
    {IMAG, "IMAG"},
    {CHAR, "CHAR"},
    {STRING, "STRING"},
    {ADD, "+"},
    {SUB, "-"},
    {MUL, "*"},
    {QUO, "/"},
    {REM, "%"},
    {AND, "&"},
    {OR, "|"},
    {XOR, "^"},
    {SHL, "<<"},
    {SHR, ">>"},
    {AND_NOT, "&^"},
    {ADD_ASSIGN, "+="},
    {SUB_ASSIGN, "-="},
    {MUL_ASSIGN, "*="},
    {QUO_ASSIGN, "/="},
    {REM_ASSIGN, "%="},
    {AND_ASSIGN, "&="},
    {OR_ASSIGN, "|="},
    {XOR_ASSIGN, "^="},
    {SHL_ASSIGN, "<<="},
    {SHR_ASSIGN, ">>="},
    {AND_NOT_ASSIGN, "&^="},
    {LAND, "&&"},
    {LOR, "||"},
    {ARROW, "<-"},
    {INC, "++"},
    {DEC, "--"},
    {EQL, "=="},
    {LSS, "<"},
    {GTR, ">"},
    {ASSIGN, "="},
    {NOT, "!"},
    {NEQ, "!="},
    {LEQ, "<="},
    {GEQ, ">="},
    {DEFINE, ":="},
    {ELLIPSIS, "..."},
    {LPAREN, "("},
    {LBRACK, "["},
    {LBRACE, "{"},
    {COMMA, ","},
    {PERIOD, "."},
    {RPAREN, ")"},
    {RBRACK, "]"},
    {RBRACE, "}"},
    {SEMICOLON, ";"},
    {COLON, ":"},
    {BREAK, "break"},
    {CASE, "case"},
    {CHAN, "chan"},
    {CONST, "const"},
    {CONTINUE, "continue"},
    {DEFAULT, "default"},
    {DEFER, "defer"},
    {ELSE, "else"},
    {FALLTHROUGH, "fallthrough"},
    {FOR, "for"},
    {FUNC, "func"},
    {GO, "go"},
    {GOTO, "goto"},
    {IF, "if"},
    {IMPORT, "import"},
    {INTERFACE, "interface"},
    {MAP, "map"},
    {PACKAGE, "package"},
    {RANGE, "range"},
    {RETURN, "return"},
    {SELECT, "select"},
    {STRUCT, "struct"},
    {SWITCH, "switch"},
    {TYPE, "type"},
    {VAR, "var"},
    {TILDE, "~"},
};

// Spelling by number; empty where the number is no token.
const std::array<std::string_view, 256>& Spellings() {
  // With 256 slots every value of the uint8_t enum is a valid index, even a number cast to Token
  // that names none.
  static const std::array<std::string_view, 256> table = [] {
    std::array<std::string_view, 256> t{};
    for (const TokenInfo& info : kTokens) t[info.tok] = info.text;
    return t;
  }();
  return table;
}

}  // namespace

// Keeps the row order of kTokens, so rows must stay in numeric order for the result to be in that
// order.
const std::vector<Token>& AllTokens() {
  static const std::vector<Token> all = [] {
    std::vector<Token> v;
    for (const TokenInfo& info : kTokens) v.push_back(info.tok);
    return v;
  }();
  return all;
}

std::string_view String(Token tok) {
  std::string_view s = Spellings()[tok];
  if (!s.empty()) return s;
  // Not a token: Go prints "token(N)". Keep one text per number alive.
  static const std::array<std::string, 256> unnamed = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) t[i] = "token(" + std::to_string(i) + ")";
    return t;
  }();
  return unnamed[tok];
}

// The token alone decides, so SUB, MUL, AND and XOR give their binary precedence even where the
// source uses them as unary operators. NOT, ARROW and TILDE fall to the default.
int Precedence(Token tok) {
  switch (tok) {
    case LOR:
      return 1;
    case LAND:
      return 2;
    case EQL:
    case NEQ:
    case LSS:
    case LEQ:
    case GTR:
    case GEQ:
      return 3;
    case ADD:
    case SUB:
    case OR:
    case XOR:
      return 4;
    case MUL:
    case QUO:
    case REM:
    case SHL:
    case SHR:
    case AND:
    case AND_NOT:
      return 5;
    default:
      return kLowestPrec;
  }
}

// The length check comes first because ident[0] needs a non-empty name, and the letter limits keep
// the bucket index between 1 and 21. For "func" the bucket is 5, where "fallthrough" and "for" are
// compared before it.
Token Lookup(std::string_view ident) {
  // Keywords are 2 to 11 lower-case letters from 'b' to 'v'; a table by
  // first letter keeps the compares few.
  if (ident.size() < 2 || ident.size() > 11 || ident[0] < 'b' || ident[0] > 'v') return IDENT;
  static const std::array<std::vector<Token>, 26> by_letter = [] {
    std::array<std::vector<Token>, 26> t;
    // The keyword numbers must stay contiguous: a gap would have an empty spelling, and its first
    // letter could not be read.
    for (int k = BREAK; k <= VAR; ++k) t[Spellings()[k][0] - 'a'].push_back(static_cast<Token>(k));
    return t;
  }();
  for (Token k : by_letter[ident[0] - 'a']) {
    if (Spellings()[k] == ident) return k;
  }
  return IDENT;
}

// These range tests rely on the order of the enum. TILDE is 88, after the keywords, so IsOperator
// has to name it separately.
bool IsLiteral(Token tok) { return tok >= IDENT && tok <= STRING; }
bool IsOperator(Token tok) { return (tok >= ADD && tok <= COLON) || tok == TILDE; }
bool IsKeyword(Token tok) { return tok >= BREAK && tok <= VAR; }
bool IsKeyword(std::string_view name) { return Lookup(name) != IDENT; }

std::string Position::String() const {
  std::string s = Filename;
  if (IsValid()) {
    if (!s.empty()) s += ':';
    s += std::to_string(Line);
    s += ':';
    s += std::to_string(Column);
  }
  if (s.empty()) s = "-";
  return s;
}

File::File(std::string name, int base, int size) : name_(std::move(name)), base_(base), size_(size) {
  lines_.push_back(0);
}

void File::AddLine(int offset) {
  if (offset > lines_.back() && offset < size_) lines_.push_back(offset);
}

int File::Line(Pos p) const {
  const int offset = p - base_;
  // The last line start not after `offset`.
  auto it = std::upper_bound(lines_.begin(), lines_.end(), offset);
  return static_cast<int>(it - lines_.begin());
}

Position File::PositionOf(Pos p) const {
  Position pos;
  // The upper bound is inclusive because the end of the file is a valid position.
  if (p < base_ || p > base_ + size_) return pos;
  pos.Filename = name_;
  pos.Offset = p - base_;
  pos.Line = Line(p);
  pos.Column = pos.Offset - lines_[pos.Line - 1] + 1;
  return pos;
}

File* FileSet::AddFile(std::string name, int base, int size) {
  if (base < 0) base = base_;
  // A base above base_ is allowed and leaves a gap. The check runs before anything is stored, so a
  // panic leaves the set unchanged.
  if (base < base_ || size < 0) throw base::Panic(std::string("token.FileSet.AddFile: invalid base or size"));
  files_.push_back(std::make_unique<File>(std::move(name), base, size));
  // A file of 10 bytes at base 1 owns 1 to 11, and the next one starts at 12. The extra one also
  // gives an empty file a position, so no two files share a base.
  base_ = base + size + 1;
  // The vector holds pointers, so this address survives later growth of files_.
  return files_.back().get();
}

const File* FileSet::FileOf(Pos p) const {
  if (p == NoPos) return nullptr;
  // Files are kept in increasing base order: the last file whose base is
  // not above p.
  auto it = std::upper_bound(files_.begin(), files_.end(), p,
                             [](Pos v, const std::unique_ptr<File>& f) { return v < f->Base(); });
  // The position lies below the first file's base.
  if (it == files_.begin()) return nullptr;
  const File* f = std::prev(it)->get();
  // A position in a gap between files, or after the last one, still finds a preceding file, so the
  // end has to be checked.
  return p <= f->Base() + f->Size() ? f : nullptr;
}

Position FileSet::PositionOf(Pos p) const {
  const File* f = FileOf(p);
  return f ? f->PositionOf(p) : Position{};
}

}  // namespace golang::token
