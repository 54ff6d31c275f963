#include "golang/printer/printer.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/text.h"
#include "base/utf8.h"
#include "golang/printer/tabwriter.h"
#include "golang/strconv/strconv.h"
#include "golang/unicode/unicode.h"

namespace golang::printer {

namespace {

using ast::Kind;
using token::Token;

constexpr int kInfinity = 1 << 30;
// At most this many line breaks in a row, that is one empty line.
constexpr int kMaxNewlines = 2;

int LimitNewlines(int n) { return n > kMaxNewlines ? kMaxNewlines : n; }

// A tree that cannot be printed; caught by Print.
struct CannotPrint {
  std::string text;
};


[[noreturn]] void Fail(const ast::Node* node, std::string_view what) {
  std::string text = "cannot print ";
  text += ast::internal::PointerTypeName(node->kind);
  text += ": ";
  text += what;
  throw CannotPrint{std::move(text)};
}

[[noreturn, gnu::noinline, gnu::cold]] void FailChild(const ast::Node* parent, const ast::Node* child,
                                                     std::string_view field) {
  Fail(parent, std::string(field) + (child == nullptr ? " is missing" : " is the empty call (a nil *ast.CallExpr)"));
}

// A child that must be present: null and the empty call cannot be printed.
template <class T>
T* Need(const ast::Node* parent, T* child, std::string_view field) {
  if (ast::IsNil(child)) FailChild(parent, child, field);
  return child;
}

// Nesting of expressions and statements being printed on this thread,
// sub-printers included. Deeper trees are refused rather than exhausting
// the stack; chains of binary operators on the left do not count (they are
// printed in a loop), and parsed trees are never nested this deep.
constexpr int kMaxNesting = 2500;
thread_local int nesting = 0;

class Nested {
 public:
  // A statement weighs more: its frames are larger.
  explicit Nested(const ast::Node* node, int weight = 1) : weight_(weight) {
    nesting += weight;
    if (nesting > kMaxNesting) {
      nesting -= weight;
      Fail(node, "nested too deeply");
    }
  }
  ~Nested() { nesting -= weight_; }
  Nested(const Nested&) = delete;
  Nested& operator=(const Nested&) = delete;

 private:
  int weight_;
};

// The text without trailing white space (Unicode white space, decoded as
// UTF-8; an invalid byte is no space).
std::string_view TrimRight(std::string_view s) {
  while (!s.empty()) {
    const unsigned char last = static_cast<unsigned char>(s.back());
    if (last < 0x80) {
      if (!base::IsSpace(last)) break;
      s.remove_suffix(1);
      continue;
    }
    size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    const base::DecodedRune r = base::DecodeRune(s.substr(start));
    if (start + static_cast<size_t>(r.size) != s.size() || r.rune == base::kRuneError || !base::IsSpace(r.rune)) {
      break;
    }
    s.remove_suffix(s.size() - start);
  }
  return s;
}

// ---- Text helpers ----------------------------------------------------------

bool IsBlankText(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

// The longest common prefix of white space and '*'.
std::string_view CommonPrefix(std::string_view a, std::string_view b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i] && (static_cast<unsigned char>(a[i]) <= ' ' || a[i] == '*')) {
    ++i;
  }
  return a.substr(0, i);
}

// Removes the indentation the later lines of a block comment share, so that
// the comment can be re-indented. Handles comments whose text lines are
// indented alike, a column of stars on the left, and a closing "*/" alone on
// the last line.
void StripCommonPrefix(std::vector<std::string>& lines) {
  if (lines.size() <= 1) return;
  std::string prefix;
  bool prefix_set = false;
  if (lines.size() > 2) {
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      if (IsBlankText(lines[i])) {
        lines[i].clear();
      } else {
        if (!prefix_set) {
          prefix = lines[i];
          prefix_set = true;
        }
        prefix = std::string(CommonPrefix(prefix, lines[i]));
      }
    }
  }
  if (!prefix_set) {
    const std::string& last = lines.back();
    prefix = std::string(CommonPrefix(last, last));
  }

  bool line_of_stars = false;
  if (size_t star = prefix.find('*'); star != std::string::npos) {
    prefix.resize(star);
    if (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    line_of_stars = true;
  } else {
    const std::string& first = lines.front();
    if (IsBlankText(std::string_view(first).substr(std::min<size_t>(2, first.size())))) {
      // No text after the opening "/*": keep up to three blanks or a tab of
      // indentation relative to the "/*".
      size_t i = prefix.size();
      for (int n = 0; n < 3 && i > 0 && prefix[i - 1] == ' '; ++n) --i;
      if (i == prefix.size() && i > 0 && prefix[i - 1] == '\t') --i;
      prefix.resize(i);
    } else {
      // Text on the first line: the white space between "/*" and the text,
      // with "/*" taken as two blanks unless a tab follows it.
      size_t n = 2;
      while (n < first.size() && static_cast<unsigned char>(first[n]) <= ' ') ++n;
      std::string suffix;
      if (n > 2 && first[2] == '\t') {
        suffix = first.substr(2, n - 2);
      } else {
        suffix = "  " + first.substr(2, n > 2 ? n - 2 : 0);
        suffix.resize(n);
      }
      if (prefix.size() >= suffix.size() && prefix.compare(prefix.size() - suffix.size(), suffix.size(), suffix) == 0) {
        prefix.resize(prefix.size() - suffix.size());
      }
    }
  }

  std::string& last = lines.back();
  const size_t closing_at = last.find("*/");
  const std::string_view before =
      std::string_view(last).substr(0, closing_at == std::string::npos ? last.size() : closing_at);
  if (IsBlankText(before)) {
    last = prefix + (line_of_stars ? " */" : "*/");
  } else {
    prefix = std::string(CommonPrefix(prefix, last));
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) lines[i].erase(0, prefix.size());
  }
}

// Number literals with lower-case prefix and exponent letters.
std::string NormalizedNumber(const ast::BasicLit* lit) {
  const std::string& x = lit->Value;
  if ((lit->Kind != token::INT && lit->Kind != token::FLOAT && lit->Kind != token::IMAG) || x.size() < 2) return x;
  const std::string_view head = std::string_view(x).substr(0, 2);
  std::string v = x;
  auto lower_last = [&v](char upper, char lower) {
    if (size_t i = v.rfind(upper); i != std::string::npos) v[i] = lower;
  };
  if (head == "0X") {
    v[1] = 'x';
    lower_last('P', 'p');
  } else if (head == "0x") {
    lower_last('P', 'p');
  } else if (head == "0O") {
    v[1] = 'o';
  } else if (head == "0B") {
    v[1] = 'b';
  } else if (head != "0o" && head != "0b") {
    if (size_t i = v.rfind('E'); i != std::string::npos) {
      v[i] = 'e';
    } else if (v.back() == 'i' && v.find_first_of(".e") == std::string::npos) {
      // An integer imaginary literal loses its leading zeros.
      const size_t keep = v.find_first_not_of("0_");
      v.erase(0, keep);
      if (v == "i") v = "0i";
    }
  }
  return v;
}

// The import path as a double-quoted literal, when it is a valid path
// written otherwise (as a raw string, or with escapes); else unchanged.
std::string SanitizedImportPath(const ast::BasicLit* lit) {
  if (lit->Kind != token::STRING) return lit->Value;
  auto [path, err] = strconv::Unquote(lit->Value);
  if (err || path.empty()) return lit->Value;
  // Graphic characters other than spaces, and none of these.
  static constexpr std::string_view kIllegal = "!\"#$%&'()*,:;<=>?[\\]^{|}`";
  for (size_t i = 0; i < path.size();) {
    const base::DecodedRune r = base::DecodeRune(std::string_view(path).substr(i));
    i += static_cast<size_t>(r.size);
    if (r.rune == base::kRuneError || !unicode::IsPrint(r.rune) || base::IsSpace(r.rune) ||
        (r.rune < 0x80 && kIllegal.find(static_cast<char>(r.rune)) != std::string_view::npos)) {
      return lit->Value;
    }
  }
  return strconv::Quote(path);
}

// ---- Tree helpers ----------------------------------------------------------

bool IsTypeName(const ast::Expr* x) {
  for (;;) {
    if (ast::Is<ast::Ident>(x)) return true;
    const auto* sel = ast::As<ast::SelectorExpr>(x);
    if (sel == nullptr) return false;
    x = sel->X;
  }
}

// Parentheses that may go: not those around a composite literal whose type
// is a name, which would read as a block in a control clause.
const ast::Expr* StripParens(const ast::Expr* x) {
  const auto* px = ast::As<ast::ParenExpr>(x);
  if (px == nullptr || px->X == nullptr) return x;
  bool strip = true;
  ast::Inspect(const_cast<ast::Expr*>(px->X), [&strip](ast::Node* node) {
    if (node == nullptr) return false;
    if (node->kind == Kind::ParenExpr) return false;
    if (const auto* lit = ast::As<ast::CompositeLit>(node)) {
      if (IsTypeName(lit->Type)) strip = false;
      return false;
    }
    return true;
  });
  return strip ? StripParens(px->X) : x;
}

const ast::Expr* StripParensAlways(const ast::Expr* x) {
  while (const auto* px = ast::As<ast::ParenExpr>(x)) {
    if (px->X == nullptr) return x;
    x = px->X;
  }
  return x;
}

bool IsTypeElem(const ast::Expr* x) {
  if (x == nullptr) return false;
  switch (x->kind) {
    case Kind::ArrayType:
    case Kind::StructType:
    case Kind::FuncType:
    case Kind::InterfaceType:
    case Kind::MapType:
    case Kind::ChanType:
      return true;
    case Kind::UnaryExpr:
      return static_cast<const ast::UnaryExpr*>(x)->Op == token::TILDE;
    case Kind::BinaryExpr: {
      const auto* b = static_cast<const ast::BinaryExpr*>(x);
      return IsTypeElem(b->X) || IsTypeElem(b->Y);
    }
    case Kind::ParenExpr:
      return IsTypeElem(static_cast<const ast::ParenExpr*>(x)->X);
    default:
      return false;
  }
}

// Whether "name x" would read as an expression (name*T, name*T|U), so that a
// type parameter list [P *T] needs a trailing comma.
bool CombinesWithName(const ast::Expr* x) {
  x = StripParensAlways(x);
  if (const auto* star = ast::As<ast::StarExpr>(x)) return !IsTypeElem(star->X);
  if (const auto* bin = ast::As<ast::BinaryExpr>(x)) return CombinesWithName(bin->X) && !IsTypeElem(bin->Y);
  return false;
}

int NumFields(const ast::FieldList* fields) {
  if (fields == nullptr) return 0;
  int n = 0;
  for (const ast::Field* f : fields->List) {
    const size_t names = f == nullptr ? 0 : f->Names.size();
    n += names == 0 ? 1 : static_cast<int>(names);
  }
  return n;
}

int ReduceDepth(int depth) { return depth - 1 < 1 ? 1 : depth - 1; }

// 1 when `x` is no binary expression of precedence `prec`, else 0.
int DiffPrec(const ast::Expr* x, int prec) {
  const auto* b = ast::As<ast::BinaryExpr>(x);
  return b == nullptr || token::Precedence(b->Op) != prec ? 1 : 0;
}

struct BinaryShape {
  bool has4 = false;  // + - | ^
  bool has5 = false;  // * / % << >> & &^
  int max_problem = 0;
};

// The operator levels of a binary expression outside parentheses (those
// the printer adds included), and whether an operator would glue to a
// unary operand: "/*", "&&", "&^" need 5, "++" and "--" need 4.
BinaryShape WalkBinary(const ast::BinaryExpr* e);

void Merge(BinaryShape& s, const BinaryShape& inner) {
  s.has4 = s.has4 || inner.has4;
  s.has5 = s.has5 || inner.has5;
  if (s.max_problem < inner.max_problem) s.max_problem = inner.max_problem;
}

// The shape of `e` without its left operand.
BinaryShape OwnShape(const ast::BinaryExpr* e) {
  BinaryShape s;
  const int prec = token::Precedence(e->Op);
  if (prec == 4) s.has4 = true;
  if (prec == 5) s.has5 = true;
  if (const auto* r = ast::As<ast::BinaryExpr>(e->Y)) {
    if (token::Precedence(r->Op) > prec) Merge(s, WalkBinary(r));
  } else if (ast::Is<ast::StarExpr>(e->Y)) {
    if (e->Op == token::QUO) s.max_problem = 5;
  } else if (const auto* u = ast::As<ast::UnaryExpr>(e->Y)) {
    const std::string_view op = token::String(e->Op);
    const std::string_view uop = token::String(u->Op);
    if (op.size() == 1 && uop.size() == 1) {
      const char a = op[0], b = uop[0];
      if ((a == '/' && b == '*') || (a == '&' && (b == '&' || b == '^'))) {
        s.max_problem = 5;
      } else if ((a == '+' && b == '+') || (a == '-' && b == '-')) {
        if (s.max_problem < 4) s.max_problem = 4;
      }
    }
  }
  return s;
}

// The left operand that belongs to the same shape: a binary expression not
// of lower precedence (no parentheses go around it).
const ast::BinaryExpr* ShapeContinues(const ast::BinaryExpr* e) {
  const auto* l = ast::As<ast::BinaryExpr>(e->X);
  return l != nullptr && token::Precedence(l->Op) >= token::Precedence(e->Op) ? l : nullptr;
}

BinaryShape WalkBinary(const ast::BinaryExpr* e) {
  BinaryShape s;
  // Along the left operands in a loop: long chains such as a + b + ... + z
  // are left-deep.
  for (; e != nullptr; e = ShapeContinues(e)) Merge(s, OwnShape(e));
  return s;
}

// The precedence from which operators are written without blanks around
// them. At depth 1 both arithmetic levels get blanks unless they are mixed;
// deeper, arithmetic never does.
int CutoffOf(const BinaryShape& s, int depth) {
  if (s.max_problem > 0) return s.max_problem + 1;
  if (s.has4 && s.has5) return depth == 1 ? 5 : 4;
  return depth == 1 ? 6 : 4;
}

const ast::CommentGroup* DocOf(const ast::Decl* d) {
  if (const auto* g = ast::As<ast::GenDecl>(d)) return g->Doc;
  if (const auto* f = ast::As<ast::FuncDecl>(d)) return f->Doc;
  return nullptr;
}

Token DeclToken(const ast::Decl* d) {
  if (const auto* g = ast::As<ast::GenDecl>(d)) return g->Tok;
  if (ast::Is<ast::FuncDecl>(d)) return token::FUNC;
  return token::ILLEGAL;
}

// Which entries of a const or var group keep a type column of their own: a
// run of entries with values keeps it when any of them has a type.
std::vector<bool> KeepTypeColumn(const ast::GenDecl* d) {
  std::vector<bool> keep(d->Specs.size());
  int run_start = -1;
  bool keep_type = false;
  auto close_run = [&](int end) {
    if (keep_type) {
      for (int i = run_start; i < end; ++i) keep[static_cast<size_t>(i)] = true;
    }
    run_start = -1;
  };
  for (size_t i = 0; i < d->Specs.size(); ++i) {
    const auto* s = ast::As<ast::ValueSpec>(d->Specs[i]);
    if (s == nullptr) {
      Fail(d, "Specs[" + std::to_string(i) + "] is not a *ast.ValueSpec");
    }
    if (!s->Values.empty()) {
      if (run_start < 0) {
        run_start = static_cast<int>(i);
        keep_type = false;
      }
    } else if (run_start >= 0) {
      close_run(static_cast<int>(i));
    }
    if (s->Type != nullptr) keep_type = true;
  }
  if (run_start >= 0) close_run(static_cast<int>(d->Specs.size()));
  return keep;
}

// ---- The printer -----------------------------------------------------------

// Layout directives kept in the pending white space until the next token.
enum : char {
  kIgnore = 0,
  kBlank = ' ',
  kVtab = '\v',
  kNewline = '\n',
  kFormfeed = '\f',
  kIndent = '>',
  kUnindent = '<',
};

// Printing modes toggled around parts of the output.
enum : unsigned {
  kNoExtraBlank = 1,      // no blank after a block comment
  kNoExtraLinebreak = 2,  // no line break after a block comment
};

// A resolved position: of the source, or the printer's estimate of where
// the next item stands. Line 0 means none.
struct Where {
  const std::string* file = nullptr;
  int offset = 0;
  int line = 0;
  int column = 0;
  bool Valid() const { return line > 0; }
};

bool SameFile(const std::string* a, const std::string* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  return *a == *b;
}

using SizeCache = std::unordered_map<const ast::Node*, int>;

// Removes trailing blanks and tabs of every line and the escape bytes, and
// turns form feeds into line feeds and vertical tabs into tabs, except inside
// escaped text.
std::string Trim(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  size_t space_begin = 0, space_end = 0;  // the pending blanks and tabs
  bool space_has_vtab = false;
  auto write_space = [&] {
    size_t at = out.size();
    out.append(in.substr(space_begin, space_end - space_begin));
    if (space_has_vtab) {
      for (; at < out.size(); ++at) {
        if (out[at] == '\v') out[at] = '\t';
      }
    }
  };
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    // White space: kept only when text follows on the line.
    space_begin = i;
    space_has_vtab = false;
    while (i < n && (in[i] == ' ' || in[i] == '\t' || in[i] == '\v')) {
      if (in[i] == '\v') space_has_vtab = true;
      ++i;
    }
    space_end = i;
    if (i == n) break;
    const char c = in[i];
    if (c == '\n' || c == '\f') {
      out += '\n';
      ++i;
      continue;
    }
    write_space();
    if (c == kEscape) {
      // Escaped text passes unchanged.
      const size_t close = in.find(kEscape, i + 1);
      const size_t end = close == std::string_view::npos ? n : close;
      out.append(in.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? n : close + 1;
      continue;
    }
    // Text up to the next white space, line break or escape.
    const size_t start = i;
    while (i < n) {
      const char t = in[i];
      if (t == ' ' || t == '\t' || t == '\v' || t == '\n' || t == '\f' || t == kEscape) break;
      ++i;
    }
    out.append(in.substr(start, i - start));
  }
  return out;
}

class Printer {
 public:
  Printer(const Config& config, const token::FileSet* fset, SizeCache* sizes)
      : config_(config), fset_(fset), sizes_(sizes) {
    pos_ = {nullptr, 0, 1, 1};
    out_pos_ = pos_;
  }

  // Prints the node into the raw output (layout directives, escapes).
  void PrintNode(const ast::Node* node);
  // Writes what is still pending and gives the finished text.
  std::string Finish();

 private:
  // -- positions
  Where PosFor(token::Pos p) const;
  int LineFor(token::Pos p) const { return p == token::NoPos ? 0 : PosFor(p).line; }

  // -- the item stream (not inlined: the recursive printing functions
  // keep small frames, so that deep trees fit the stack)
  void NotePrevOpen();
  [[gnu::noinline]] void Ws(char w);
  void At(token::Pos p) {
    if (p != token::NoPos) SetPos(p);
  }
  [[gnu::noinline]] void SetPos(token::Pos p) { pos_ = PosFor(p); }
  void Toggle(unsigned mode) { mode_ ^= mode; }
  [[gnu::noinline]] void Tok(Token tok);
  [[gnu::noinline]] void Name(const ast::Ident* x);
  [[gnu::noinline]] void Literal(std::string_view text, Token kind);
  [[gnu::noinline]] void BadText(std::string_view text);
  [[gnu::noinline]] void Item(std::string_view data, bool is_lit, bool implied_semi);

  // -- output
  void WriteIndent();
  void WriteByte(char ch, int n);
  void WriteString(Where pos, std::string_view s, bool is_lit);
  void WriteWhitespace(size_t n);
  std::pair<bool, bool> Flush(const Where& next, Token tok);
  bool ContainsLinebreak() const;

  // -- comments
  bool CommentBefore(const Where& next) const {
    return comment_offset_ < next.offset && (!implied_semi_ || !comment_newline_);
  }
  void NextComment();
  void SetComment(const ast::CommentGroup* g);
  // A node comment of the printer's own making.
  void SetLineComment(std::string text);
  bool CommentsHaveNewline(const std::vector<ast::Comment*>& list) const;
  std::pair<bool, bool> IntersperseComments(const Where& next, Token tok);
  void WriteCommentPrefix(const Where& pos, const Where& next, const ast::Comment* prev, Token tok);
  void WriteComment(const ast::Comment* c);
  std::pair<bool, bool> WriteCommentSuffix(bool needs_linebreak);

  // -- layout helpers
  int Linebreak(int line, int min, char ws, bool new_section);
  void RecordLine(int* line) { line_ptr_ = line; }
  int LinesFrom(int line) const { return out_pos_.line - line; }
  int NodeSize(const ast::Node* n, int max_size);
  int BodySize(const ast::BlockStmt* b, int max_size);
  int CommentSizeBefore(const Where& next);
  int NumLines(const ast::Node* n) const;
  int DistanceFrom(token::Pos start, int start_column) const;
  bool IndentList(const std::vector<ast::Expr*>& list) const;

  // -- nodes (not inlined: small frames for deep trees)
  [[gnu::noinline]] void IdentList(const ast::Node* parent, const std::vector<ast::Ident*>& list, bool indent);
  // `field` names the list in errors.
  [[gnu::noinline]] void ExprList(const ast::Node* parent, std::string_view field, token::Pos prev0,
                const std::vector<ast::Expr*>& list, int depth, unsigned mode, token::Pos next0, bool incomplete);
  [[gnu::noinline]] void Parameters(const ast::FieldList* fields, int mode);
  [[gnu::noinline]] void Signature(const ast::FuncType* sig);
  [[gnu::noinline]] void FieldList(const ast::Node* parent, const ast::FieldList* fields, bool is_struct, bool incomplete);
  [[gnu::noinline]] void Binary(const ast::BinaryExpr* x, int prec1, int depth);
  [[gnu::noinline]] void ExprAt(const ast::Expr* x, int prec1, int depth);
  void ExprDepth(const ast::Expr* x, int depth) { ExprAt(x, token::kLowestPrec, depth); }
  void PlainExpr(const ast::Expr* x) { ExprAt(x, token::kLowestPrec, 1); }
  [[gnu::noinline]] void BasicLit(const ast::BasicLit* x);
  [[gnu::noinline]] void FuncLit(const ast::FuncLit* x);
  [[gnu::noinline]] void SliceExpr(const ast::SliceExpr* x, int depth);
  [[gnu::noinline]] void CallExpr(const ast::CallExpr* x, int depth);
  [[gnu::noinline]] void CompositeLit(const ast::CompositeLit* x, int depth);
  [[gnu::noinline]] bool PossibleSelector(const ast::Expr* x, int prec1, int depth);
  [[gnu::noinline]] bool Selector(const ast::SelectorExpr* x, int depth, bool is_method);
  [[gnu::noinline]] void StmtList(const std::vector<ast::Stmt*>& list, int nindent, bool next_is_rbrace);
  [[gnu::noinline]] void Block(const ast::BlockStmt* b, int nindent);
  [[gnu::noinline]] void ControlClause(bool is_for, const ast::Stmt* init, const ast::Expr* expr, const ast::Stmt* post);
  [[gnu::noinline]] void Stmt(const ast::Stmt* s, bool next_is_rbrace);
  [[gnu::noinline]] void ValueSpec(const ast::ValueSpec* s, bool keep_type);
  [[gnu::noinline]] void Spec(const ast::Spec* spec, size_t n, bool do_indent);
  [[gnu::noinline]] void GenDecl(const ast::GenDecl* d);
  [[gnu::noinline]] void FuncBody(int header_size, char sep, const ast::BlockStmt* b);
  [[gnu::noinline]] void FuncDecl(const ast::FuncDecl* d);
  [[gnu::noinline]] void Decl(const ast::Decl* d);
  [[gnu::noinline]] void DeclList(const std::vector<ast::Decl*>& list);
  [[gnu::noinline]] void File(const ast::File* f);

  const Config config_;
  const token::FileSet* fset_;
  SizeCache* sizes_;

  std::string raw_;  // the output so far, with layout characters and escapes
  int indent_ = 0;
  int level_ = 0;  // composite literal nesting
  unsigned mode_ = 0;
  bool implied_semi_ = false;
  Token last_tok_ = token::ILLEGAL;
  Token prev_open_ = token::ILLEGAL;
  bool end_alignment_ = false;
  std::vector<char> ws_;  // pending white space and directives
  Where pos_;             // where the next item stands in the source
  Where out_pos_;         // where the output is
  Where last_;            // where the last item written ended
  int* line_ptr_ = nullptr;
  // The chains of binary expressions being printed (see Binary).
  struct ChainLevel {
    const ast::BinaryExpr* x;
    int cutoff;
    int depth;
  };
  std::vector<ChainLevel> chain_;
  ast::Arena own_comments_;  // made by SetLineComment

  // Comments waiting for their place: the File's list, or the one node
  // comment group set last.
  std::vector<const ast::CommentGroup*> comments_;
  bool use_node_comments_ = true;
  size_t cindex_ = 0;
  const ast::CommentGroup* comment_ = nullptr;
  int comment_offset_ = kInfinity;
  bool comment_newline_ = false;
};

Where Printer::PosFor(token::Pos p) const {
  Where w;
  if (p == token::NoPos || fset_ == nullptr) return w;
  const token::File* f = fset_->FileOf(p);
  if (f == nullptr) return w;
  const token::Position pos = f->PositionOf(p);
  if (!pos.IsValid()) return w;
  w.file = &f->Name();
  w.offset = pos.Offset;
  w.line = pos.Line;
  w.column = pos.Column;
  return w;
}

// ---- Item stream -------------------------------------------------------------

void Printer::NotePrevOpen() {
  if (last_tok_ == token::ILLEGAL) return;
  prev_open_ = last_tok_ == token::LPAREN || last_tok_ == token::LBRACK ? last_tok_ : token::ILLEGAL;
}

void Printer::Ws(char w) {
  NotePrevOpen();
  if (w == kIgnore) return;
  if (ws_.size() == 16) WriteWhitespace(ws_.size());
  ws_.push_back(w);
  if (w == kNewline || w == kFormfeed) implied_semi_ = false;
  last_tok_ = token::ILLEGAL;
}

// Whether a blank must separate two tokens that would otherwise read as
// one: "1." "++" "--" "/*" "<-" "<<" "&&" "&^".
bool MayCombine(Token prev, char next) {
  switch (prev) {
    case token::INT:
      return next == '.';
    case token::ADD:
      return next == '+';
    case token::SUB:
      return next == '-';
    case token::QUO:
      return next == '*';
    case token::LSS:
      return next == '-' || next == '<';
    case token::AND:
      return next == '&' || next == '^';
    default:
      return false;
  }
}

void Printer::Tok(Token tok) {
  NotePrevOpen();
  const std::string_view s = token::String(tok);
  if (MayCombine(last_tok_, s.front())) ws_.assign(1, kBlank);
  bool implied = false;
  switch (tok) {
    case token::BREAK:
    case token::CONTINUE:
    case token::FALLTHROUGH:
    case token::RETURN:
    case token::INC:
    case token::DEC:
    case token::RPAREN:
    case token::RBRACK:
    case token::RBRACE:
      implied = true;
      break;
    default:
      break;
  }
  last_tok_ = tok;
  Item(s, false, implied);
}

void Printer::Name(const ast::Ident* x) {
  NotePrevOpen();
  last_tok_ = token::IDENT;
  Item(x->Name, false, true);
}

void Printer::Literal(std::string_view text, Token kind) {
  NotePrevOpen();
  last_tok_ = kind;
  Item(text, true, true);
}

void Printer::BadText(std::string_view text) {
  NotePrevOpen();
  last_tok_ = token::STRING;
  Item(text, true, true);
}

void Printer::Item(std::string_view data, bool is_lit, bool implied_semi) {
  const Where next = pos_;
  auto [wrote_newline, dropped_ff] = Flush(next, last_tok_);
  // Keep the source's empty lines where they imply no semicolon.
  if (!implied_semi_) {
    int n = LimitNewlines(next.line - pos_.line);
    if (wrote_newline && n == kMaxNewlines) n = kMaxNewlines - 1;
    if (n > 0) {
      WriteByte(dropped_ff ? '\f' : '\n', n);
      implied_semi = false;
    }
  }
  if (line_ptr_ != nullptr) {
    *line_ptr_ = out_pos_.line;
    line_ptr_ = nullptr;
  }
  WriteString(next, data, is_lit);
  implied_semi_ = implied_semi;
}

// ---- Output ------------------------------------------------------------------

void Printer::WriteIndent() {
  const int n = config_.indent + indent_;
  raw_.append(static_cast<size_t>(n), '\t');
  pos_.offset += n;
  pos_.column += n;
  out_pos_.column += n;
}

void Printer::WriteByte(char ch, int n) {
  if (end_alignment_) {
    // After text with line breaks, alignment ends: tabs become blanks and
    // the next line break a form feed.
    if (ch == '\t' || ch == '\v') {
      ch = ' ';
    } else if (ch == '\n' || ch == '\f') {
      ch = '\f';
      end_alignment_ = false;
    }
  }
  if (out_pos_.column == 1) WriteIndent();
  raw_.append(static_cast<size_t>(n), ch);
  pos_.offset += n;
  if (ch == '\n' || ch == '\f') {
    pos_.line += n;
    out_pos_.line += n;
    pos_.column = 1;
    out_pos_.column = 1;
    return;
  }
  pos_.column += n;
  out_pos_.column += n;
}

void Printer::WriteString(Where pos, std::string_view s, bool is_lit) {
  if (out_pos_.column == 1) WriteIndent();
  if (pos.Valid()) pos_ = pos;
  if (is_lit) raw_ += kEscape;
  raw_.append(s);
  int lines = 0;
  size_t last_break = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Text with line breaks (raw strings, comments, comment statements)
    // ends the alignment at the next line break.
    if (static_cast<unsigned char>(s[i]) <= '\f' && (s[i] == '\n' || s[i] == '\f')) {
      ++lines;
      last_break = i;
      end_alignment_ = true;
    }
  }
  pos_.offset += static_cast<int>(s.size());
  if (lines > 0) {
    pos_.line += lines;
    out_pos_.line += lines;
    const int column = static_cast<int>(s.size() - last_break);
    pos_.column = column;
    out_pos_.column = column;
  } else {
    pos_.column += static_cast<int>(s.size());
    out_pos_.column += static_cast<int>(s.size());
  }
  if (is_lit) raw_ += kEscape;
  last_ = pos_;
}

void Printer::WriteWhitespace(size_t n) {
  for (int i = 0; i < static_cast<int>(n); ++i) {
    const char ch = ws_[static_cast<size_t>(i)];
    switch (ch) {
      case kIgnore:
        break;
      case kIndent:
        ++indent_;
        break;
      case kUnindent:
        if (--indent_ < 0) indent_ = 0;
        break;
      case kNewline:
      case kFormfeed:
        // A line break followed by an unindent: unindent first, so that a
        // label stands out, and end the section with a form feed so that a
        // long label cannot widen the columns above it.
        if (static_cast<size_t>(i) + 1 < n && ws_[static_cast<size_t>(i) + 1] == kUnindent) {
          ws_[static_cast<size_t>(i)] = kUnindent;
          ws_[static_cast<size_t>(i) + 1] = kFormfeed;
          --i;
          continue;
        }
        WriteByte(ch, 1);
        break;
      default:
        WriteByte(ch, 1);
    }
  }
  ws_.erase(ws_.begin(), ws_.begin() + static_cast<std::ptrdiff_t>(n));
}

std::pair<bool, bool> Printer::Flush(const Where& next, Token tok) {
  if (CommentBefore(next)) return IntersperseComments(next, tok);
  WriteWhitespace(ws_.size());
  return {false, false};
}

bool Printer::ContainsLinebreak() const {
  for (char ch : ws_) {
    if (ch == kNewline || ch == kFormfeed) return true;
  }
  return false;
}

// ---- Comments ----------------------------------------------------------------

void Printer::NextComment() {
  while (cindex_ < comments_.size()) {
    const ast::CommentGroup* g = comments_[cindex_++];
    if (g == nullptr || g->List.empty()) continue;
    const ast::Comment* first = Need(g, g->List.front(), "List[0]");
    comment_ = g;
    comment_offset_ = PosFor(first->Slash).offset;
    comment_newline_ = CommentsHaveNewline(g->List);
    return;
  }
  comment_offset_ = kInfinity;
}

void Printer::SetComment(const ast::CommentGroup* g) {
  if (g == nullptr || !use_node_comments_) return;
  if (comments_.empty()) {
    comments_.resize(1);
  } else if (cindex_ < comments_.size()) {
    // Comments still pending: write out what comes before g.
    const token::Pos at = g->List.empty() || g->List.front() == nullptr ? token::NoPos : g->List.front()->Slash;
    Flush(PosFor(at), token::ILLEGAL);
    comments_.resize(1);
  }
  comments_[0] = g;
  cindex_ = 0;
  // A pending comment (a line comment right before a lead comment) stays.
  if (comment_offset_ == kInfinity) NextComment();
}

void Printer::SetLineComment(std::string text) {
  auto* c = own_comments_.New<ast::Comment>();
  c->Text = std::move(text);
  auto* g = own_comments_.New<ast::CommentGroup>();
  g->List.push_back(c);
  SetComment(g);
}

bool Printer::CommentsHaveNewline(const std::vector<ast::Comment*>& list) const {
  const int line = LineFor(list.front()->Slash);
  for (size_t i = 0; i < list.size(); ++i) {
    const ast::Comment* c = list[i];
    if (c == nullptr) throw CannotPrint{"cannot print *ast.CommentGroup: List[" + std::to_string(i) + "] is missing"};
    if (i > 0 && LineFor(c->Slash) != line) return true;
    const std::string& t = c->Text;
    if (t.size() >= 2 && (t[1] == '/' || t.find('\n') != std::string::npos)) return true;
  }
  return false;
}

void CheckCommentText(const ast::Comment* c) {
  if (c->Text.size() < 2 || c->Text[0] != '/' || (c->Text[1] != '/' && c->Text[1] != '*')) {
    Fail(c, "Text is no comment");
  }
}

std::pair<bool, bool> Printer::IntersperseComments(const Where& next, Token tok) {
  const ast::Comment* last = nullptr;
  while (CommentBefore(next)) {
    for (const ast::Comment* c : comment_->List) {
      Need(comment_, c, "List[i]");
      CheckCommentText(c);
      WriteCommentPrefix(PosFor(c->Slash), next, last, tok);
      WriteComment(c);
      last = c;
    }
    NextComment();
  }
  if (last == nullptr) return {false, false};
  bool needs_linebreak = false;
  // After a block comment on the line of the next token, a blank, or a line
  // break when one is pending anyway outside composite literals.
  if ((mode_ & kNoExtraBlank) == 0 && last->Text[1] == '*' && LineFor(last->Slash) == next.line &&
      tok != token::COMMA && (tok != token::RPAREN || prev_open_ == token::LPAREN) &&
      (tok != token::RBRACK || prev_open_ == token::LBRACK)) {
    if (ContainsLinebreak() && (mode_ & kNoExtraLinebreak) == 0 && level_ == 0) {
      needs_linebreak = true;
    } else {
      WriteByte(' ', 1);
    }
  }
  // A line comment, the end of the output and (unless disabled) a closing
  // brace need a line break after the comment.
  if (last->Text[1] == '/' || tok == token::EOF_ || (tok == token::RBRACE && (mode_ & kNoExtraLinebreak) == 0)) {
    needs_linebreak = true;
  }
  return WriteCommentSuffix(needs_linebreak);
}

void Printer::WriteCommentPrefix(const Where& pos, const Where& next, const ast::Comment* prev, Token tok) {
  if (raw_.empty()) return;  // the comment comes first: no white space
  if (pos.Valid() && !SameFile(pos.file, last_.file)) {
    WriteByte('\f', kMaxNewlines);
    return;
  }
  if (pos.line == last_.line && (prev == nullptr || prev->Text[1] != '/')) {
    // On the line of the last item: at least one separator.
    bool has_sep = false;
    if (prev == nullptr) {
      size_t j = 0;
      for (size_t i = 0; i < ws_.size(); ++i) {
        const char ch = ws_[i];
        if (ch == kBlank) {
          ws_[i] = kIgnore;
          continue;
        }
        if (ch == kVtab) {
          has_sep = true;  // keep the alignment of commented fields
          continue;
        }
        if (ch == kIndent) continue;
        j = i;
        break;
      }
      WriteWhitespace(j);
    }
    if (!has_sep) WriteByte(pos.line == next.line ? ' ' : '\t', 1);
    return;
  }
  // On a line of its own: at least one line break.
  bool dropped_linebreak = false;
  size_t j = 0;
  for (size_t i = 0; i < ws_.size(); ++i) {
    const char ch = ws_[i];
    if (ch == kBlank || ch == kVtab) {
      ws_[i] = kIgnore;
      continue;
    }
    if (ch == kIndent) continue;
    if (ch == kUnindent) {
      // Apply all but the last unindent; the last one only when the comment
      // is aligned with the next token (not before a closing brace).
      if (i + 1 < ws_.size() && ws_[i + 1] == kUnindent) continue;
      if (tok != token::RBRACE && pos.column == next.column) continue;
    } else if (ch == kNewline || ch == kFormfeed) {
      ws_[i] = kIgnore;
      dropped_linebreak = prev == nullptr;
    }
    j = i;
    break;
  }
  WriteWhitespace(j);
  int n = 0;
  if (pos.Valid() && last_.Valid()) {
    n = pos.line - last_.line;
    if (n < 0) n = 0;
  }
  // At the top level keep the line break dropped before a doc comment.
  if (indent_ == 0 && dropped_linebreak) ++n;
  if (n == 0 && prev != nullptr && prev->Text[1] == '/') n = 1;
  if (n > 0) WriteByte('\f', LimitNewlines(n));
}

void Printer::WriteComment(const ast::Comment* c) {
  const std::string& text = c->Text;
  Where pos = PosFor(c->Slash);
  // A line directive must start its line: no indentation while writing it.
  const int saved_indent = indent_;
  const bool directive = text.rfind("//line ", 0) == 0 && (!pos.Valid() || pos.column == 1);
  if (directive) indent_ = 0;
  if (text[1] == '/') {
    WriteString(pos, TrimRight(text), true);
  } else {
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
      const size_t nl = text.find('\n', start);
      lines.emplace_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    // A comment that started in column 1 and gets indented: indent its later
    // lines alike, so that the prefix computation sees what a second run
    // would see.
    if (pos.Valid() && pos.column == 1 && indent_ > 0) {
      for (size_t i = 1; i < lines.size(); ++i) lines[i] = "   " + lines[i];
    }
    StripCommonPrefix(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        WriteByte('\f', 1);
        pos = pos_;
      }
      if (!lines[i].empty()) WriteString(pos, TrimRight(lines[i]), true);
    }
  }
  if (directive) indent_ = saved_indent;
}

std::pair<bool, bool> Printer::WriteCommentSuffix(bool needs_linebreak) {
  bool wrote_newline = false;
  bool dropped_ff = false;
  for (char& ch : ws_) {
    if (ch == kBlank || ch == kVtab) {
      ch = kIgnore;  // no trailing white space
    } else if (ch == kNewline || ch == kFormfeed) {
      // Keep exactly one line break when one is needed.
      if (needs_linebreak) {
        needs_linebreak = false;
        wrote_newline = true;
      } else {
        if (ch == kFormfeed) dropped_ff = true;
        ch = kIgnore;
      }
    }
  }
  WriteWhitespace(ws_.size());
  if (needs_linebreak) {
    WriteByte('\n', 1);
    wrote_newline = true;
  }
  return {wrote_newline, dropped_ff};
}

// ---- Layout helpers ----------------------------------------------------------

// Line breaks up to the source line `line`, at least `min`, at most an
// empty line; `ws` goes first. A new section starts with a form feed. Gives
// the number of breaks.
int Printer::Linebreak(int line, int min, char ws, bool new_section) {
  int n = LimitNewlines(line - pos_.line);
  if (n < min) n = min;
  int breaks = 0;
  if (n > 0) {
    Ws(ws);
    if (new_section) {
      Ws(kFormfeed);
      --n;
      breaks = 2;
    }
    breaks += n;
    for (; n > 0; --n) Ws(kNewline);
  }
  return breaks;
}

// The length of `n` printed on one line in raw layout, or max_size+1 when
// it needs more room or more lines. Results are kept per node.
int Printer::NodeSize(const ast::Node* n, int max_size) {
  if (auto it = sizes_->find(n); it != sizes_->end()) return it->second;
  int size = max_size + 1;
  (*sizes_)[n] = size;
  Config raw;
  raw.raw = true;
  raw.tab_width = 0;
  Printer sub(raw, fset_, sizes_);
  sub.PrintNode(n);
  const std::string text = sub.Finish();
  if (static_cast<int>(text.size()) <= max_size) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) < ' ') return size;
    }
    size = static_cast<int>(text.size());
    (*sizes_)[n] = size;
  }
  return size;
}

int Printer::BodySize(const ast::BlockStmt* b, int max_size) {
  const token::Pos pos1 = b->Lbrace;
  const token::Pos pos2 = b->Rbrace;
  if (pos1 != token::NoPos && pos2 != token::NoPos && LineFor(pos1) != LineFor(pos2)) return max_size + 1;
  if (b->List.size() > 5) return max_size + 1;
  int size = CommentSizeBefore(PosFor(pos2));
  for (size_t i = 0; i < b->List.size(); ++i) {
    if (size > max_size) break;
    if (i > 0) size += 2;  // "; "
    size += NodeSize(Need(b, b->List[i], "List[i]"), max_size);
  }
  return size;
}

// The length of the comments pending before `next`, leaving them pending.
int Printer::CommentSizeBefore(const Where& next) {
  const size_t saved_index = cindex_;
  const ast::CommentGroup* saved_comment = comment_;
  const int saved_offset = comment_offset_;
  const bool saved_newline = comment_newline_;
  int size = 0;
  while (CommentBefore(next)) {
    for (const ast::Comment* c : comment_->List) size += static_cast<int>(Need(comment_, c, "List[i]")->Text.size());
    NextComment();
  }
  cindex_ = saved_index;
  comment_ = saved_comment;
  comment_offset_ = saved_offset;
  comment_newline_ = saved_newline;
  return size;
}

int Printer::NumLines(const ast::Node* n) const {
  const token::Pos from = ast::NodePos(n);
  if (from == token::NoPos) return kInfinity;
  const token::Pos to = ast::NodeEnd(n);
  if (to == token::NoPos) return kInfinity;
  return LineFor(to) - LineFor(from) + 1;
}

int Printer::DistanceFrom(token::Pos start, int start_column) const {
  if (start != token::NoPos && pos_.Valid() && PosFor(start).line == pos_.line) {
    return out_pos_.column - start_column;
  }
  return kInfinity;
}

// Whether a result list reads better indented as a whole: it spans lines,
// and an element starts on a later line than the previous one ends, or
// more than one element spans lines.
bool Printer::IndentList(const std::vector<ast::Expr*>& list) const {
  if (list.size() < 2) return false;
  const int b = LineFor(ast::NodePos(list.front()));
  if (b <= 0) return false;
  const int e = LineFor(ast::NodeEnd(list.back()));
  if (b >= e) return false;
  int multi = 0;
  int line = b;
  for (const ast::Expr* x : list) {
    const int xb = LineFor(ast::NodePos(x));
    const int xe = LineFor(ast::NodeEnd(x));
    if (line < xb) return true;
    if (xb < xe) ++multi;
    line = xe;
  }
  return multi > 1;
}

// ---- Expressions -------------------------------------------------------------

enum : unsigned {
  kCommaTerm = 1,  // the list may end in a comma
  kNoIndent = 2,   // no extra indentation for a multi-line list
};

void Printer::IdentList(const ast::Node* parent, const std::vector<ast::Ident*>& list, bool indent) {
  std::vector<ast::Expr*> xs;
  xs.reserve(list.size());
  for (ast::Ident* x : list) xs.push_back(x);
  ExprList(parent, "Names", token::NoPos, xs, 1, indent ? 0u : static_cast<unsigned>(kNoIndent), token::NoPos, false);
}

constexpr std::string_view kFilteredMsg = "contains filtered or unexported fields";

void Printer::ExprList(const ast::Node* parent, std::string_view field, token::Pos prev0,
                       const std::vector<ast::Expr*>& list, int depth, unsigned mode, token::Pos next0,
                       bool incomplete) {
  if (list.empty()) {
    if (incomplete) {
      const Where prev = PosFor(prev0);
      const Where next = PosFor(next0);
      if (prev.Valid() && prev.line == next.line) {
        BadText("/* " + std::string(kFilteredMsg) + " */");
      } else {
        Ws(kNewline);
        Ws(kIndent);
        BadText("// " + std::string(kFilteredMsg));
        Ws(kUnindent);
        Ws(kNewline);
      }
    }
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (ast::IsNil(list[i])) Need(parent, list[i], std::string(field) + "[" + std::to_string(i) + "]");
  }

  const Where prev = PosFor(prev0);
  const Where next = PosFor(next0);
  int line = LineFor(ast::NodePos(list.front()));

  if (prev.Valid() && prev.line == line && line == LineFor(ast::NodeEnd(list.back()))) {
    // All on one line.
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) {
        At(ast::NodePos(list[i]));
        Tok(token::COMMA);
        Ws(kBlank);
      }
      ExprDepth(list[i], depth);
    }
    if (incomplete) {
      Tok(token::COMMA);
      Ws(kBlank);
      BadText("/* " + std::string(kFilteredMsg) + " */");
    }
    return;
  }

  // The list spans lines: keep the source's line breaks between elements.
  char ws = (mode & kNoIndent) == 0 ? kIndent : kIgnore;
  int prev_break = -1;  // index of the last element followed by a line break
  if (prev.Valid() && prev.line < line && Linebreak(line, 0, ws, true) > 0) {
    ws = kIgnore;
    prev_break = 0;
  }
  int size = 0;  // size of the element (or key) on one line; 0: unknown
  // The geometric mean of the previous key sizes decides where alignment
  // breaks: the sum of their logarithms and their count.
  double lnsum = 0;
  int count = 0;
  const bool sized = prev.Valid() && next.Valid();
  int prev_line = prev.line;
  for (size_t i = 0; i < list.size(); ++i) {
    const ast::Expr* x = list[i];
    line = LineFor(ast::NodePos(x));
    bool use_ff = true;
    const int prev_size = size;
    constexpr int kHuge = 1000000;
    const auto* pair = ast::As<ast::KeyValueExpr>(x);
    size = 0;
    if (sized) {
      size = NodeSize(x, kHuge);
      if (size <= kHuge) {
        if (pair != nullptr) size = NodeSize(Need(pair, pair->Key, "Key"), kHuge);
      } else {
        size = 0;
      }
    }
    if (prev_size > 0 && size > 0) {
      constexpr int kSmallSize = 40;
      if (count == 0 || (prev_size <= kSmallSize && size <= kSmallSize)) {
        use_ff = false;
      } else {
        constexpr double kRatio = 2.5;
        const double geomean = std::exp(lnsum / count);
        const double ratio = size / geomean;
        use_ff = kRatio * ratio <= 1 || kRatio <= ratio;
      }
    }
    const bool needs_linebreak = 0 < prev_line && prev_line < line;
    if (i > 0) {
      // The comma takes the position of the next element when that is on
      // the same line, for comment placement.
      if (!needs_linebreak) At(ast::NodePos(x));
      Tok(token::COMMA);
      bool needs_blank = true;
      if (needs_linebreak) {
        const int breaks = Linebreak(line, 0, ws, use_ff || prev_break + 1 < static_cast<int>(i));
        if (breaks > 0) {
          ws = kIgnore;
          prev_break = static_cast<int>(i);
          needs_blank = false;
        }
        if (breaks > 1) {
          lnsum = 0;
          count = 0;
        }
      }
      if (needs_blank) Ws(kBlank);
    }
    if (list.size() > 1 && pair != nullptr && size > 0 && needs_linebreak) {
      // A key: value pair on a line of its own: the key gets a column.
      PlainExpr(Need(pair, pair->Key, "Key"));
      At(pair->Colon);
      Tok(token::COLON);
      Ws(kVtab);
      PlainExpr(Need(pair, pair->Value, "Value"));
    } else {
      ExprDepth(x, depth);
    }
    if (size > 0) {
      lnsum += std::log(static_cast<double>(size));
      ++count;
    }
    prev_line = line;
  }

  if ((mode & kCommaTerm) != 0 && next.Valid() && pos_.line < next.line) {
    // The closing token is on a later line: end with a comma.
    Tok(token::COMMA);
    if (incomplete) {
      Ws(kNewline);
      BadText("// " + std::string(kFilteredMsg));
    }
    if (ws == kIgnore && (mode & kNoIndent) == 0) Ws(kUnindent);
    Ws(kFormfeed);
    return;
  }
  if (incomplete) {
    Tok(token::COMMA);
    Ws(kNewline);
    BadText("// " + std::string(kFilteredMsg));
    Ws(kNewline);
  }
  if (ws == kIgnore && (mode & kNoIndent) == 0) Ws(kUnindent);
}

enum ParamMode { kFuncParam, kFuncTypeParam, kTypeTypeParam };

void Printer::Parameters(const ast::FieldList* fields, int mode) {
  const Token open = mode == kFuncParam ? token::LPAREN : token::LBRACK;
  const Token close = mode == kFuncParam ? token::RPAREN : token::RBRACK;
  At(fields->Opening);
  Tok(open);
  if (!fields->List.empty()) {
    int prev_line = LineFor(fields->Opening);
    char ws = kIndent;
    for (size_t i = 0; i < fields->List.size(); ++i) {
      const ast::Field* par = Need(fields, fields->List[i], "List[i]");
      const ast::Expr* type = Need(par, par->Type, "Type");
      const int line_begin = LineFor(ast::NodePos(par));
      const int line_end = LineFor(ast::NodeEnd(type));
      const bool needs_linebreak = 0 < prev_line && prev_line < line_begin;
      if (i > 0) {
        if (!needs_linebreak) At(ast::NodePos(par));
        Tok(token::COMMA);
      }
      if (needs_linebreak && Linebreak(line_begin, 0, ws, true) > 0) {
        ws = kIgnore;
      } else if (i > 0) {
        Ws(kBlank);
      }
      if (!par->Names.empty()) {
        IdentList(par, par->Names, ws == kIndent);
        Ws(kBlank);
      }
      PlainExpr(StripParensAlways(type));
      prev_line = line_end;
    }
    const int closing = LineFor(fields->Closing);
    if (0 < prev_line && prev_line < closing) {
      Tok(token::COMMA);
      Linebreak(closing, 0, kIgnore, true);
    } else if (mode == kTypeTypeParam && NumFields(fields) == 1 && CombinesWithName(fields->List.front()->Type)) {
      // [P *T,]: without the comma it would read as an expression.
      Tok(token::COMMA);
    }
    if (ws == kIgnore) Ws(kUnindent);
  }
  At(fields->Closing);
  Tok(close);
}

void Printer::Signature(const ast::FuncType* sig) {
  if (sig->TypeParams != nullptr) Parameters(sig->TypeParams, kFuncTypeParam);
  if (sig->Params != nullptr) {
    Parameters(sig->Params, kFuncParam);
  } else {
    Tok(token::LPAREN);
    Tok(token::RPAREN);
  }
  const ast::FieldList* res = sig->Results;
  const int n = NumFields(res);
  if (n > 0) {
    Ws(kBlank);
    const ast::Field* first = Need(res, res->List.front(), "List[0]");
    if (n == 1 && first->Names.empty()) {
      // One unnamed result: no parentheses.
      PlainExpr(StripParensAlways(Need(first, first->Type, "Type")));
      return;
    }
    Parameters(res, kFuncParam);
  }
}

void Printer::FieldList(const ast::Node* parent, const ast::FieldList* fields, bool is_struct, bool incomplete) {
  fields = Need(parent, fields, is_struct ? "Fields" : "Methods");
  const token::Pos lbrace = fields->Opening;
  const token::Pos rbrace = fields->Closing;
  const auto& list = fields->List;
  for (const ast::Field* f : list) Need(fields, f, "List[i]");
  const bool has_comments = incomplete || CommentBefore(PosFor(rbrace));
  const bool one_line_source = lbrace != token::NoPos && rbrace != token::NoPos && LineFor(lbrace) == LineFor(rbrace);

  if (!has_comments && one_line_source) {
    if (list.empty()) {
      At(lbrace);
      Tok(token::LBRACE);
      At(rbrace);
      Tok(token::RBRACE);
      return;
    }
    if (list.size() == 1) {
      // Small enough for one line.
      At(lbrace);
      Tok(token::LBRACE);
      Ws(kBlank);
      const ast::Field* f = list.front();
      if (is_struct) {
        for (size_t i = 0; i < f->Names.size(); ++i) {
          if (i > 0) {
            Tok(token::COMMA);
            Ws(kBlank);
          }
          PlainExpr(Need(f, f->Names[i], "Names[i]"));
        }
        if (!f->Names.empty()) Ws(kBlank);
        PlainExpr(Need(f, f->Type, "Type"));
      } else if (!f->Names.empty()) {
        PlainExpr(Need(f, f->Names.front(), "Names[0]"));
        const auto* sig = ast::As<ast::FuncType>(Need(f, f->Type, "Type"));
        if (sig == nullptr) Fail(f, "Type of a method is not a *ast.FuncType");
        Signature(sig);
      } else {
        PlainExpr(Need(f, f->Type, "Type"));
      }
      Ws(kBlank);
      At(rbrace);
      Tok(token::RBRACE);
      return;
    }
  }

  Ws(kBlank);
  At(lbrace);
  Tok(token::LBRACE);
  Ws(kIndent);
  if (has_comments || !list.empty()) Ws(kFormfeed);

  if (is_struct) {
    const char sep = list.size() == 1 ? kBlank : kVtab;
    int line = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const ast::Field* f = list[i];
      if (i > 0) Linebreak(LineFor(ast::NodePos(f)), 1, kIgnore, LinesFrom(line) > 0);
      int extra_tabs = 0;
      SetComment(f->Doc);
      RecordLine(&line);
      if (!f->Names.empty()) {
        IdentList(f, f->Names, false);
        Ws(sep);
        PlainExpr(Need(f, f->Type, "Type"));
        extra_tabs = 1;
      } else {
        PlainExpr(Need(f, f->Type, "Type"));
        extra_tabs = 2;
      }
      if (f->Tag != nullptr) {
        if (!f->Names.empty() && sep == kVtab) Ws(sep);
        Ws(sep);
        PlainExpr(f->Tag);
        extra_tabs = 0;
      }
      if (f->Comment != nullptr) {
        for (; extra_tabs > 0; --extra_tabs) Ws(sep);
        SetComment(f->Comment);
      }
    }
    if (incomplete) {
      if (!list.empty()) Ws(kFormfeed);
      Flush(PosFor(rbrace), token::RBRACE);  // keep the last line comment
      SetLineComment("// " + std::string(kFilteredMsg));
    }
  } else {
    int line = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const ast::Field* f = list[i];
      if (i > 0) Linebreak(LineFor(ast::NodePos(f)), 1, kIgnore, LinesFrom(line) > 0);
      SetComment(f->Doc);
      RecordLine(&line);
      if (!f->Names.empty()) {
        PlainExpr(Need(f, f->Names.front(), "Names[0]"));
        const auto* sig = ast::As<ast::FuncType>(Need(f, f->Type, "Type"));
        if (sig == nullptr) Fail(f, "Type of a method is not a *ast.FuncType");
        Signature(sig);
      } else {
        PlainExpr(Need(f, f->Type, "Type"));
      }
      SetComment(f->Comment);
    }
    if (incomplete) {
      if (!list.empty()) Ws(kFormfeed);
      Flush(PosFor(rbrace), token::RBRACE);
      SetLineComment("// contains filtered or unexported methods");
    }
  }
  Ws(kUnindent);
  Ws(kFormfeed);
  At(rbrace);
  Tok(token::RBRACE);
}

void Printer::Binary(const ast::BinaryExpr* x, int prec1, int depth) {
  Need(x, x->X, "X");
  Need(x, x->Y, "Y");
  if (token::Precedence(x->Op) < prec1) {
    // Parentheses needed; they undo one level of depth.
    Tok(token::LPAREN);
    ExprDepth(x, ReduceDepth(depth));
    Tok(token::RPAREN);
    return;
  }
  // The left operands that are binary expressions printed without
  // parentheses form a chain, handled in loops rather than by recursion
  // (long chains such as a + b + ... + z are left-deep): first down the
  // chain, then back up with each operator and right operand.
  const size_t base = chain_.size();
  chain_.push_back({x, 0, depth});
  for (;;) {
    const ChainLevel top = chain_.back();
    const auto* l = ShapeContinues(top.x);
    if (l == nullptr) break;
    Need(l, l->X, "X");
    Need(l, l->Y, "Y");
    const int d = top.depth + DiffPrec(l, token::Precedence(top.x->Op));
    chain_.push_back({l, 0, d < 1 ? 1 : d});
  }
  // Every level starts where the innermost left operand starts.
  if (chain_.size() - base > 1) At(ast::NodePos(chain_.back().x));
  // Each level's shape includes the levels below it.
  BinaryShape shape;
  for (size_t i = chain_.size(); i-- > base;) {
    Merge(shape, OwnShape(chain_[i].x));
    chain_[i].cutoff = CutoffOf(shape, chain_[i].depth);
  }
  {
    const ChainLevel bottom = chain_.back();
    const int prec = token::Precedence(bottom.x->Op);
    ExprAt(bottom.x->X, prec, bottom.depth + DiffPrec(bottom.x->X, prec));
  }
  for (size_t i = chain_.size(); i-- > base;) {
    const ChainLevel level = chain_[i];  // a copy: printing Y may grow chain_
    const ast::BinaryExpr* e = level.x;
    const int prec = token::Precedence(e->Op);
    bool print_blank = prec < level.cutoff;
    char ws = kIndent;
    if (print_blank) Ws(kBlank);
    const int xline = pos_.line;  // before the operator, which may go to the next line
    const int yline = LineFor(ast::NodePos(e->Y));
    At(e->OpPos);
    Tok(e->Op);
    if (xline != yline && xline > 0 && yline > 0) {
      if (Linebreak(yline, 1, ws, true) > 0) {
        ws = kIgnore;
        print_blank = false;
      }
    }
    if (print_blank) Ws(kBlank);
    ExprAt(e->Y, prec + 1, level.depth + 1);
    if (ws == kIgnore) Ws(kUnindent);
  }
  chain_.resize(base);
}

bool Printer::PossibleSelector(const ast::Expr* x, int prec1, int depth) {
  if (const auto* sel = ast::As<ast::SelectorExpr>(x)) return Selector(sel, depth, true);
  ExprAt(x, prec1, depth);
  return false;
}

// Gives whether the selector went to a line of its own.
bool Printer::Selector(const ast::SelectorExpr* x, int depth, bool is_method) {
  ExprAt(Need(x, x->X, "X"), token::kHighestPrec, depth);
  Tok(token::PERIOD);
  const ast::Ident* sel = Need(x, x->Sel, "Sel");
  if (const int line = LineFor(sel->NamePos); pos_.Valid() && pos_.line < line) {
    Ws(kIndent);
    Ws(kNewline);
    At(sel->NamePos);
    Name(sel);
    if (!is_method) Ws(kUnindent);
    return true;
  }
  At(sel->NamePos);
  Name(sel);
  return false;
}

void Printer::ExprAt(const ast::Expr* expr, int prec1, int depth) {
  if (expr->kind == Kind::EmptyCall) {
    throw CannotPrint{"cannot print the empty call (a nil *ast.CallExpr)"};
  }
  const Nested nested(expr);
  At(ast::NodePos(expr));
  switch (expr->kind) {
    case Kind::BadExpr:
      BadText("BadExpr");
      break;
    case Kind::Ident:
      Name(static_cast<const ast::Ident*>(expr));
      break;
    case Kind::BinaryExpr: {
      const auto* x = static_cast<const ast::BinaryExpr*>(expr);
      Need(x, x->X, "X");
      Need(x, x->Y, "Y");
      Binary(x, prec1, depth < 1 ? 1 : depth);
      break;
    }
    case Kind::KeyValueExpr: {
      const auto* x = static_cast<const ast::KeyValueExpr*>(expr);
      PlainExpr(Need(x, x->Key, "Key"));
      At(x->Colon);
      Tok(token::COLON);
      Ws(kBlank);
      PlainExpr(Need(x, x->Value, "Value"));
      break;
    }
    case Kind::StarExpr: {
      const auto* x = static_cast<const ast::StarExpr*>(expr);
      const ast::Expr* operand = Need(x, x->X, "X");
      if (token::kUnaryPrec < prec1) {
        Tok(token::LPAREN);
        Tok(token::MUL);
        PlainExpr(operand);
        Tok(token::RPAREN);
      } else {
        Tok(token::MUL);
        PlainExpr(operand);
      }
      break;
    }
    case Kind::UnaryExpr: {
      const auto* x = static_cast<const ast::UnaryExpr*>(expr);
      const ast::Expr* operand = Need(x, x->X, "X");
      if (token::kUnaryPrec < prec1) {
        Tok(token::LPAREN);
        PlainExpr(x);
        Tok(token::RPAREN);
      } else {
        Tok(x->Op);
        if (x->Op == token::RANGE) Ws(kBlank);
        ExprAt(operand, token::kUnaryPrec, depth);
      }
      break;
    }
    case Kind::BasicLit:
      BasicLit(static_cast<const ast::BasicLit*>(expr));
      break;
    case Kind::FuncLit:
      FuncLit(static_cast<const ast::FuncLit*>(expr));
      break;
    case Kind::ParenExpr: {
      const auto* x = static_cast<const ast::ParenExpr*>(expr);
      const ast::Expr* inner = Need(x, x->X, "X");
      if (inner->kind == Kind::ParenExpr) {
        ExprDepth(inner, depth);  // no double parentheses
      } else {
        Tok(token::LPAREN);
        ExprDepth(inner, ReduceDepth(depth));
        At(x->Rparen);
        Tok(token::RPAREN);
      }
      break;
    }
    case Kind::SelectorExpr:
      Selector(static_cast<const ast::SelectorExpr*>(expr), depth, false);
      break;
    case Kind::TypeAssertExpr: {
      const auto* x = static_cast<const ast::TypeAssertExpr*>(expr);
      ExprAt(Need(x, x->X, "X"), token::kHighestPrec, depth);
      Tok(token::PERIOD);
      At(x->Lparen);
      Tok(token::LPAREN);
      if (x->Type != nullptr) {
        PlainExpr(x->Type);
      } else {
        Tok(token::TYPE);
      }
      At(x->Rparen);
      Tok(token::RPAREN);
      break;
    }
    case Kind::IndexExpr: {
      const auto* x = static_cast<const ast::IndexExpr*>(expr);
      ExprAt(Need(x, x->X, "X"), token::kHighestPrec, 1);
      At(x->Lbrack);
      Tok(token::LBRACK);
      ExprDepth(Need(x, x->Index, "Index"), depth + 1);
      At(x->Rbrack);
      Tok(token::RBRACK);
      break;
    }
    case Kind::IndexListExpr: {
      const auto* x = static_cast<const ast::IndexListExpr*>(expr);
      ExprAt(Need(x, x->X, "X"), token::kHighestPrec, 1);
      At(x->Lbrack);
      Tok(token::LBRACK);
      ExprList(x, "Indices", x->Lbrack, x->Indices, depth + 1, kCommaTerm, x->Rbrack, false);
      At(x->Rbrack);
      Tok(token::RBRACK);
      break;
    }
    case Kind::SliceExpr:
      SliceExpr(static_cast<const ast::SliceExpr*>(expr), depth);
      break;
    case Kind::CallExpr:
      CallExpr(static_cast<const ast::CallExpr*>(expr), depth);
      break;
    case Kind::CompositeLit:
      CompositeLit(static_cast<const ast::CompositeLit*>(expr), depth);
      break;
    case Kind::Ellipsis: {
      const auto* x = static_cast<const ast::Ellipsis*>(expr);
      Tok(token::ELLIPSIS);
      if (x->Elt != nullptr) PlainExpr(x->Elt);
      break;
    }
    case Kind::ArrayType: {
      const auto* x = static_cast<const ast::ArrayType*>(expr);
      Tok(token::LBRACK);
      if (x->Len != nullptr) PlainExpr(x->Len);
      Tok(token::RBRACK);
      PlainExpr(Need(x, x->Elt, "Elt"));
      break;
    }
    case Kind::StructType: {
      const auto* x = static_cast<const ast::StructType*>(expr);
      Tok(token::STRUCT);
      FieldList(x, x->Fields, true, x->Incomplete);
      break;
    }
    case Kind::FuncType: {
      const auto* x = static_cast<const ast::FuncType*>(expr);
      Tok(token::FUNC);
      Signature(x);
      break;
    }
    case Kind::InterfaceType: {
      const auto* x = static_cast<const ast::InterfaceType*>(expr);
      Tok(token::INTERFACE);
      FieldList(x, x->Methods, false, x->Incomplete);
      break;
    }
    case Kind::MapType: {
      const auto* x = static_cast<const ast::MapType*>(expr);
      Tok(token::MAP);
      Tok(token::LBRACK);
      PlainExpr(Need(x, x->Key, "Key"));
      Tok(token::RBRACK);
      PlainExpr(Need(x, x->Value, "Value"));
      break;
    }
    case Kind::ChanType: {
      const auto* x = static_cast<const ast::ChanType*>(expr);
      const ast::Expr* value = Need(x, x->Value, "Value");
      if (x->Dir == (ast::SEND | ast::RECV)) {
        Tok(token::CHAN);
      } else if (x->Dir == ast::RECV) {
        Tok(token::ARROW);
        Tok(token::CHAN);
      } else if (x->Dir == ast::SEND) {
        Tok(token::CHAN);
        At(x->Arrow);
        Tok(token::ARROW);
      }
      Ws(kBlank);
      PlainExpr(value);
      break;
    }
    default:
      Fail(expr, "not an expression");
  }
}

void Printer::BasicLit(const ast::BasicLit* x) {
  if (config_.normalize_numbers) {
    Literal(NormalizedNumber(x), x->Kind);
  } else {
    Literal(x->Value, x->Kind);
  }
}

void Printer::FuncLit(const ast::FuncLit* x) {
  const ast::FuncType* type = Need(x, x->Type, "Type");
  At(ast::NodePos(type));
  Tok(token::FUNC);
  const int start_column = out_pos_.column - 4;  // before "func"
  Signature(type);
  FuncBody(DistanceFrom(ast::NodePos(type), start_column), kBlank, x->Body);
}

void Printer::SliceExpr(const ast::SliceExpr* x, int depth) {
  ExprAt(Need(x, x->X, "X"), token::kHighestPrec, 1);
  At(x->Lbrack);
  Tok(token::LBRACK);
  std::vector<const ast::Expr*> indices = {x->Low, x->High};
  if (x->Max != nullptr) indices.push_back(x->Max);
  // Blanks around the colons when a bound is a binary expression and
  // there is more than one bound, at the top level only.
  bool needs_blanks = false;
  if (depth <= 1) {
    int count = 0;
    bool binaries = false;
    for (const ast::Expr* i : indices) {
      if (i == nullptr) continue;
      ++count;
      if (ast::Is<ast::BinaryExpr>(i)) binaries = true;
    }
    needs_blanks = count > 1 && binaries;
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i > 0) {
      if (indices[i - 1] != nullptr && needs_blanks) Ws(kBlank);
      Tok(token::COLON);
      if (indices[i] != nullptr && needs_blanks) Ws(kBlank);
    }
    if (indices[i] != nullptr) ExprDepth(indices[i], depth + 1);
  }
  At(x->Rbrack);
  Tok(token::RBRACK);
}

void Printer::CallExpr(const ast::CallExpr* x, int depth) {
  const ast::Expr* fun = Need(x, x->Fun, "Fun");
  if (x->Args.size() > 1) ++depth;
  bool indented;
  if (fun->kind == Kind::FuncType) {
    // A conversion to a function type needs parentheses around it.
    Tok(token::LPAREN);
    indented = PossibleSelector(fun, token::kHighestPrec, depth);
    Tok(token::RPAREN);
  } else {
    indented = PossibleSelector(fun, token::kHighestPrec, depth);
  }
  At(x->Lparen);
  Tok(token::LPAREN);
  if (x->Ellipsis != token::NoPos) {
    ExprList(x, "Args", x->Lparen, x->Args, depth, 0, x->Ellipsis, false);
    At(x->Ellipsis);
    Tok(token::ELLIPSIS);
    if (x->Rparen != token::NoPos && LineFor(x->Ellipsis) < LineFor(x->Rparen)) {
      Tok(token::COMMA);
      Ws(kFormfeed);
    }
  } else {
    ExprList(x, "Args", x->Lparen, x->Args, depth, kCommaTerm, x->Rparen, false);
  }
  At(x->Rparen);
  Tok(token::RPAREN);
  if (indented) Ws(kUnindent);
}

void Printer::CompositeLit(const ast::CompositeLit* x, int depth) {
  // Elements may leave out their type.
  if (x->Type != nullptr) ExprAt(x->Type, token::kHighestPrec, depth);
  ++level_;
  At(x->Lbrace);
  Tok(token::LBRACE);
  ExprList(x, "Elts", x->Lbrace, x->Elts, 1, kCommaTerm, x->Rbrace, x->Incomplete);
  // No line break after a block comment before the closing brace (it
  // could break code without a trailing comma), and no blank unless the
  // literal is empty.
  unsigned mode = kNoExtraLinebreak;
  if (!x->Elts.empty()) mode |= kNoExtraBlank;
  // The indent lets a lone comment get its proper indentation.
  Ws(kIndent);
  Ws(kUnindent);
  Toggle(mode);
  At(x->Rbrace);
  Tok(token::RBRACE);
  Toggle(mode);
  --level_;
}

// ---- Statements --------------------------------------------------------------

void Printer::StmtList(const std::vector<ast::Stmt*>& list, int nindent, bool next_is_rbrace) {
  if (nindent > 0) Ws(kIndent);
  int line = 0;
  size_t i = 0;
  const size_t n = list.size();
  for (size_t k = 0; k < n; ++k) {
    const ast::Stmt* s = list[k];
    if (s == nullptr) throw CannotPrint{"cannot print a statement list: an element is missing"};
    if (s->kind == Kind::EmptyStmt) continue;
    // Outside switch and select bodies every clause is a section.
    if (!raw_.empty()) {
      Linebreak(LineFor(ast::NodePos(s)), 1, kIgnore, i == 0 || nindent == 0 || LinesFrom(line) > 0);
    }
    RecordLine(&line);
    Stmt(s, next_is_rbrace && i == n - 1);
    // A label stands on a line of its own.
    for (const ast::Stmt* t = s; t != nullptr && t->kind == Kind::LabeledStmt;
         t = static_cast<const ast::LabeledStmt*>(t)->Stmt) {
      ++line;
    }
    ++i;
  }
  if (nindent > 0) Ws(kUnindent);
}

void Printer::Block(const ast::BlockStmt* b, int nindent) {
  At(b->Lbrace);
  Tok(token::LBRACE);
  StmtList(b->List, nindent, true);
  Linebreak(LineFor(b->Rbrace), 1, kIgnore, true);
  At(b->Rbrace);
  Tok(token::RBRACE);
}

void Printer::ControlClause(bool is_for, const ast::Stmt* init, const ast::Expr* expr, const ast::Stmt* post) {
  Ws(kBlank);
  bool needs_blank = false;
  if (init == nullptr && post == nullptr) {
    if (expr != nullptr) {
      PlainExpr(StripParens(expr));
      needs_blank = true;
    }
  } else {
    // All semicolons are needed.
    if (init != nullptr) Stmt(init, false);
    Tok(token::SEMICOLON);
    Ws(kBlank);
    if (expr != nullptr) {
      PlainExpr(StripParens(expr));
      needs_blank = true;
    }
    if (is_for) {
      Tok(token::SEMICOLON);
      Ws(kBlank);
      needs_blank = false;
      if (post != nullptr) {
        Stmt(post, false);
        needs_blank = true;
      }
    }
  }
  if (needs_blank) Ws(kBlank);
}

void Printer::Stmt(const ast::Stmt* stmt, bool next_is_rbrace) {
  const Nested nested(stmt, 2);
  At(ast::NodePos(stmt));
  switch (stmt->kind) {
    case Kind::BadStmt:
      BadText("BadStmt");
      break;
    case Kind::DeclStmt: {
      const auto* s = static_cast<const ast::DeclStmt*>(stmt);
      Decl(Need(s, s->Decl, "Decl"));
      break;
    }
    case Kind::EmptyStmt:
      break;
    case Kind::LabeledStmt: {
      const auto* s = static_cast<const ast::LabeledStmt*>(stmt);
      const ast::Stmt* inner = Need(s, s->Stmt, "Stmt");
      // The unindent is applied before the line break that comes before it
      // (see WriteWhitespace).
      Ws(kUnindent);
      PlainExpr(Need(s, s->Label, "Label"));
      At(s->Colon);
      Tok(token::COLON);
      Ws(kIndent);
      if (inner->kind == Kind::EmptyStmt) {
        if (!next_is_rbrace) {
          Ws(kNewline);
          At(static_cast<const ast::EmptyStmt*>(inner)->Semicolon);
          Tok(token::SEMICOLON);
          break;
        }
      } else {
        Linebreak(LineFor(ast::NodePos(inner)), 1, kIgnore, true);
      }
      Stmt(inner, next_is_rbrace);
      break;
    }
    case Kind::ExprStmt: {
      const auto* s = static_cast<const ast::ExprStmt*>(stmt);
      ExprDepth(Need(s, s->X, "X"), 1);
      break;
    }
    case Kind::SendStmt: {
      const auto* s = static_cast<const ast::SendStmt*>(stmt);
      ExprDepth(Need(s, s->Chan, "Chan"), 1);
      Ws(kBlank);
      At(s->Arrow);
      Tok(token::ARROW);
      Ws(kBlank);
      ExprDepth(Need(s, s->Value, "Value"), 1);
      break;
    }
    case Kind::IncDecStmt: {
      const auto* s = static_cast<const ast::IncDecStmt*>(stmt);
      ExprDepth(Need(s, s->X, "X"), 2);
      At(s->TokPos);
      Tok(s->Tok);
      break;
    }
    case Kind::AssignStmt: {
      const auto* s = static_cast<const ast::AssignStmt*>(stmt);
      const int depth = s->Lhs.size() > 1 && s->Rhs.size() > 1 ? 2 : 1;
      ExprList(s, "Lhs", ast::NodePos(s), s->Lhs, depth, 0, s->TokPos, false);
      Ws(kBlank);
      At(s->TokPos);
      Tok(s->Tok);
      Ws(kBlank);
      ExprList(s, "Rhs", s->TokPos, s->Rhs, depth, 0, token::NoPos, false);
      break;
    }
    case Kind::GoStmt: {
      const auto* s = static_cast<const ast::GoStmt*>(stmt);
      Tok(token::GO);
      Ws(kBlank);
      PlainExpr(Need(s, s->Call, "Call"));
      break;
    }
    case Kind::DeferStmt: {
      const auto* s = static_cast<const ast::DeferStmt*>(stmt);
      Tok(token::DEFER);
      Ws(kBlank);
      PlainExpr(Need(s, s->Call, "Call"));
      break;
    }
    case Kind::ReturnStmt: {
      const auto* s = static_cast<const ast::ReturnStmt*>(stmt);
      Tok(token::RETURN);
      if (!s->Results.empty()) {
        Ws(kBlank);
        // Indenting the whole list reads better when elements span lines.
        if (IndentList(s->Results)) {
          Ws(kIndent);
          ExprList(s, "Results", token::NoPos, s->Results, 1, kNoIndent, token::NoPos, false);
          Ws(kUnindent);
        } else {
          ExprList(s, "Results", token::NoPos, s->Results, 1, 0, token::NoPos, false);
        }
      }
      break;
    }
    case Kind::BranchStmt: {
      const auto* s = static_cast<const ast::BranchStmt*>(stmt);
      Tok(s->Tok);
      if (s->Label != nullptr) {
        Ws(kBlank);
        PlainExpr(s->Label);
      }
      break;
    }
    case Kind::BlockStmt:
      Block(static_cast<const ast::BlockStmt*>(stmt), 1);
      break;
    case Kind::IfStmt: {
      const auto* s = static_cast<const ast::IfStmt*>(stmt);
      const ast::BlockStmt* body = Need(s, s->Body, "Body");
      Tok(token::IF);
      ControlClause(false, s->Init, s->Cond, nullptr);
      Block(body, 1);
      if (s->Else != nullptr) {
        Ws(kBlank);
        Tok(token::ELSE);
        Ws(kBlank);
        if (s->Else->kind == Kind::BlockStmt || s->Else->kind == Kind::IfStmt) {
          Stmt(s->Else, next_is_rbrace);
        } else {
          // Not what the parser builds; printed so that it parses.
          Tok(token::LBRACE);
          Ws(kIndent);
          Ws(kFormfeed);
          Stmt(s->Else, true);
          Ws(kUnindent);
          Ws(kFormfeed);
          Tok(token::RBRACE);
        }
      }
      break;
    }
    case Kind::CaseClause: {
      const auto* s = static_cast<const ast::CaseClause*>(stmt);
      if (!s->List.empty()) {
        Tok(token::CASE);
        Ws(kBlank);
        ExprList(s, "List", ast::NodePos(s), s->List, 1, 0, s->Colon, false);
      } else {
        Tok(token::DEFAULT);
      }
      At(s->Colon);
      Tok(token::COLON);
      StmtList(s->Body, 1, next_is_rbrace);
      break;
    }
    case Kind::SwitchStmt: {
      const auto* s = static_cast<const ast::SwitchStmt*>(stmt);
      const ast::BlockStmt* body = Need(s, s->Body, "Body");
      Tok(token::SWITCH);
      ControlClause(false, s->Init, s->Tag, nullptr);
      Block(body, 0);
      break;
    }
    case Kind::TypeSwitchStmt: {
      const auto* s = static_cast<const ast::TypeSwitchStmt*>(stmt);
      const ast::Stmt* assign = Need(s, s->Assign, "Assign");
      const ast::BlockStmt* body = Need(s, s->Body, "Body");
      Tok(token::SWITCH);
      if (s->Init != nullptr) {
        Ws(kBlank);
        Stmt(s->Init, false);
        Tok(token::SEMICOLON);
      }
      Ws(kBlank);
      Stmt(assign, false);
      Ws(kBlank);
      Block(body, 0);
      break;
    }
    case Kind::CommClause: {
      const auto* s = static_cast<const ast::CommClause*>(stmt);
      if (s->Comm != nullptr) {
        Tok(token::CASE);
        Ws(kBlank);
        Stmt(s->Comm, false);
      } else {
        Tok(token::DEFAULT);
      }
      At(s->Colon);
      Tok(token::COLON);
      StmtList(s->Body, 1, next_is_rbrace);
      break;
    }
    case Kind::SelectStmt: {
      const auto* s = static_cast<const ast::SelectStmt*>(stmt);
      const ast::BlockStmt* body = Need(s, s->Body, "Body");
      Tok(token::SELECT);
      Ws(kBlank);
      if (body->List.empty() && !CommentBefore(PosFor(body->Rbrace))) {
        // An empty select without comments stays on one line.
        At(body->Lbrace);
        Tok(token::LBRACE);
        At(body->Rbrace);
        Tok(token::RBRACE);
      } else {
        Block(body, 0);
      }
      break;
    }
    case Kind::ForStmt: {
      const auto* s = static_cast<const ast::ForStmt*>(stmt);
      const ast::BlockStmt* body = Need(s, s->Body, "Body");
      Tok(token::FOR);
      ControlClause(true, s->Init, s->Cond, s->Post);
      Block(body, 1);
      break;
    }
    case Kind::RangeStmt: {
      const auto* s = static_cast<const ast::RangeStmt*>(stmt);
      const ast::Expr* range = Need(s, s->X, "X");
      const ast::BlockStmt* body = Need(s, s->Body, "Body");
      Tok(token::FOR);
      Ws(kBlank);
      if (s->Key != nullptr) {
        PlainExpr(s->Key);
        if (s->Value != nullptr) {
          At(ast::NodePos(s->Value));
          Tok(token::COMMA);
          Ws(kBlank);
          PlainExpr(s->Value);
        }
        Ws(kBlank);
        At(s->TokPos);
        Tok(s->Tok);
        Ws(kBlank);
      }
      Tok(token::RANGE);
      Ws(kBlank);
      PlainExpr(StripParens(range));
      Ws(kBlank);
      Block(body, 1);
      break;
    }
    default:
      Fail(stmt, "not a statement");
  }
}

// ---- Declarations ------------------------------------------------------------

void Printer::ValueSpec(const ast::ValueSpec* s, bool keep_type) {
  SetComment(s->Doc);
  IdentList(s, s->Names, false);
  int extra_tabs = 3;
  if (s->Type != nullptr || keep_type) {
    Ws(kVtab);
    --extra_tabs;
  }
  if (s->Type != nullptr) PlainExpr(s->Type);
  if (!s->Values.empty()) {
    Ws(kVtab);
    Tok(token::ASSIGN);
    Ws(kBlank);
    ExprList(s, "Values", token::NoPos, s->Values, 1, 0, token::NoPos, false);
    --extra_tabs;
  }
  if (s->Comment != nullptr) {
    for (; extra_tabs > 0; --extra_tabs) Ws(kVtab);
    SetComment(s->Comment);
  }
}

void Printer::Spec(const ast::Spec* spec, size_t n, bool do_indent) {
  switch (spec->kind) {
    case Kind::ImportSpec: {
      const auto* s = static_cast<const ast::ImportSpec*>(spec);
      const ast::BasicLit* path = Need(s, s->Path, "Path");
      SetComment(s->Doc);
      if (s->Name != nullptr) {
        PlainExpr(s->Name);
        Ws(kBlank);
      }
      At(path->ValuePos);
      Literal(SanitizedImportPath(path), path->Kind);
      SetComment(s->Comment);
      At(s->EndPos);
      break;
    }
    case Kind::ValueSpec: {
      const auto* s = static_cast<const ast::ValueSpec*>(spec);
      SetComment(s->Doc);
      IdentList(s, s->Names, do_indent);
      if (s->Type != nullptr) {
        Ws(kBlank);
        PlainExpr(s->Type);
      }
      if (!s->Values.empty()) {
        Ws(kBlank);
        Tok(token::ASSIGN);
        Ws(kBlank);
        ExprList(s, "Values", token::NoPos, s->Values, 1, 0, token::NoPos, false);
      }
      SetComment(s->Comment);
      break;
    }
    case Kind::TypeSpec: {
      const auto* s = static_cast<const ast::TypeSpec*>(spec);
      const ast::Ident* name = Need(s, s->Name, "Name");
      const ast::Expr* type = Need(s, s->Type, "Type");
      SetComment(s->Doc);
      PlainExpr(name);
      if (s->TypeParams != nullptr) Parameters(s->TypeParams, kTypeTypeParam);
      Ws(n == 1 ? kBlank : kVtab);
      if (s->Assign != token::NoPos) {
        Tok(token::ASSIGN);
        Ws(kBlank);
      }
      PlainExpr(type);
      SetComment(s->Comment);
      break;
    }
    default:
      Fail(spec, "not a spec");
  }
}

void Printer::GenDecl(const ast::GenDecl* d) {
  for (size_t i = 0; i < d->Specs.size(); ++i) {
    if (d->Specs[i] == nullptr) Need(d, d->Specs[i], "Specs[" + std::to_string(i) + "]");
  }
  SetComment(d->Doc);
  At(d->TokPos);
  Tok(d->Tok);
  Ws(kBlank);
  const size_t n = d->Specs.size();
  if (d->Lparen != token::NoPos || n > 1) {
    // A group in parentheses.
    At(d->Lparen);
    Tok(token::LPAREN);
    if (n > 0) {
      Ws(kIndent);
      Ws(kFormfeed);
      int line = 0;
      if (n > 1 && (d->Tok == token::CONST || d->Tok == token::VAR)) {
        const std::vector<bool> keep_type = KeepTypeColumn(d);
        for (size_t i = 0; i < n; ++i) {
          const ast::Spec* s = d->Specs[i];
          if (i > 0) Linebreak(LineFor(ast::NodePos(s)), 1, kIgnore, LinesFrom(line) > 0);
          RecordLine(&line);
          ValueSpec(static_cast<const ast::ValueSpec*>(s), keep_type[i]);
        }
      } else {
        for (size_t i = 0; i < n; ++i) {
          const ast::Spec* s = d->Specs[i];
          if (i > 0) Linebreak(LineFor(ast::NodePos(s)), 1, kIgnore, LinesFrom(line) > 0);
          RecordLine(&line);
          Spec(s, n, false);
        }
      }
      Ws(kUnindent);
      Ws(kFormfeed);
    }
    At(d->Rparen);
    Tok(token::RPAREN);
  } else if (n > 0) {
    Spec(d->Specs.front(), 1, true);
  }
}

// A body small and simple enough after a short header goes on the header's
// line; otherwise the braces take lines of their own.
void Printer::FuncBody(int header_size, char sep, const ast::BlockStmt* b) {
  if (b == nullptr) return;
  const int saved_level = level_;
  level_ = 0;
  constexpr int kMaxSize = 100;
  if (header_size < kInfinity && header_size + BodySize(b, kMaxSize) <= kMaxSize) {
    Ws(sep);
    At(b->Lbrace);
    Tok(token::LBRACE);
    if (!b->List.empty()) {
      Ws(kBlank);
      for (size_t i = 0; i < b->List.size(); ++i) {
        if (i > 0) {
          Tok(token::SEMICOLON);
          Ws(kBlank);
        }
        Stmt(b->List[i], i == b->List.size() - 1);
      }
      Ws(kBlank);
    }
    Toggle(kNoExtraLinebreak);
    At(b->Rbrace);
    Tok(token::RBRACE);
    Toggle(kNoExtraLinebreak);
    level_ = saved_level;
    return;
  }
  if (sep != kIgnore) Ws(kBlank);
  Block(b, 1);
  level_ = saved_level;
}

void Printer::FuncDecl(const ast::FuncDecl* d) {
  const ast::Ident* name = Need(d, d->Name, "Name");
  const ast::FuncType* type = Need(d, d->Type, "Type");
  SetComment(d->Doc);
  At(ast::NodePos(d));
  Tok(token::FUNC);
  Ws(kBlank);
  // The start column is taken after "func" is out: the white space before
  // it is written only then.
  const int start_column = out_pos_.column - 5;  // before "func "
  if (d->Recv != nullptr) {
    Parameters(d->Recv, kFuncParam);
    Ws(kBlank);
  }
  PlainExpr(name);
  Signature(type);
  FuncBody(DistanceFrom(ast::NodePos(d), start_column), kVtab, d->Body);
}

void Printer::Decl(const ast::Decl* d) {
  switch (d->kind) {
    case Kind::BadDecl:
      At(ast::NodePos(d));
      BadText("BadDecl");
      break;
    case Kind::GenDecl:
      GenDecl(static_cast<const ast::GenDecl*>(d));
      break;
    case Kind::FuncDecl:
      FuncDecl(static_cast<const ast::FuncDecl*>(d));
      break;
    default:
      Fail(d, "not a declaration");
  }
}

void Printer::DeclList(const std::vector<ast::Decl*>& list) {
  Token tok = token::ILLEGAL;
  for (size_t i = 0; i < list.size(); ++i) {
    const ast::Decl* d = list[i];
    if (d == nullptr) throw CannotPrint{"cannot print *ast.File: Decls[" + std::to_string(i) + "] is missing"};
    const Token prev = tok;
    tok = DeclToken(d);
    if (!raw_.empty()) {
      // An empty line between declarations of different tokens and before
      // a documented one; a multi-line function starts a new section.
      const int min = prev != tok || DocOf(d) != nullptr ? 2 : 1;
      Linebreak(LineFor(ast::NodePos(d)), min, kIgnore, tok == token::FUNC && NumLines(d) > 1);
    }
    Decl(d);
  }
}

void Printer::File(const ast::File* f) {
  const ast::Ident* name = Need(f, f->Name, "Name");
  SetComment(f->Doc);
  At(f->Package);
  Tok(token::PACKAGE);
  Ws(kBlank);
  PlainExpr(name);
  DeclList(f->Decls);
  Ws(kNewline);
}

void Printer::PrintNode(const ast::Node* node) {
  if (node == nullptr) throw CannotPrint{"cannot print a missing node"};
  if (node->kind == Kind::EmptyCall) throw CannotPrint{"cannot print the empty call (a nil *ast.CallExpr)"};
  if (const auto* f = ast::As<ast::File>(node); f != nullptr && !f->Comments.empty()) {
    // Comments by position.
    comments_.assign(f->Comments.begin(), f->Comments.end());
    use_node_comments_ = false;
  }
  NextComment();
  if (ast::Is<ast::Expr>(node)) {
    PlainExpr(static_cast<const ast::Expr*>(node));
  } else if (ast::Is<ast::Stmt>(node)) {
    // A label is unindented: start one level in.
    if (node->kind == Kind::LabeledStmt) indent_ = 1;
    Stmt(static_cast<const ast::Stmt*>(node), false);
  } else if (ast::Is<ast::Decl>(node)) {
    Decl(static_cast<const ast::Decl*>(node));
  } else if (ast::Is<ast::Spec>(node)) {
    Spec(static_cast<const ast::Spec*>(node), 1, false);
  } else if (node->kind == Kind::File) {
    File(static_cast<const ast::File*>(node));
  } else {
    throw CannotPrint{"cannot print " + std::string(ast::internal::PointerTypeName(node->kind)) +
                      ": not a file, declaration, spec, statement or expression"};
  }
}

std::string Printer::Finish() {
  // The end of the output acts as a line break for pending comments.
  implied_semi_ = false;
  Flush(Where{nullptr, kInfinity, kInfinity, 0}, token::EOF_);
  if (config_.raw) return Trim(raw_);
  TabSettings settings;
  settings.min_width = config_.tab_width;
  settings.tab_width = config_.tab_width;
  settings.padding = 1;
  settings.pad_char = config_.use_spaces ? ' ' : '\t';
  settings.discard_empty_columns = true;
  if (config_.tab_indent) {
    settings.min_width = 0;
    settings.tab_indent = true;
  }
  std::string aligned;
  aligned.reserve(raw_.size() + raw_.size() / 4);
  TabWriter tw(aligned, settings);
  tw.Write(raw_);
  tw.Flush();
  return Trim(aligned);
}

}  // namespace

base::Result<std::string> Print(const Config& config, const token::FileSet* fset, const ast::Node* node) {
  SizeCache sizes;
  Printer p(config, fset, &sizes);
  try {
    p.PrintNode(node);
    return {p.Finish(), base::Error()};
  } catch (const CannotPrint& e) {
    return {std::string(), base::Error(e.text)};
  }
}

}  // namespace golang::printer
