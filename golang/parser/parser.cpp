/*
 * Turns Go source text into a syntax tree by recursive descent, looking one token ahead. Methods
 * test the current token, advance past what they recognise and return nodes made in the caller's
 * arena. An ordinary error goes into a list, a Bad node stands in for what could not be read, and
 * tokens are skipped up to a place where parsing can resume. Too many errors or too deep nesting
 * throw instead; the free function ParseFile catches that and returns what was built so far. The
 * methods share the current token, the pending comments, an expression level and a right-hand-side
 * flag.
 */
#include "golang/parser/parser.h"

#include <string>
#include <vector>

#include "base/file.h"
#include "base/utf8.h"
#include "golang/strconv/strconv.h"
#include "golang/unicode/unicode.h"

namespace golang::parser {

namespace {

using token::Pos;
using token::Token;

// Thrown to stop parsing: too many errors, or too deep nesting.
struct Bailout {};

// Where to resume after an error.
enum class SyncSet { kStatement, kDeclaration, kExpressionEnd };

// The statement set holds keywords that begin a statement. The expression set holds separators and
// closing brackets, which the caller of a failed type or parameter then handles itself, so the
// rest of its list or bracket can still be parsed.
bool InSyncSet(SyncSet set, Token tok) {
  switch (set) {
    case SyncSet::kStatement:
      switch (tok) {
        case token::BREAK:
        case token::CONST:
        case token::CONTINUE:
        case token::DEFER:
        case token::FALLTHROUGH:
        case token::FOR:
        case token::GO:
        case token::GOTO:
        case token::IF:
        case token::RETURN:
        case token::SELECT:
        case token::SWITCH:
        case token::TYPE:
        case token::VAR:
          return true;
        default:
          return false;
      }
    case SyncSet::kDeclaration:
      // func is not in this set, so the skip after a bad top-level declaration runs on to the next
      // const, type or var.
      return tok == token::CONST || tok == token::TYPE || tok == token::VAR;
    case SyncSet::kExpressionEnd:
      switch (tok) {
        case token::COMMA:
        case token::COLON:
        case token::SEMICOLON:
        case token::RPAREN:
        case token::RBRACK:
        case token::RBRACE:
          return true;
        default:
          return false;
      }
  }
  return false;
}

// How a simple statement may continue.
enum class SimpleMode { kBasic, kLabelOk, kRangeOk };

// A type expression written around a parenthesis, for checks.
ast::Expr* Unparen(ast::Expr* x) {
  while (auto* p = ast::As<ast::ParenExpr>(x)) x = p->X;
  return x;
}

// Whether an import path keeps to Go's restriction: not empty, and only
// graphic characters that are not spaces and not one of !"#$%&'()*,:;<=>?[\]^`{|}
// or U+FFFD.
bool ValidImportPath(std::string_view literal) {
  // The literal still has its quotes. One that cannot be unquoted and one that is empty between
  // the quotes both fail here.
  auto [path, err] = strconv::Unquote(literal);
  if (err || path.empty()) return false;
  static constexpr std::string_view kIllegal = "!\"#$%&'()*,:;<=>?[\\]^{|}`";
  std::string_view rest = path;
  while (!rest.empty()) {
    base::DecodedRune d = base::DecodeRune(rest);
    if (!unicode::IsPrint(d.rune) || d.rune == ' ' || d.rune == base::kRuneError) return false;
    // The illegal characters are all ASCII, so a rune is narrowed to char only below 0x80. Cut to
    // one byte, U+0121 would match '!' (0x21).
    if (d.rune < 0x80 && kIllegal.find(static_cast<char>(d.rune)) != std::string_view::npos) return false;
    rest.remove_prefix(static_cast<size_t>(d.size));
  }
  return true;
}

// Unless it is handed parts already read, a Parse method starts with the first token of its
// construct current and leaves the first token after it current. A Bailout can leave expr_lev_ and
// in_rhs_ changed, so after one the parser is good only for FinishFile and Errors.
class Parser {
 public:
  // Reads the first token, so errors_ may hold a scanner error before ParseFile starts. The
  // callback captures this, so the parser must stay where it was built. Scanner errors go straight
  // into errors_ and pass by the one-per-line rule and the limit in Error.
  Parser(token::File* file, std::string_view src, ast::Arena& arena, unsigned mode)
      : file_(file), arena_(arena), mode_(mode) {
    scanner_.Init(
        file, src, [this](const token::Position& pos, std::string_view msg) { errors_.Add(pos, msg); },
        (mode & ParseComments) ? unsigned{scanner::ScanComments} : 0u);
    Next();
  }

  ast::File* ParseFile();
  scanner::ErrorList& Errors() { return errors_; }
  // The file as far as it was parsed, with its imports and comments.
  ast::File* FinishFile() {
    // Null only when ParseFile was not run. After a Bailout the node is there, with the
    // declarations that were finished before it.
    if (file_node_ == nullptr) file_node_ = New<ast::File>();
    // Set here and not at the end of ParseFile, so that a file cut short by an early return or a
    // Bailout still gets the imports and comments read so far.
    file_node_->Imports = imports_;
    file_node_->Comments = comments_;
    return file_node_;
  }

 private:
  // ---- Tokens and comments ----
  void Next0();
  void Next();
  ast::Comment* ConsumeComment(int* end_line);
  ast::CommentGroup* ConsumeCommentGroup(int lines, int* end_line);

  // ---- Errors ----
  void Error(Pos pos, std::string_view msg);
  void ErrorExpected(Pos pos, std::string_view what);
  Pos Expect(Token tok);
  Pos ExpectOrNoPos(Token tok);
  Pos ExpectClosing(Token tok, std::string_view context);
  void ExpectSemi();
  bool AtComma(std::string_view context, Token follow);
  void Advance(SyncSet set);
  Pos SafePos(Pos pos);

  // Nesting guard.
  struct Nest {
    // Recursive methods hold one of these on the stack, so input such as a long run of '(' is cut
    // off at kMaxNestingDepth instead of recursing as deep as the text asks.
    explicit Nest(Parser& p) : p(p) {
      // The count goes up before the test, and a constructor that throws gets no destructor call,
      // so this level is not counted down again. That no longer matters, as Bailout ends the
      // parse.
      if (++p.nest_lev_ > kMaxNestingDepth) {
        p.Error(p.pos_, "exceeded max nesting depth");
        throw Bailout{};
      }
    }
    ~Nest() { --p.nest_lev_; }
    Parser& p;
  };

  template <class T>
  T* New() {
    // Nodes are not deleted in this parser; their lifetime is the arena's, which must therefore
    // outlast the use of the returned tree.
    return arena_.New<T>();
  }

  // ---- Identifiers and lists ----
  ast::Ident* ParseIdent();
  std::vector<ast::Ident*> ParseIdentList();
  std::vector<ast::Expr*> ParseExprList();
  std::vector<ast::Expr*> ParseLhsList();
  std::vector<ast::Expr*> ParseRhsList();

  // ---- Types ----
  ast::Expr* ParseType();
  ast::Expr* TryIdentOrType();
  ast::Expr* ParseQualifiedIdent(ast::Ident* ident);
  ast::Expr* ParseTypeName(ast::Ident* ident);
  ast::Expr* ParseTypeInstance(ast::Expr* type);
  ast::Expr* PackIndexExpr(ast::Expr* x, Pos lbrack, std::vector<ast::Expr*> exprs, Pos rbrack);
  ast::ArrayType* ParseArrayType(Pos lbrack, ast::Expr* len);
  void ParseArrayFieldOrTypeInstance(ast::Ident* x, ast::Ident** name, ast::Expr** type);
  ast::Field* ParseFieldDecl();
  ast::StructType* ParseStructType();
  ast::StarExpr* ParsePointerType();
  ast::Expr* ParseDotsType();
  void ParseParamDecl(ast::Ident* name, bool type_set_ok, ast::Ident** out_name, ast::Expr** out_type);
  std::vector<ast::Field*> ParseParameterList(ast::Ident* name0, ast::Expr* type0, Token closing);
  void ParseParameters(bool accept_type_params, ast::FieldList** type_params, ast::FieldList** params);
  ast::FieldList* ParseResult();
  ast::FuncType* ParseFuncType();
  ast::Field* ParseMethodSpec();
  ast::Expr* EmbeddedElem(ast::Expr* x);
  ast::Expr* EmbeddedTerm();
  ast::InterfaceType* ParseInterfaceType();
  ast::MapType* ParseMapType();
  ast::ChanType* ParseChanType();
  ast::Expr* ParseTypeParamConstraint();

  // ---- Expressions ----
  ast::BlockStmt* ParseBody();
  ast::Expr* ParseFuncTypeOrLit();
  ast::Expr* ParseOperand();
  ast::Expr* ParseSelector(ast::Expr* x);
  ast::Expr* ParseTypeAssertion(ast::Expr* x);
  ast::Expr* ParseIndexOrSliceOrInstance(ast::Expr* x);
  ast::CallExpr* ParseCallOrConversion(ast::Expr* fun);
  ast::Expr* ParseValue();
  ast::Expr* ParseElement();
  std::vector<ast::Expr*> ParseElementList();
  ast::Expr* ParseLiteralValue(ast::Expr* type);
  ast::Expr* CheckExpr(ast::Expr* x);
  ast::Expr* CheckExprOrType(ast::Expr* x);
  ast::Expr* ParsePrimaryExpr(ast::Expr* x);
  ast::Expr* ParseUnaryExpr();
  ast::Expr* ParseBinaryExpr(ast::Expr* x, int prec1, bool check);
  ast::Expr* ParseExpr();
  ast::Expr* ParseRhs();
  ast::Expr* ParseRhsOrType();

  // ---- Statements ----
  ast::Stmt* ParseSimpleStmt(SimpleMode mode, bool* is_range);
  ast::CallExpr* ParseCallExpr(std::string_view call_type);
  ast::Stmt* ParseGoStmt();
  ast::Stmt* ParseDeferStmt();
  ast::ReturnStmt* ParseReturnStmt();
  ast::BranchStmt* ParseBranchStmt(Token tok);
  ast::Expr* MakeExpr(ast::Stmt* s, std::string_view want);
  void ParseIfHeader(ast::Stmt** init, ast::Expr** cond);
  ast::IfStmt* ParseIfStmt();
  std::vector<ast::Expr*> ParseTypeList();
  ast::CaseClause* ParseCaseClause(bool type_switch);
  bool IsTypeSwitchGuard(ast::Stmt* s);
  ast::Stmt* ParseSwitchStmt();
  ast::CommClause* ParseCommClause();
  ast::SelectStmt* ParseSelectStmt();
  ast::Stmt* ParseForStmt();
  ast::Stmt* ParseStmt();
  std::vector<ast::Stmt*> ParseStmtList();
  ast::BlockStmt* ParseBlockStmt();
  void CheckAssignStmt(ast::AssignStmt* as);

  // ---- Declarations ----
  ast::Spec* ParseImportSpec(ast::CommentGroup* doc);
  ast::Spec* ParseValueSpec(ast::CommentGroup* doc, Token keyword, int iota);
  ast::Spec* ParseTypeSpec(ast::CommentGroup* doc);
  void ParseGenericType(ast::TypeSpec* spec, Pos lbrack, ast::Ident* name0, ast::Expr* type0);
  ast::GenDecl* ParseGenDecl(Token keyword);
  ast::FuncDecl* ParseFuncDecl();
  ast::Decl* ParseDecl(SyncSet sync);

  token::File* file_;
  ast::Arena& arena_;
  unsigned mode_;
  scanner::Scanner scanner_;
  scanner::ErrorList errors_;
  ast::File* file_node_ = nullptr;

  // The current token.
  Pos pos_ = token::NoPos;
  Token tok_ = token::ILLEGAL;
  // A view of the current token's text. Nodes copy it into a string, and must do so before the
  // next token replaces it. For a semicolon, "\n" tells one that a line end stands for from one
  // that was written.
  std::string_view lit_;

  // Comments.
  std::vector<ast::CommentGroup*> comments_;
  ast::CommentGroup* lead_comment_ = nullptr;  // the group ending on the line before the token
  ast::CommentGroup* line_comment_ = nullptr;  // the group after the previous token on its line

  // Error recovery.
  Pos sync_pos_ = token::NoPos;
  int sync_count_ = 0;
  int parser_errors_ = 0;  // errors recorded by Error (scanner errors go directly)
  int last_error_line_ = 0;

  int expr_lev_ = 0;     // < 0: in a control clause, >= 0: in an expression
  bool in_rhs_ = false;  // in the right-hand side of an assignment
  int nest_lev_ = 0;

  std::vector<ast::ImportSpec*> imports_;
};

// ---- Tokens and comments -------------------------------------------------

void Parser::Next0() {
  // The raw step: afterwards the current token may be a COMMENT, which the grammar methods do not
  // expect. They call Next; only Next and ConsumeComment call this.
  scanner::Scanned t = scanner_.Scan();
  pos_ = t.pos;
  tok_ = t.tok;
  lit_ = t.lit;
}

ast::Comment* Parser::ConsumeComment(int* end_line) {
  // A general comment may span lines.
  *end_line = file_->Line(pos_);
  if (lit_.size() > 1 && lit_[1] == '*') {
    for (char c : lit_) {
      if (c == '\n') ++*end_line;
    }
  }
  auto* c = New<ast::Comment>();
  c->Slash = pos_;
  // Copied before Next0 replaces lit_ with the text of the following token.
  c->Text = std::string(lit_);
  Next0();
  return c;
}

// Takes the comments that follow each other with at most `lines` line ends
// between them.
ast::CommentGroup* Parser::ConsumeCommentGroup(int lines, int* end_line) {
  auto* group = New<ast::CommentGroup>();
  *end_line = file_->Line(pos_);
  while (tok_ == token::COMMENT && file_->Line(pos_) <= *end_line + lines) {
    group->List.push_back(ConsumeComment(end_line));
  }
  // A group is kept here whether or not a node takes it as its doc or line comment, and reaches
  // File.Comments through FinishFile.
  comments_.push_back(group);
  return group;
}

// Advances to the next token, grouping the comments on the way: a group that
// starts on the line of the previous token (and ends before the next token's
// line) is the line comment; the last group, when it ends on the line just
// before the next token, is the lead comment.
void Parser::Next() {
  lead_comment_ = nullptr;
  line_comment_ = nullptr;
  // Kept before Next0 moves pos_, to tell a comment behind the previous token from one that starts
  // on a later line.
  const Pos prev = pos_;
  Next0();
  if (tok_ != token::COMMENT) return;

  ast::CommentGroup* group = nullptr;
  int end_line = 0;
  if (file_->Line(pos_) == file_->Line(prev)) {
    group = ConsumeCommentGroup(0, &end_line);
    if (file_->Line(pos_) != end_line || tok_ == token::EOF_) line_comment_ = group;
  }
  // Reset, so that the group behind the previous token cannot pass for a lead comment as well. If
  // no other group follows, end_line + 1 is 0, which matches no line when lines count from 1.
  end_line = -1;
  while (tok_ == token::COMMENT) group = ConsumeCommentGroup(1, &end_line);
  if (end_line + 1 == file_->Line(pos_)) lead_comment_ = group;
}

// ---- Errors --------------------------------------------------------------

void Parser::Error(Pos pos, std::string_view msg) {
  // The line is compared with that of the last entry only, so an error for another line goes in
  // even when it lies before that entry. ParseFile sorts the list at the end.
  token::Position p = file_->PositionOf(pos);
  // One error per line: a second one there is most likely a consequence.
  if (!errors_.empty() && errors_[errors_.size() - 1].Pos.Line == p.Line) return;
  // The size is tested before the new error goes in: with 11 errors stored, the next one on
  // another line throws and is not recorded. Errors from the scanner count as well.
  if (errors_.size() > 10) throw Bailout{};
  errors_.Add(p, msg);
}

// The token found is named only when pos is the current token; for an earlier place it would say
// nothing about the error. Names and literals are shown as written, other tokens by their
// spelling, so a line end where ')' belongs reads: expected ')', found newline.
void Parser::ErrorExpected(Pos pos, std::string_view what) {
  std::string msg = "expected ";
  msg += what;
  if (pos == pos_) {
    if (tok_ == token::SEMICOLON && lit_ == "\n") {
      msg += ", found newline";
    } else if (token::IsLiteral(tok_)) {
      msg += ", found ";
      msg += lit_;
    } else {
      msg += ", found '";
      msg += token::String(tok_);
      msg += "'";
    }
  }
  Error(pos, msg);
}

std::string Quoted(Token tok) {
  std::string s = "'";
  s += token::String(tok);
  s += "'";
  return s;
}

// Returns the current position whether or not the token matched, so callers can store it without a
// test. On a mismatch the wrong token is consumed too.
Pos Parser::Expect(Token tok) {
  const Pos pos = pos_;
  if (tok_ != tok) ErrorExpected(pos, Quoted(tok));
  Next();  // make progress in any case
  return pos;
}

// Differs from Expect in returning NoPos on a mismatch, so a block without its '}' can be told
// from a finished one by its Rbrace.
Pos Parser::ExpectOrNoPos(Token tok) {
  Pos pos = token::NoPos;
  if (tok_ == tok) {
    pos = pos_;
  } else {
    ErrorExpected(pos_, Quoted(tok));
  }
  Next();
  return pos;
}

// A line end before the closing bracket arrives as a semicolon, which means that the ',' after the
// last item was left out. It is reported as that and skipped, so the bracket behind it can still
// match.
Pos Parser::ExpectClosing(Token tok, std::string_view context) {
  if (tok_ != tok && tok_ == token::SEMICOLON && lit_ == "\n") {
    Error(pos_, "missing ',' before newline in " + std::string(context));
    Next();
  }
  return Expect(tok);
}

// When a semicolon is consumed, Next runs and sets line_comment_ to the comment behind it. Callers
// that store a Comment therefore call this first. Before ')' or '}' nothing is consumed.
void Parser::ExpectSemi() {
  // A semicolon may be left out before a closing ")" or "}".
  if (tok_ == token::RPAREN || tok_ == token::RBRACE) return;
  switch (tok_) {
    case token::COMMA:
      // A ',' in place of a ';' is taken, with a complaint.
      ErrorExpected(pos_, "';'");
      Next();
      break;
    case token::SEMICOLON:
      Next();
      break;
    default:
      ErrorExpected(pos_, "';'");
      Advance(SyncSet::kStatement);
  }
}

// Tells a list loop whether to go on. Of the tokens other than a comma only "follow" ends the
// list; the rest are reported and answered with true, and the caller's Next then skips the
// offending token. For f(a b) a missing ',' is reported, b is dropped and the loop stops at ')'.
bool Parser::AtComma(std::string_view context, Token follow) {
  if (tok_ == token::COMMA) return true;
  if (tok_ != follow) {
    std::string msg = "missing ','";
    if (tok_ == token::SEMICOLON && lit_ == "\n") msg += " before newline";
    msg += " in ";
    msg += context;
    Error(pos_, msg);
    return true;  // as if the comma were there
  }
  return false;
}

// Skips to the next token of `set`. Stopping twice at the same token is
// allowed a few times only, so that recovery always makes progress.
void Parser::Advance(SyncSet set) {
  for (; tok_ != token::EOF_; Next()) {
    if (!InSyncSet(set, tok_)) continue;
    // The first stop at a place sets sync_pos_ and a count of 0. Ten more stops there are let
    // through; on the one after that neither test holds, and the loop moves past the token.
    // Without this, callers that consume nothing could come back to the same token for ever.
    if (pos_ == sync_pos_ && sync_count_ < 10) {
      ++sync_count_;
      return;
    }
    if (pos_ > sync_pos_) {
      sync_pos_ = pos_;
      sync_count_ = 0;
      return;
    }
  }
}

// An end computed for a node from broken source may lie outside the file. The end of the file is
// used then, so Bad nodes and messages keep to positions that the file can resolve.
Pos Parser::SafePos(Pos pos) {
  const Pos end = file_->PosAt(file_->Size());
  if (pos < file_->Base() || pos > end) return end;
  return pos;
}

// ---- Identifiers and lists -----------------------------------------------

ast::Ident* Parser::ParseIdent() {
  auto* id = New<ast::Ident>();
  id->NamePos = pos_;
  if (tok_ == token::IDENT) {
    id->Name = std::string(lit_);
    Next();
  } else {
    // A node comes back in any case, so callers need no null test. Expect reports the error and
    // consumes the token in the way.
    id->Name = "_";
    Expect(token::IDENT);
  }
  return id;
}

std::vector<ast::Ident*> Parser::ParseIdentList() {
  std::vector<ast::Ident*> list;
  list.push_back(ParseIdent());
  while (tok_ == token::COMMA) {
    Next();
    list.push_back(ParseIdent());
  }
  return list;
}

// Items go through CheckExpr, so type literals are refused. How '=' is read depends on in_rhs_,
// which ParseLhsList and ParseRhsList set around the call.
std::vector<ast::Expr*> Parser::ParseExprList() {
  std::vector<ast::Expr*> list;
  list.push_back(CheckExpr(ParseExpr()));
  while (tok_ == token::COMMA) {
    Next();
    list.push_back(CheckExpr(ParseExpr()));
  }
  return list;
}

std::vector<ast::Expr*> Parser::ParseLhsList() {
  const bool old = in_rhs_;
  // Off, so that the '=' after the list stays an assignment and is not read as a mistyped '=='.
  // The flag can be on here when the statement is in the body of a function literal inside a
  // right-hand side.
  in_rhs_ = false;
  std::vector<ast::Expr*> list = ParseExprList();
  in_rhs_ = old;
  return list;
}

std::vector<ast::Expr*> Parser::ParseRhsList() {
  const bool old = in_rhs_;
  // The old value is put back, not just cleared, because such lists nest: a function literal on a
  // right-hand side may hold whole statements of its own.
  in_rhs_ = true;
  std::vector<ast::Expr*> list = ParseExprList();
  in_rhs_ = old;
  return list;
}

// ---- Types ---------------------------------------------------------------

ast::Expr* Parser::ParseType() {
  if (ast::Expr* t = TryIdentOrType()) return t;
  // TryIdentOrType consumed nothing, so this is the token where the type should begin. It is saved
  // before Advance moves on, and the BadExpr then spans the skipped tokens.
  const Pos pos = pos_;
  ErrorExpected(pos, "type");
  Advance(SyncSet::kExpressionEnd);
  auto* bad = New<ast::BadExpr>();
  bad->From = pos;
  bad->To = pos_;
  return bad;
}

// The first name has been read by the caller. A '[' behind the type name is taken for type
// arguments without further test, since a qualified name cannot be a field or parameter name with
// an array type after it.
ast::Expr* Parser::ParseQualifiedIdent(ast::Ident* ident) {
  ast::Expr* type = ParseTypeName(ident);
  if (tok_ == token::LBRACK) type = ParseTypeInstance(type);
  return type;
}

// With null the first name is read here. The result is a bare Ident, or a SelectorExpr for p.T;
// ParseMethodSpec uses that difference to tell a possible method name from an embedded type.
ast::Expr* Parser::ParseTypeName(ast::Ident* ident) {
  if (ident == nullptr) ident = ParseIdent();
  if (tok_ != token::PERIOD) return ident;
  Next();
  auto* sel = New<ast::SelectorExpr>();
  sel->X = ident;
  sel->Sel = ParseIdent();
  return sel;
}

// One index gives an IndexExpr and several an IndexListExpr, so x[i] has the same shape whether i
// is an index or a type argument. The list must not be empty, or the result is an IndexListExpr
// without indices.
ast::Expr* Parser::PackIndexExpr(ast::Expr* x, Pos lbrack, std::vector<ast::Expr*> exprs, Pos rbrack) {
  if (exprs.size() == 1) {
    auto* ix = New<ast::IndexExpr>();
    ix->X = x;
    ix->Lbrack = lbrack;
    ix->Index = exprs.front();
    ix->Rbrack = rbrack;
    return ix;
  }
  auto* ix = New<ast::IndexListExpr>();
  ix->X = x;
  ix->Lbrack = lbrack;
  ix->Indices = std::move(exprs);
  ix->Rbrack = rbrack;
  return ix;
}

// T[A, B]: an instantiated type.
ast::Expr* Parser::ParseTypeInstance(ast::Expr* type) {
  const Pos opening = Expect(token::LBRACK);
  std::vector<ast::Expr*> list;
  // Between brackets a '{' cannot open the block of a control clause, so the level goes up while
  // the arguments are read: from -1 to 0 inside an if header.
  ++expr_lev_;
  while (tok_ != token::RBRACK && tok_ != token::EOF_) {
    list.push_back(ParseType());
    if (!AtComma("type argument list", token::RBRACK)) break;
    Next();
  }
  --expr_lev_;
  const Pos closing = ExpectClosing(token::RBRACK, "type argument list");
  // For T[] a BadExpr for the space between the brackets is used as the index, so readers of the
  // tree find no null Index.
  if (list.empty()) {
    ErrorExpected(closing, "type argument list");
    auto* bad = New<ast::BadExpr>();
    bad->From = opening + 1;
    bad->To = closing;
    auto* ix = New<ast::IndexExpr>();
    ix->X = type;
    ix->Lbrack = opening;
    ix->Index = bad;
    ix->Rbrack = closing;
    return ix;
  }
  return PackIndexExpr(type, opening, std::move(list), closing);
}

// After "[": [N]T, [...]T or []T. `len` is a length already parsed.
ast::ArrayType* Parser::ParseArrayType(Pos lbrack, ast::Expr* len) {
  // A length handed in means that the caller has read everything before the ']'. Otherwise it is
  // read here, and it stays null for a slice type []T.
  if (len == nullptr) {
    ++expr_lev_;
    if (tok_ == token::ELLIPSIS) {
      // An Ellipsis without an element type stands as the length of [...]T. CheckExprOrType looks
      // for exactly this node.
      auto* e = New<ast::Ellipsis>();
      e->EllipsisPos = pos_;
      len = e;
      Next();
    } else if (tok_ != token::RBRACK) {
      len = ParseRhs();
    }
    --expr_lev_;
  }
  if (tok_ == token::COMMA) {
    // [a, b]T: most likely a type parameter list gone wrong.
    Error(pos_, "unexpected comma; expecting ]");
    Next();
  }
  Expect(token::RBRACK);
  auto* a = New<ast::ArrayType>();
  a->Lbrack = lbrack;
  a->Len = len;
  a->Elt = ParseType();
  return a;
}

// In a struct, after a lone field name x and at "[": either a field x of
// array or slice type, or the embedded instantiated type x[...]. Sets *name
// to x for a field and to null for an embedded type.
void Parser::ParseArrayFieldOrTypeInstance(ast::Ident* x, ast::Ident** name, ast::Expr** type) {
  const Pos lbrack = Expect(token::LBRACK);
  // Remembered and not reported at once: the comma is fine in the embedded type x[P,] but wrong in
  // the field x [N,]E, and which of the two this is shows only after the ']'.
  Pos trailing_comma = token::NoPos;
  std::vector<ast::Expr*> args;
  if (tok_ != token::RBRACK) {
    ++expr_lev_;
    // Both readings are still open, a length expression and a type argument, so values and types
    // are let through.
    args.push_back(ParseRhsOrType());
    while (tok_ == token::COMMA) {
      const Pos comma = pos_;
      Next();
      if (tok_ == token::RBRACK) {
        trailing_comma = comma;
        break;
      }
      args.push_back(ParseRhsOrType());
    }
    --expr_lev_;
  }
  const Pos rbrack = Expect(token::RBRACK);
  if (args.empty()) {
    // x []E
    auto* a = New<ast::ArrayType>();
    a->Lbrack = lbrack;
    a->Elt = ParseType();
    *name = x;
    *type = a;
    return;
  }
  if (args.size() == 1) {
    // With one argument the token after ']' decides: a type there makes this the field x [N]E,
    // anything else the embedded x[P]. The test costs nothing, as TryIdentOrType consumes no token
    // when it returns null. Two or more arguments cannot be a length.
    if (ast::Expr* elt = TryIdentOrType()) {
      // x [N]E
      if (token::IsValid(trailing_comma)) Error(trailing_comma, "unexpected comma; expecting ]");
      auto* a = New<ast::ArrayType>();
      a->Lbrack = lbrack;
      a->Len = args.front();
      a->Elt = elt;
      *name = x;
      *type = a;
      return;
    }
  }
  // x[P], x[P1, P2]
  *name = nullptr;
  *type = PackIndexExpr(x, lbrack, std::move(args), rbrack);
}

ast::Field* Parser::ParseFieldDecl() {
  // Read before the first token is consumed, because Next clears lead_comment_.
  ast::CommentGroup* doc = lead_comment_;
  std::vector<ast::Ident*> names;
  ast::Expr* type = nullptr;

  if (tok_ == token::IDENT) {
    ast::Ident* name = ParseIdent();
    // The token after the first name decides. '}' is in the list because the last field needs no
    // semicolon, as in struct{ T }; a string is the tag of an embedded type.
    if (tok_ == token::PERIOD || tok_ == token::STRING || tok_ == token::SEMICOLON || tok_ == token::RBRACE) {
      // An embedded type.
      type = name;
      if (tok_ == token::PERIOD) type = ParseQualifiedIdent(name);
    } else {
      // name1, name2, ... T
      names.push_back(name);
      while (tok_ == token::COMMA) {
        Next();
        names.push_back(ParseIdent());
      }
      if (names.size() == 1 && tok_ == token::LBRACK) {
        ast::Ident* field_name = nullptr;
        ParseArrayFieldOrTypeInstance(name, &field_name, &type);
        // No name came back, so this was an embedded T[P] and the name belongs to the type. Empty
        // Names is what marks a field as embedded.
        if (field_name == nullptr) names.clear();
      } else {
        type = ParseType();
      }
    }
  } else {
    // "*" or "(": an embedded *T, or a parenthesised type, which the type
    // checker rejects.
    type = ParseType();
  }

  ast::BasicLit* tag = nullptr;
  if (tok_ == token::STRING) {
    tag = New<ast::BasicLit>();
    tag->ValuePos = pos_;
    tag->Kind = tok_;
    tag->Value = std::string(lit_);
    Next();
  }
  // Must come before line_comment_ is read below: it is the step past the semicolon that brings in
  // the comment at the end of the line.
  ExpectSemi();

  auto* field = New<ast::Field>();
  field->Doc = doc;
  field->Names = std::move(names);
  field->Type = type;
  field->Tag = tag;
  field->Comment = line_comment_;
  return field;
}

ast::StructType* Parser::ParseStructType() {
  auto* st = New<ast::StructType>();
  st->Struct = Expect(token::STRUCT);
  auto* fields = New<ast::FieldList>();
  fields->Opening = Expect(token::LBRACE);
  // ParseFieldDecl consumes each of these three tokens, so the loop always moves on. Any other
  // token ends it, and Expect reports whatever is not a '}'.
  while (tok_ == token::IDENT || tok_ == token::MUL || tok_ == token::LPAREN) {
    fields->List.push_back(ParseFieldDecl());
  }
  fields->Closing = Expect(token::RBRACE);
  st->Fields = fields;
  return st;
}

ast::StarExpr* Parser::ParsePointerType() {
  auto* star = New<ast::StarExpr>();
  star->Star = Expect(token::MUL);
  star->X = ParseType();
  return star;
}

ast::Expr* Parser::ParseDotsType() {
  auto* e = New<ast::Ellipsis>();
  e->EllipsisPos = Expect(token::ELLIPSIS);
  e->Elt = ParseType();
  return e;
}

// A type parameter's constraint: a type, or a union of ~terms.
ast::Expr* Parser::ParseTypeParamConstraint() {
  ast::Expr* x = nullptr;
  // '~' cannot begin a type, so EmbeddedElem reads that term itself when given null. For
  // int|~string, int is read here and the union is continued there.
  if (tok_ != token::TILDE) x = ParseType();
  return EmbeddedElem(x);
}

// One entry of a parameter list: a name, a type, or both. `name` is an
// identifier read already, or null.
void Parser::ParseParamDecl(ast::Ident* name, bool type_set_ok, ast::Ident** out_name, ast::Expr** out_type) {
  *out_name = nullptr;
  *out_type = nullptr;
  if (name == nullptr) {
    switch (tok_) {
      case token::IDENT:
        name = ParseIdent();
        break;
      case token::TILDE:
        // Outside a type parameter list '~' starts no entry: the name stays null and the error
        // below is raised.
        if (!type_set_ok) break;
        *out_type = EmbeddedElem(nullptr);  // a constraint without a name
        return;
      case token::MUL:
      case token::ARROW:
      case token::FUNC:
      case token::LBRACK:
      case token::CHAN:
      case token::MAP:
      case token::STRUCT:
      case token::INTERFACE:
      case token::LPAREN:
        *out_type = type_set_ok ? ParseTypeParamConstraint() : ParseType();
        return;
      case token::ELLIPSIS:
        *out_type = ParseDotsType();
        return;
      default:
        break;
    }
    if (name == nullptr) {
      // Both outputs are still null on this path, which makes ParseParameterList drop the entry.
      ErrorExpected(pos_, "')'");
      Advance(SyncSet::kExpressionEnd);
      return;
    }
  }

  // After a name.
  switch (tok_) {
    case token::IDENT:
    case token::MUL:
    case token::ARROW:
    case token::FUNC:
    case token::CHAN:
    case token::MAP:
    case token::STRUCT:
    case token::INTERFACE:
    case token::LPAREN:
      // name Type
      *out_name = name;
      *out_type = type_set_ok ? ParseTypeParamConstraint() : ParseType();
      return;
    case token::TILDE:
      *out_name = name;
      // Otherwise the '~' stays current, and AtComma reports a missing ',' there.
      if (type_set_ok) *out_type = EmbeddedElem(nullptr);
      return;
    case token::LBRACK: {
      // name "[" ...: a name of array or slice type, or an instantiated type.
      ast::Ident* field_name = nullptr;
      ast::Expr* type = nullptr;
      // For "a []int" both a name and a type come back; for T[P] the name is null and the entry
      // counts as a type alone. In a type parameter list the type may be the first term of a
      // union, as in P []int|[]string.
      ParseArrayFieldOrTypeInstance(name, &field_name, &type);
      if (type_set_ok && tok_ == token::OR) type = EmbeddedElem(type);
      *out_name = field_name;
      *out_type = type;
      return;
    }
    case token::ELLIPSIS:
      // name "..." Type
      *out_name = name;
      *out_type = ParseDotsType();
      return;
    case token::PERIOD: {
      // A qualified type name.
      ast::Expr* type = ParseQualifiedIdent(name);
      if (type_set_ok && tok_ == token::OR) type = EmbeddedElem(type);
      *out_type = type;
      return;
    }
    case token::OR:
      // A union with no name before it.
      if (type_set_ok) {
        *out_type = EmbeddedElem(name);
      } else {
        *out_name = name;
      }
      return;
    default:
      // A lone identifier: a name or a type, as the whole list decides.
      *out_name = name;
      return;
  }
}

std::vector<ast::Field*> Parser::ParseParameterList(ast::Ident* name0, ast::Expr* type0, Token closing) {
  // The closing token tells the two uses apart: ']' means type parameters, where unions are
  // allowed and names are required.
  const bool type_params = closing == token::RBRACK;
  const Pos list_start = name0 != nullptr ? name0->NamePos : pos_;
  // An entry is a lone identifier (name only), a type without a name, or
  // both.
  struct Entry {
    ast::Ident* name;
    ast::Expr* type;
    bool owns_type;  // false for a lone name that takes a later entry's type
  };
  std::vector<Entry> entries;
  int named = 0;  // entries with both a name and a type

  // name0 keeps the loop going once even at the closing token. For type T[P *[]int] the caller has
  // read the whole first pair, and ']' is already current.
  while (name0 != nullptr || (tok_ != closing && tok_ != token::EOF_)) {
    Entry e{nullptr, nullptr, true};
    if (type0 != nullptr) {
      // The caller read "name constraint" already.
      e.name = name0;
      e.type = EmbeddedElem(type0);
    } else {
      ParseParamDecl(name0, type_params, &e.name, &e.type);
    }
    // The first entry has used them up. If they stayed set, the loop condition would hold for ever
    // and the same entry would be added again and again.
    name0 = nullptr;
    type0 = nullptr;
    if (e.name != nullptr || e.type != nullptr) {
      if (e.name != nullptr && e.type != nullptr) ++named;
      entries.push_back(e);
    }
    if (!AtComma("parameter list", closing)) break;
    Next();
  }

  std::vector<ast::Field*> fields;
  if (entries.empty()) return fields;

  if (named == 0) {
    // Types only: the lone identifiers are type names. A type parameter
    // list needs names.
    for (const Entry& e : entries) {
      auto* f = New<ast::Field>();
      f->Type = e.type != nullptr ? e.type : e.name;
      fields.push_back(f);
    }
    if (type_params) Error(list_start, "all type parameters must be named");
    return fields;
  }

  if (named != static_cast<int>(entries.size())) {
    // Lone names take the type of the next entry that has one; a type
    // without a name, or names without a type after them, are errors. The
    // leftmost one is reported.
    bool ok = true;
    Pos missing = list_start;
    ast::Expr* next_type = nullptr;
    // Runs from the back because a lone name takes its type from an entry after it. For (a, b int,
    // c string) c and b have types of their own, and then a takes int from b, with owns_type set
    // to false.
    for (size_t i = entries.size(); i-- > 0;) {
      Entry& e = entries[i];
      if (e.type != nullptr) {
        next_type = e.type;
        if (e.name == nullptr) {
          ok = false;
          missing = ast::NodePos(e.type);
          // In (a int, []string) the second entry is a type alone. It gets the name "_", so that
          // after this loop all entries have both parts and the last loop needs no null tests.
          e.name = New<ast::Ident>();
          e.name->NamePos = missing;
          e.name->Name = "_";
        }
      } else if (next_type != nullptr) {
        e.type = next_type;
        e.owns_type = false;
      } else {
        ok = false;
        missing = e.name->NamePos;
        // In (a int, string) the word string was read as a lone name, and no later entry has a
        // type to lend, so a BadExpr fills the gap.
        auto* bad = New<ast::BadExpr>();
        bad->From = missing;
        bad->To = pos_;
        e.type = bad;
      }
    }
    if (!ok) {
      if (type_params) {
        Error(missing, "all type parameters must be named");
      } else {
        Error(list_start, "mixed named and unnamed parameters");
      }
    }
  }

  // A run of lone names and the entry whose type they took make one field.
  ast::Field* f = nullptr;
  // For (a, b int) a opens a field and leaves it open, as the type is not its own; b joins it,
  // sets the type and closes it. The last entry always owns its type, since types are lent from
  // later entries only, so no field is left open at the end.
  for (const Entry& e : entries) {
    if (f == nullptr) f = New<ast::Field>();
    f->Names.push_back(e.name);
    if (e.owns_type) {
      f->Type = e.type;
      fields.push_back(f);
      f = nullptr;
    }
  }
  return fields;
}

void Parser::ParseParameters(bool accept_type_params, ast::FieldList** type_params, ast::FieldList** params) {
  *type_params = nullptr;
  if (accept_type_params && tok_ == token::LBRACK) {
    auto* tp = New<ast::FieldList>();
    tp->Opening = pos_;
    Next();
    tp->List = ParseParameterList(nullptr, nullptr, token::RBRACK);
    tp->Closing = Expect(token::RBRACK);
    size_t n = 0;
    // A field without names counts as one, so the list is called empty only if no entry was read.
    // In that case *type_params stays null.
    for (ast::Field* f : tp->List) n += f->Names.empty() ? 1 : f->Names.size();
    if (n == 0) {
      Error(tp->Closing, "empty type parameter list");
    } else {
      *type_params = tp;
    }
  }
  auto* list = New<ast::FieldList>();
  list->Opening = Expect(token::LPAREN);
  if (tok_ != token::RPAREN) list->List = ParseParameterList(nullptr, nullptr, token::RPAREN);
  list->Closing = Expect(token::RPAREN);
  *params = list;
}

// A parenthesised result is read like a parameter list, names included. A single type becomes a
// list of one unnamed field whose parenthesis positions are not set. Null means that no result is
// declared.
ast::FieldList* Parser::ParseResult() {
  if (tok_ == token::LPAREN) {
    ast::FieldList* unused = nullptr;
    ast::FieldList* results = nullptr;
    ParseParameters(false, &unused, &results);
    return results;
  }
  if (ast::Expr* type = TryIdentOrType()) {
    auto* list = New<ast::FieldList>();
    auto* f = New<ast::Field>();
    f->Type = type;
    list->List.push_back(f);
    return list;
  }
  return nullptr;
}

ast::FuncType* Parser::ParseFuncType() {
  auto* ft = New<ast::FuncType>();
  ft->Func = Expect(token::FUNC);
  ast::FieldList* type_params = nullptr;
  // Type parameters are accepted here only to be reported below. That way the parse goes on at the
  // '(' behind them instead of failing at '['.
  ParseParameters(true, &type_params, &ft->Params);
  if (type_params != nullptr) Error(type_params->Opening, "function type must have no type parameters");
  ft->Results = ParseResult();
  return ft;
}

// Reads one interface entry that begins with a name. Names is filled for a method and left empty
// for an embedded type; ParseInterfaceType goes by that when it looks for the rest of a union such
// as T|U.
ast::Field* Parser::ParseMethodSpec() {
  ast::CommentGroup* doc = lead_comment_;
  std::vector<ast::Ident*> names;
  ast::Expr* type = nullptr;
  ast::Expr* x = ParseTypeName(nullptr);
  if (auto* ident = ast::As<ast::Ident>(x)) {
    if (tok_ == token::LBRACK) {
      // A method with type parameters (an error), or an embedded
      // instantiated type.
      const Pos lbrack = pos_;
      Next();
      ++expr_lev_;
      // m[T any](...) and T[A, B] look alike up to this point, so the first item is read as an
      // expression. A lone name followed by neither ',' nor ']' must have a constraint behind it,
      // and this is then the method form.
      ast::Expr* first = ParseExpr();
      --expr_lev_;
      auto* name0 = ast::As<ast::Ident>(first);
      if (name0 != nullptr && tok_ != token::COMMA && tok_ != token::RBRACK) {
        // m[T any](...)
        auto* tp = New<ast::FieldList>();
        tp->Opening = lbrack;
        tp->List = ParseParameterList(name0, nullptr, token::RBRACK);
        tp->Closing = Expect(token::RBRACK);
        Error(lbrack, "interface method must have no type parameters");
        auto* ft = New<ast::FuncType>();
        ast::FieldList* unused = nullptr;
        ParseParameters(false, &unused, &ft->Params);
        ft->Results = ParseResult();
        names.push_back(ident);
        type = ft;
      } else {
        // T[A, B]
        std::vector<ast::Expr*> list;
        list.push_back(first);
        if (AtComma("type argument list", token::RBRACK)) {
          Next();
          while (tok_ != token::RBRACK && tok_ != token::EOF_) {
            list.push_back(ParseType());
            if (!AtComma("type argument list", token::RBRACK)) break;
            Next();
          }
        }
        const Pos rbrack = ExpectClosing(token::RBRACK, "type argument list");
        type = PackIndexExpr(ident, lbrack, std::move(list), rbrack);
      }
    } else if (tok_ == token::LPAREN) {
      // m(...) ...
      auto* ft = New<ast::FuncType>();
      ast::FieldList* unused = nullptr;
      ParseParameters(false, &unused, &ft->Params);
      ft->Results = ParseResult();
      names.push_back(ident);
      type = ft;
    } else {
      type = x;  // an embedded type
    }
  } else {
    // A qualified embedded type, possibly instantiated.
    type = x;
    if (tok_ == token::LBRACK) type = ParseTypeInstance(type);
  }
  auto* f = New<ast::Field>();
  f->Doc = doc;
  f->Names = std::move(names);
  f->Type = type;
  return f;
}

// A union of terms, starting with x when it is already parsed.
ast::Expr* Parser::EmbeddedElem(ast::Expr* x) {
  if (x == nullptr) x = EmbeddedTerm();
  while (tok_ == token::OR) {
    // Builds to the left, so A|B|C becomes (A|B)|C, the same shape that ParseBinaryExpr gives to
    // operators of equal precedence.
    auto* b = New<ast::BinaryExpr>();
    b->X = x;
    b->OpPos = pos_;
    b->Op = token::OR;
    Next();
    b->Y = EmbeddedTerm();
    x = b;
  }
  return x;
}

ast::Expr* Parser::EmbeddedTerm() {
  if (tok_ == token::TILDE) {
    auto* u = New<ast::UnaryExpr>();
    u->OpPos = pos_;
    u->Op = token::TILDE;
    Next();
    u->X = ParseType();
    return u;
  }
  if (ast::Expr* t = TryIdentOrType()) return t;
  const Pos pos = pos_;
  ErrorExpected(pos, "~ term or type");
  Advance(SyncSet::kExpressionEnd);
  auto* bad = New<ast::BadExpr>();
  bad->From = pos;
  bad->To = pos_;
  return bad;
}

ast::InterfaceType* Parser::ParseInterfaceType() {
  auto* it = New<ast::InterfaceType>();
  it->Interface = Expect(token::INTERFACE);
  auto* methods = New<ast::FieldList>();
  methods->Opening = Expect(token::LBRACE);
  for (;;) {
    ast::Field* f = nullptr;
    if (tok_ == token::IDENT) {
      f = ParseMethodSpec();
      // A method cannot be a term of a union, so only an entry without a name is continued at a
      // '|'.
      if (f->Names.empty()) f->Type = EmbeddedElem(f->Type);
    } else if (tok_ == token::TILDE) {
      f = New<ast::Field>();
      f->Type = EmbeddedElem(nullptr);
    } else if (ast::Expr* t = TryIdentOrType()) {
      f = New<ast::Field>();
      f->Type = EmbeddedElem(t);
    } else {
      // Nothing was consumed and no entry can start here: '}' ends the list as it should, and any
      // other token is reported by the Expect after the loop.
      break;
    }
    ExpectSemi();
    f->Comment = line_comment_;
    methods->List.push_back(f);
  }
  methods->Closing = Expect(token::RBRACE);
  it->Methods = methods;
  return it;
}

ast::MapType* Parser::ParseMapType() {
  auto* m = New<ast::MapType>();
  m->Map = Expect(token::MAP);
  Expect(token::LBRACK);
  m->Key = ParseType();
  Expect(token::RBRACK);
  m->Value = ParseType();
  return m;
}

ast::ChanType* Parser::ParseChanType() {
  auto* c = New<ast::ChanType>();
  c->Begin = pos_;
  // Both directions unless an arrow narrows them: chan T keeps SEND and RECV, chan<- T ends with
  // SEND alone and <-chan T with RECV alone.
  c->Dir = ast::SEND | ast::RECV;
  if (tok_ == token::CHAN) {
    Next();
    if (tok_ == token::ARROW) {
      c->Arrow = pos_;
      Next();
      c->Dir = ast::SEND;
    }
  } else {
    c->Arrow = Expect(token::ARROW);
    Expect(token::CHAN);
    c->Dir = ast::RECV;
  }
  c->Value = ParseType();
  return c;
}

// Returns null, with no token consumed, when the current token cannot start a type; callers use
// that to test for an optional type. Once a type has begun, errors give Bad nodes inside it and
// not null.
ast::Expr* Parser::TryIdentOrType() {
  Nest nest(*this);
  switch (tok_) {
    case token::IDENT: {
      ast::Expr* type = ParseTypeName(nullptr);
      if (tok_ == token::LBRACK) type = ParseTypeInstance(type);
      return type;
    }
    case token::LBRACK: {
      const Pos lbrack = Expect(token::LBRACK);
      return ParseArrayType(lbrack, nullptr);
    }
    case token::STRUCT:
      return ParseStructType();
    case token::MUL:
      return ParsePointerType();
    case token::FUNC:
      return ParseFuncType();
    case token::INTERFACE:
      return ParseInterfaceType();
    case token::MAP:
      return ParseMapType();
    case token::CHAN:
    case token::ARROW:
      return ParseChanType();
    case token::LPAREN: {
      auto* p = New<ast::ParenExpr>();
      p->Lparen = pos_;
      Next();
      p->X = ParseType();
      p->Rparen = Expect(token::RPAREN);
      return p;
    }
    default:
      return nullptr;
  }
}

// ---- Expressions ---------------------------------------------------------

ast::BlockStmt* Parser::ParseBody() {
  auto* b = New<ast::BlockStmt>();
  b->Lbrace = Expect(token::LBRACE);
  b->List = ParseStmtList();
  b->Rbrace = ExpectOrNoPos(token::RBRACE);
  return b;
}

ast::Expr* Parser::ParseFuncTypeOrLit() {
  ast::FuncType* type = ParseFuncType();
  if (tok_ != token::LBRACE) return type;  // a function type only
  // In a control clause the level is -1. Raised to 0, it lets the statements of the body use
  // literals such as T{1}, whose '{' would otherwise be taken for the block of the clause.
  ++expr_lev_;
  auto* lit = New<ast::FuncLit>();
  lit->Type = type;
  lit->Body = ParseBody();
  --expr_lev_;
  return lit;
}

// Types are returned as well as values, because T(x), []T{1} and the first argument of make begin
// with a type. They are not refused here: callers pass the result through CheckExpr or
// CheckExprOrType once they know what may stand there.
ast::Expr* Parser::ParseOperand() {
  switch (tok_) {
    case token::IDENT:
      return ParseIdent();
    case token::INT:
    case token::FLOAT:
    case token::IMAG:
    case token::CHAR:
    case token::STRING: {
      auto* lit = New<ast::BasicLit>();
      lit->ValuePos = pos_;
      lit->Kind = tok_;
      lit->Value = std::string(lit_);
      Next();
      return lit;
    }
    case token::LPAREN: {
      auto* p = New<ast::ParenExpr>();
      p->Lparen = pos_;
      Next();
      // Parentheses lift the rule for control clauses: in "if x == (T{}) {" the level goes from -1
      // to 0 between them, so T{} is read as a literal and the last '{' opens the block.
      ++expr_lev_;
      p->X = ParseRhsOrType();  // types may be parenthesised: (*T)(x)
      --expr_lev_;
      p->Rparen = Expect(token::RPAREN);
      return p;
    }
    case token::FUNC:
      return ParseFuncTypeOrLit();
    default:
      break;
  }
  if (ast::Expr* type = TryIdentOrType()) return type;  // a conversion or literal type
  const Pos pos = pos_;
  ErrorExpected(pos, "operand");
  // Goes on to the next statement keyword, so the rest of a broken expression does not raise a row
  // of further errors.
  Advance(SyncSet::kStatement);
  auto* bad = New<ast::BadExpr>();
  bad->From = pos;
  bad->To = pos_;
  return bad;
}

ast::Expr* Parser::ParseSelector(ast::Expr* x) {
  auto* sel = New<ast::SelectorExpr>();
  sel->X = x;
  sel->Sel = ParseIdent();
  return sel;
}

ast::Expr* Parser::ParseTypeAssertion(ast::Expr* x) {
  auto* ta = New<ast::TypeAssertExpr>();
  ta->X = x;
  ta->Lparen = Expect(token::LPAREN);
  // A null Type is the mark by which IsTypeSwitchGuard knows x.(type) from an ordinary assertion.
  if (tok_ == token::TYPE) {
    Next();  // x.(type): Type stays null
  } else {
    ta->Type = ParseType();
  }
  ta->Rparen = Expect(token::RPAREN);
  return ta;
}

ast::Expr* Parser::ParseIndexOrSliceOrInstance(ast::Expr* x) {
  const Pos lbrack = Expect(token::LBRACK);
  if (tok_ == token::RBRACK) {
    // x[]: taken for tolerance, with a complaint.
    ErrorExpected(pos_, "operand");
    const Pos rbrack = pos_;
    Next();
    auto* bad = New<ast::BadExpr>();
    bad->From = rbrack;
    bad->To = rbrack;
    auto* ix = New<ast::IndexExpr>();
    ix->X = x;
    ix->Lbrack = lbrack;
    ix->Index = bad;
    ix->Rbrack = rbrack;
    return ix;
  }
  ++expr_lev_;
  // The slots stand for low, high and max. The index behind colon number n goes into slot n, so
  // x[:b] leaves slot 0 null and puts b into slot 1.
  ast::Expr* index[3] = {nullptr, nullptr, nullptr};
  Pos colons[2] = {token::NoPos, token::NoPos};
  int ncolons = 0;
  std::vector<ast::Expr*> args;
  if (tok_ != token::COLON) {
    // An index or a type argument: types are allowed.
    index[0] = ParseRhsOrType();
  }
  if (tok_ == token::COLON) {
    while (tok_ == token::COLON && ncolons < 2) {
      colons[ncolons++] = pos_;
      Next();
      // An index may be left out, as in x[a:], and its slot stays null. Whether that is allowed
      // with two colons is checked after the ']'.
      if (tok_ != token::COLON && tok_ != token::RBRACK && tok_ != token::EOF_) index[ncolons] = ParseRhs();
    }
  } else if (tok_ == token::COMMA) {
    args.push_back(index[0]);
    while (tok_ == token::COMMA) {
      Next();
      // A comma right before ']' is accepted and adds nothing, so x[A,] has one argument and
      // PackIndexExpr makes it a plain IndexExpr.
      if (tok_ != token::RBRACK && tok_ != token::EOF_) args.push_back(ParseType());
    }
  }
  --expr_lev_;
  const Pos rbrack = Expect(token::RBRACK);

  if (ncolons > 0) {
    auto* s = New<ast::SliceExpr>();
    s->X = x;
    s->Lbrack = lbrack;
    s->Low = index[0];
    s->High = index[1];
    s->Max = index[2];
    s->Rbrack = rbrack;
    if (ncolons == 2) {
      s->Slice3 = true;
      // Both indices are required; without this check gofmt would pass
      // invalid programs on.
      if (s->High == nullptr) {
        Error(colons[0], "2nd index required in 3-index slice");
        auto* bad = New<ast::BadExpr>();
        bad->From = colons[0] + 1;
        bad->To = colons[1];
        s->High = bad;
      }
      if (s->Max == nullptr) {
        Error(colons[1], "3rd index required in 3-index slice");
        auto* bad = New<ast::BadExpr>();
        bad->From = colons[1] + 1;
        bad->To = rbrack;
        s->Max = bad;
      }
    }
    return s;
  }
  if (args.empty()) {
    auto* ix = New<ast::IndexExpr>();
    ix->X = x;
    ix->Lbrack = lbrack;
    ix->Index = index[0];
    ix->Rbrack = rbrack;
    return ix;
  }
  return PackIndexExpr(x, lbrack, std::move(args), rbrack);
}

ast::CallExpr* Parser::ParseCallOrConversion(ast::Expr* fun) {
  auto* call = New<ast::CallExpr>();
  call->Fun = fun;
  call->Lparen = Expect(token::LPAREN);
  ++expr_lev_;
  // After "..." the loop ends, so at most a ',' may follow the last argument. In f(xs..., y) the y
  // is then reported where ')' is expected.
  while (tok_ != token::RPAREN && tok_ != token::EOF_ && !token::IsValid(call->Ellipsis)) {
    call->Args.push_back(ParseRhsOrType());  // make([]T, n) takes a type
    if (tok_ == token::ELLIPSIS) {
      call->Ellipsis = pos_;
      Next();
    }
    if (!AtComma("argument list", token::RPAREN)) break;
    Next();
  }
  --expr_lev_;
  call->Rparen = ExpectClosing(token::RPAREN, "argument list");
  return call;
}

// In a composite literal a bare '{' starts an element whose type is left out, as in [][]int{{1},
// {2}}. Its literal gets a null Type.
ast::Expr* Parser::ParseValue() {
  if (tok_ == token::LBRACE) return ParseLiteralValue(nullptr);
  return CheckExpr(ParseExpr());
}

// The key is read like a value, since the key of a map literal may itself be a literal with its
// type left out.
ast::Expr* Parser::ParseElement() {
  ast::Expr* x = ParseValue();
  if (tok_ != token::COLON) return x;
  auto* kv = New<ast::KeyValueExpr>();
  kv->Key = x;
  kv->Colon = pos_;
  Next();
  kv->Value = ParseValue();
  return kv;
}

std::vector<ast::Expr*> Parser::ParseElementList() {
  std::vector<ast::Expr*> list;
  while (tok_ != token::RBRACE && tok_ != token::EOF_) {
    list.push_back(ParseElement());
    if (!AtComma("composite literal", token::RBRACE)) break;
    Next();
  }
  return list;
}

ast::Expr* Parser::ParseLiteralValue(ast::Expr* type) {
  Nest nest(*this);
  auto* lit = New<ast::CompositeLit>();
  lit->Type = type;
  lit->Lbrace = Expect(token::LBRACE);
  // The elements may hold literals of named types even in a control clause. In "range []T{T{1}} {"
  // the outer literal is read at level -1, and the inner T{1} needs the level of 0 set here.
  ++expr_lev_;
  if (tok_ != token::RBRACE) lit->Elts = ParseElementList();
  --expr_lev_;
  lit->Rbrace = ExpectClosing(token::RBRACE, "composite literal");
  return lit;
}

// Reports types where only an expression may stand.
ast::Expr* Parser::CheckExpr(ast::Expr* x) {
  // Parentheses are looked through, so ([]int) is refused just as []int is, and the BadExpr covers
  // them too. A name such as int passes, because the parser cannot tell the name of a type from
  // that of a variable.
  switch (Unparen(x)->kind) {
    case ast::Kind::ArrayType:
    case ast::Kind::StructType:
    case ast::Kind::FuncType:
    case ast::Kind::InterfaceType:
    case ast::Kind::MapType:
    case ast::Kind::ChanType:
    case ast::Kind::Ellipsis:
    case ast::Kind::KeyValueExpr: {
      ErrorExpected(ast::NodePos(x), "expression");
      auto* bad = New<ast::BadExpr>();
      bad->From = ast::NodePos(x);
      bad->To = SafePos(ast::NodeEnd(x));
      return bad;
    }
    default:
      return x;
  }
}

// Reports [...]T where an expression or a type may stand: only a composite
// literal may have that type.
ast::Expr* Parser::CheckExprOrType(ast::Expr* x) {
  // [...]int{1, 2} does not get caught here: ParsePrimaryExpr has turned it into a CompositeLit by
  // the time its result is checked.
  if (auto* a = ast::As<ast::ArrayType>(Unparen(x))) {
    if (auto* e = ast::As<ast::Ellipsis>(a->Len)) {
      Error(e->EllipsisPos, "expected array length, found '...'");
      auto* bad = New<ast::BadExpr>();
      bad->From = ast::NodePos(x);
      bad->To = SafePos(ast::NodeEnd(x));
      return bad;
    }
  }
  return x;
}

// x is an operand read already, or null to read one. Each round wraps x in one suffix, so
// a.b[i](c) becomes a call of an index of a selector. The first token that is no suffix ends the
// loop and stays current.
ast::Expr* Parser::ParsePrimaryExpr(ast::Expr* x) {
  if (x == nullptr) x = ParseOperand();
  for (;;) {
    switch (tok_) {
      case token::PERIOD:
        Next();
        switch (tok_) {
          case token::IDENT:
            // A selector or a call may follow a type, as in (*T).Method or []byte(s), so types are
            // let through for them. A type assertion and an index go through CheckExpr instead,
            // which refuses type literals.
            x = ParseSelector(CheckExprOrType(x));
            break;
          case token::LPAREN:
            x = ParseTypeAssertion(CheckExpr(x));
            break;
          default: {
            const Pos pos = pos_;
            ErrorExpected(pos, "selector or type assertion");
            // Keep the tree valid; skip the token unless it closes a block.
            if (tok_ != token::RBRACE) Next();
            auto* sel = New<ast::Ident>();
            sel->NamePos = pos;
            sel->Name = "_";
            auto* s = New<ast::SelectorExpr>();
            s->X = x;
            s->Sel = sel;
            x = s;
          }
        }
        break;
      case token::LBRACK:
        x = ParseIndexOrSliceOrInstance(CheckExpr(x));
        break;
      case token::LPAREN:
        x = ParseCallOrConversion(CheckExprOrType(x));
        break;
      case token::LBRACE: {
        // A composite literal, or the block of a control clause.
        ast::Expr* t = Unparen(x);
        // The form of x decides whether '{' can belong to it. Names, selectors and indices may be
        // types, but in "if x == T {" they may also end the condition. Written-out types such as
        // []T or map[K]V take the '{' even there. Other forms, a call for example, leave it to the
        // caller.
        switch (t->kind) {
          case ast::Kind::BadExpr:
          case ast::Kind::Ident:
          case ast::Kind::SelectorExpr:
          case ast::Kind::IndexExpr:
          case ast::Kind::IndexListExpr:
            // A type name: in a control clause, "{" opens the block.
            if (expr_lev_ < 0) return x;
            break;
          case ast::Kind::ArrayType:
          case ast::Kind::StructType:
          case ast::Kind::MapType:
            break;
          default:
            return x;
        }
        if (t != x) Error(ast::NodePos(t), "cannot parenthesize type in composite literal");
        x = ParseLiteralValue(x);
        break;
      }
      default:
        return x;
    }
  }
}

// The operand is itself a unary expression, so the operator binds tighter than a binary one: -a*b
// is (-a)*b. '~' is taken as an operator here because ParseTypeSpec reads a possible constraint as
// an expression first.
ast::Expr* Parser::ParseUnaryExpr() {
  Nest nest(*this);
  switch (tok_) {
    case token::ADD:
    case token::SUB:
    case token::NOT:
    case token::XOR:
    case token::AND:
    case token::TILDE: {
      auto* u = New<ast::UnaryExpr>();
      u->OpPos = pos_;
      u->Op = tok_;
      Next();
      u->X = CheckExpr(ParseUnaryExpr());
      return u;
    }
    case token::ARROW: {
      // A receive, or a channel type.
      const Pos arrow = pos_;
      Next();
      // What follows the arrow is read before its meaning is settled: a channel type makes this
      // <-chan T, anything else a receive.
      ast::Expr* x = ParseUnaryExpr();
      if (auto* ct = ast::As<ast::ChanType>(x)) {
        // <-chan T: the arrow joins the leftmost chan.
        int dir = ast::SEND;
        Pos a = arrow;
        // For "<-chan<- chan int" the operand was read as chan<- (chan int). The first arrow makes
        // the outer chan a receiving one, and the arrow it had moves on to the inner chan, which
        // gives <-chan (<-chan int). The loop goes on as long as an arrow is left over in this
        // way.
        while (ct != nullptr && dir == ast::SEND) {
          if (ct->Dir == ast::RECV) ErrorExpected(ct->Arrow, "'chan'");  // <-(<-chan T)
          const Pos next_arrow = ct->Arrow;
          ct->Begin = a;
          ct->Arrow = a;
          dir = ct->Dir;
          ct->Dir = ast::RECV;
          a = next_arrow;
          ct = ast::As<ast::ChanType>(ct->Value);
        }
        // In "<-chan<- int" the second arrow is left over and there is no inner chan for it to
        // join.
        if (dir == ast::SEND) ErrorExpected(a, "channel type");
        return x;
      }
      auto* u = New<ast::UnaryExpr>();
      u->OpPos = arrow;
      u->Op = token::ARROW;
      u->X = CheckExpr(x);
      return u;
    }
    case token::MUL: {
      // A pointer type or an indirection.
      auto* s = New<ast::StarExpr>();
      s->Star = pos_;
      Next();
      // A type is accepted behind '*', because *T may be a pointer type or an indirection. Both
      // give a StarExpr, and the parser does not tell them apart.
      s->X = CheckExprOrType(ParseUnaryExpr());
      return s;
    }
    default:
      return ParsePrimaryExpr(nullptr);
  }
}

// `check` reports operands that are types; a type parameter list, which
// starts out like an expression, is read without it.
ast::Expr* Parser::ParseBinaryExpr(ast::Expr* x, int prec1, bool check) {
  // Climbs by precedence: the loop takes operators of at least prec1, and a right operand takes
  // only those that bind tighter than its own operator. For a - b - c the right side of the first
  // '-' stops at the second one, so the loop builds (a - b) - c.
  if (x == nullptr) x = ParseUnaryExpr();
  for (;;) {
    // In a right-hand side, "=" is most likely a mistyped "==".
    Token op = tok_;
    if (in_rhs_ && op == token::ASSIGN) op = token::EQL;
    const int prec = token::Precedence(op);
    if (prec < prec1) return x;
    auto* b = New<ast::BinaryExpr>();
    // Asks for the replaced operator, so a '=' in a right-hand side is reported as: expected '==',
    // found '='. Expect consumes it all the same, and the parse goes on as if '==' had been
    // written.
    b->OpPos = Expect(op);
    b->Op = op;
    ast::Expr* y = ParseBinaryExpr(nullptr, prec + 1, check);
    if (check) {
      // After the right operand, so that its errors come first.
      x = CheckExpr(x);
      y = CheckExpr(y);
    }
    b->X = x;
    b->Y = y;
    x = b;
  }
}

// The operands of a binary operator have been checked, but a result without one may still be a
// type. Callers that need a value pass it through CheckExpr.
ast::Expr* Parser::ParseExpr() { return ParseBinaryExpr(nullptr, token::kLowestPrec + 1, true); }

ast::Expr* Parser::ParseRhs() {
  const bool old = in_rhs_;
  in_rhs_ = true;
  ast::Expr* x = CheckExpr(ParseExpr());
  in_rhs_ = old;
  return x;
}

// Differs from ParseRhs in the check alone: type literals pass, and only [...]T is refused. It
// serves the places where a value and a type are both possible, such as call arguments and the
// first item in brackets.
ast::Expr* Parser::ParseRhsOrType() {
  const bool old = in_rhs_;
  in_rhs_ = true;
  ast::Expr* x = CheckExprOrType(ParseExpr());
  in_rhs_ = old;
  return x;
}

// ---- Statements ----------------------------------------------------------

void Parser::CheckAssignStmt(ast::AssignStmt* as) {
  // A left operand that is no plain name, as in a.b := 1, is reported, but the statement keeps it.
  for (ast::Expr* x : as->Lhs) {
    if (!ast::Is<ast::Ident>(x)) Error(ast::NodePos(x), "expected identifier on left side of :=");
  }
}

// x = 1, x++, x <- 1, x: and x alone all start alike, so the operand list is read first and the
// token after it picks the statement. *is_range is written on every call, so the pointer must not
// be null, even in modes that cannot find a range. The closing semicolon is left to the caller.
ast::Stmt* Parser::ParseSimpleStmt(SimpleMode mode, bool* is_range) {
  *is_range = false;
  std::vector<ast::Expr*> x = ParseLhsList();

  switch (tok_) {
    case token::DEFINE:
    case token::ASSIGN:
    case token::ADD_ASSIGN:
    case token::SUB_ASSIGN:
    case token::MUL_ASSIGN:
    case token::QUO_ASSIGN:
    case token::REM_ASSIGN:
    case token::AND_ASSIGN:
    case token::OR_ASSIGN:
    case token::XOR_ASSIGN:
    case token::SHL_ASSIGN:
    case token::SHR_ASSIGN:
    case token::AND_NOT_ASSIGN: {
      auto* as = New<ast::AssignStmt>();
      as->Lhs = std::move(x);
      as->TokPos = pos_;
      as->Tok = tok_;
      Next();
      // In any other case the word range falls through to ParseRhsList, which reports it as a
      // missing operand; x += range y is an example.
      if (mode == SimpleMode::kRangeOk && tok_ == token::RANGE &&
          (as->Tok == token::DEFINE || as->Tok == token::ASSIGN)) {
        // The range clause is packed as a unary operator and made the only right-hand value.
        // ParseForStmt takes it apart again to build the RangeStmt.
        auto* r = New<ast::UnaryExpr>();
        r->OpPos = pos_;
        r->Op = token::RANGE;
        Next();
        r->X = ParseRhs();
        as->Rhs.push_back(r);
        *is_range = true;
      } else {
        as->Rhs = ParseRhsList();
      }
      if (as->Tok == token::DEFINE) CheckAssignStmt(as);
      return as;
    }
    default:
      break;
  }

  if (x.size() > 1) ErrorExpected(ast::NodePos(x.front()), "1 expression");  // go on with the first

  switch (tok_) {
    case token::COLON: {
      const Pos colon = pos_;
      Next();
      // Labels are accepted only in the mode that ParseStmt passes. In the header of an if, for or
      // switch the same text is an error, and so is a label that is not a plain name.
      if (auto* label = ast::As<ast::Ident>(x.front()); label != nullptr && mode == SimpleMode::kLabelOk) {
        auto* ls = New<ast::LabeledStmt>();
        ls->Label = label;
        ls->Colon = colon;
        ls->Stmt = ParseStmt();
        return ls;
      }
      Error(colon, "illegal label declaration");
      auto* bad = New<ast::BadStmt>();
      bad->From = ast::NodePos(x.front());
      bad->To = colon + 1;
      return bad;
    }
    case token::ARROW: {
      auto* s = New<ast::SendStmt>();
      s->Chan = x.front();
      s->Arrow = pos_;
      Next();
      s->Value = ParseRhs();
      return s;
    }
    case token::INC:
    case token::DEC: {
      auto* s = New<ast::IncDecStmt>();
      s->X = x.front();
      s->TokPos = pos_;
      s->Tok = tok_;
      Next();
      return s;
    }
    default: {
      auto* s = New<ast::ExprStmt>();
      s->X = x.front();
      return s;
    }
  }
}

// Returns null for anything but a call, and the go or defer statement then becomes a BadStmt. A
// conversion cannot be told from a call here and passes.
ast::CallExpr* Parser::ParseCallExpr(std::string_view call_type) {
  ast::Expr* x = ParseRhsOrType();  // a conversion (T)(x) parses as a call too
  if (auto* call = ast::As<ast::CallExpr>(x)) return call;
  if (!ast::Is<ast::BadExpr>(x)) {
    // Only a new error is worth reporting.
    Error(SafePos(ast::NodeEnd(x)), "function must be invoked in " + std::string(call_type) + " statement");
  }
  return nullptr;
}

ast::Stmt* Parser::ParseGoStmt() {
  const Pos pos = Expect(token::GO);
  ast::CallExpr* call = ParseCallExpr("go");
  ExpectSemi();
  if (call == nullptr) {
    auto* bad = New<ast::BadStmt>();
    bad->From = pos;
    // "go" is two characters long, so the BadStmt covers the keyword. The tokens behind it have
    // been consumed already.
    bad->To = pos + 2;
    return bad;
  }
  auto* s = New<ast::GoStmt>();
  s->Go = pos;
  s->Call = call;
  return s;
}

ast::Stmt* Parser::ParseDeferStmt() {
  const Pos pos = Expect(token::DEFER);
  ast::CallExpr* call = ParseCallExpr("defer");
  ExpectSemi();
  if (call == nullptr) {
    auto* bad = New<ast::BadStmt>();
    bad->From = pos;
    // The length of the word "defer".
    bad->To = pos + 5;
    return bad;
  }
  auto* s = New<ast::DeferStmt>();
  s->Defer = pos;
  s->Call = call;
  return s;
}

ast::ReturnStmt* Parser::ParseReturnStmt() {
  auto* s = New<ast::ReturnStmt>();
  s->Return = Expect(token::RETURN);
  if (tok_ != token::SEMICOLON && tok_ != token::RBRACE) s->Results = ParseRhsList();
  ExpectSemi();
  return s;
}

ast::BranchStmt* Parser::ParseBranchStmt(Token tok) {
  auto* s = New<ast::BranchStmt>();
  s->TokPos = Expect(tok);
  s->Tok = tok;
  // fallthrough takes no label, so a name behind it stays current and ExpectSemi reports it.
  if (tok != token::FALLTHROUGH && tok_ == token::IDENT) s->Label = ParseIdent();
  ExpectSemi();
  return s;
}

// The expression of a statement that stands where an expression is wanted.
ast::Expr* Parser::MakeExpr(ast::Stmt* s, std::string_view want) {
  // Null passes through without an error, so "for {" gets a null Cond and "switch {" a null Tag.
  if (s == nullptr) return nullptr;
  if (auto* es = ast::As<ast::ExprStmt>(s)) return CheckExpr(es->X);
  // "if x = y {" comes here as an assignment, because the left side is read with in_rhs_ off and
  // its '=' is not taken for '=='.
  const char* found = ast::Is<ast::AssignStmt>(s) ? "assignment" : "simple statement";
  Error(ast::NodePos(s),
        "expected " + std::string(want) + ", found " + found + " (missing parentheses around composite literal?)");
  auto* bad = New<ast::BadExpr>();
  bad->From = ast::NodePos(s);
  bad->To = SafePos(ast::NodeEnd(s));
  return bad;
}

void Parser::ParseIfHeader(ast::Stmt** init, ast::Expr** cond) {
  *init = nullptr;
  *cond = nullptr;
  // Tested before expr_lev_ is changed, so this return has nothing to restore.
  if (tok_ == token::LBRACE) {
    Error(pos_, "missing condition in if statement");
    auto* bad = New<ast::BadExpr>();
    bad->From = pos_;
    bad->To = pos_;
    *cond = bad;
    return;
  }
  const int prev_lev = expr_lev_;
  // Below 0 a '{' behind a name opens the body of the if and does not start a composite literal.
  // Parentheses and brackets raise the level again for what they enclose.
  expr_lev_ = -1;

  if (tok_ != token::SEMICOLON) {
    // A var declaration is not allowed here; take it with a complaint.
    if (tok_ == token::VAR) {
      Next();
      Error(pos_, "var declaration not allowed in 'IF' initializer");
    }
    bool ignored = false;
    *init = ParseSimpleStmt(SimpleMode::kBasic, &ignored);
  }

  ast::Stmt* cond_stmt = nullptr;
  Pos semi_pos = token::NoPos;
  bool semi_newline = false;
  if (tok_ != token::LBRACE) {
    if (tok_ == token::SEMICOLON) {
      semi_pos = pos_;
      // Must be noted before Next replaces lit_. It picks the message when no condition follows:
      // after a line end the '{' was probably put on the next line, while after a written ';' the
      // condition is missing.
      semi_newline = lit_ == "\n";
      Next();
    } else {
      Expect(token::SEMICOLON);
    }
    if (tok_ != token::LBRACE) {
      bool ignored = false;
      cond_stmt = ParseSimpleStmt(SimpleMode::kBasic, &ignored);
    }
  } else {
    // No ';' came before the '{', so what was read as the init statement was in fact the
    // condition.
    cond_stmt = *init;
    *init = nullptr;
  }

  if (cond_stmt != nullptr) {
    *cond = MakeExpr(cond_stmt, "boolean expression");
  } else if (token::IsValid(semi_pos)) {
    Error(semi_pos,
          semi_newline ? "unexpected newline, expecting { after if clause" : "missing condition in if statement");
  }
  if (*cond == nullptr) {
    // Whatever went wrong above, the IfStmt gets a condition node, so readers of the tree need no
    // null test.
    auto* bad = New<ast::BadExpr>();
    bad->From = pos_;
    bad->To = pos_;
    *cond = bad;
  }
  expr_lev_ = prev_lev;
}

ast::IfStmt* Parser::ParseIfStmt() {
  Nest nest(*this);
  auto* s = New<ast::IfStmt>();
  s->If = Expect(token::IF);
  ParseIfHeader(&s->Init, &s->Cond);
  s->Body = ParseBlockStmt();
  if (tok_ == token::ELSE) {
    Next();
    switch (tok_) {
      case token::IF:
        // The inner if takes the closing semicolon itself, so none is expected here. A chain of
        // else-ifs recurses, and each link uses up one nesting level.
        s->Else = ParseIfStmt();
        break;
      case token::LBRACE:
        s->Else = ParseBlockStmt();
        ExpectSemi();
        break;
      default: {
        ErrorExpected(pos_, "if statement or block");
        auto* bad = New<ast::BadStmt>();
        bad->From = pos_;
        bad->To = pos_;
        s->Else = bad;
      }
    }
  } else {
    ExpectSemi();
  }
  return s;
}

std::vector<ast::Expr*> Parser::ParseTypeList() {
  std::vector<ast::Expr*> list;
  list.push_back(ParseType());
  while (tok_ == token::COMMA) {
    Next();
    list.push_back(ParseType());
  }
  return list;
}

ast::CaseClause* Parser::ParseCaseClause(bool type_switch) {
  auto* c = New<ast::CaseClause>();
  c->Case = pos_;
  if (tok_ == token::CASE) {
    Next();
    // The cases of a type switch are types. Otherwise they are values read as a right-hand side,
    // so "case x = 1:" is reported as a mistyped '=='.
    c->List = type_switch ? ParseTypeList() : ParseRhsList();
  } else {
    Expect(token::DEFAULT);
  }
  c->Colon = Expect(token::COLON);
  // The body ends at the next case or default or at '}', which ParseStmtList leaves for the loop
  // of the enclosing switch.
  c->Body = ParseStmtList();
  return c;
}

// x.(type), or v := x.(type).
bool Parser::IsTypeSwitchGuard(ast::Stmt* s) {
  if (s == nullptr) return false;
  if (auto* es = ast::As<ast::ExprStmt>(s)) {
    auto* ta = ast::As<ast::TypeAssertExpr>(es->X);
    return ta != nullptr && ta->Type == nullptr;
  }
  if (auto* as = ast::As<ast::AssignStmt>(s)) {
    if (as->Lhs.size() == 1 && as->Rhs.size() == 1) {
      auto* ta = ast::As<ast::TypeAssertExpr>(as->Rhs.front());
      if (ta != nullptr && ta->Type == nullptr) {
        if (as->Tok == token::ASSIGN) {
          // v = x.(type): taken, with a complaint.
          Error(as->TokPos, "expected ':=', found '='");
          return true;
        }
        return as->Tok == token::DEFINE;
      }
    }
  }
  return false;
}

ast::Stmt* Parser::ParseSwitchStmt() {
  const Pos pos = Expect(token::SWITCH);
  ast::Stmt* s1 = nullptr;
  ast::Stmt* s2 = nullptr;
  if (tok_ != token::LBRACE) {
    const int prev_lev = expr_lev_;
    expr_lev_ = -1;
    bool ignored = false;
    if (tok_ != token::SEMICOLON) s2 = ParseSimpleStmt(SimpleMode::kBasic, &ignored);
    if (tok_ == token::SEMICOLON) {
      Next();
      // In "switch x := f(); x {" the first statement turns out to be the init part, and the x
      // behind the ';' is read into s2. Without a ';' the only statement stays in s2 as the tag.
      s1 = s2;
      s2 = nullptr;
      if (tok_ != token::LBRACE) s2 = ParseSimpleStmt(SimpleMode::kBasic, &ignored);
    }
    expr_lev_ = prev_lev;
  }
  // Must be known before the body is read, since it decides whether the clauses list types or
  // expressions. The call can also report an error, so it is made once and its result kept.
  const bool type_switch = IsTypeSwitchGuard(s2);
  auto* body = New<ast::BlockStmt>();
  body->Lbrace = Expect(token::LBRACE);
  while (tok_ == token::CASE || tok_ == token::DEFAULT) body->List.push_back(ParseCaseClause(type_switch));
  body->Rbrace = Expect(token::RBRACE);
  ExpectSemi();
  if (type_switch) {
    auto* ts = New<ast::TypeSwitchStmt>();
    ts->Switch = pos;
    ts->Init = s1;
    ts->Assign = s2;
    ts->Body = body;
    return ts;
  }
  auto* sw = New<ast::SwitchStmt>();
  sw->Switch = pos;
  sw->Init = s1;
  sw->Tag = MakeExpr(s2, "switch expression");
  sw->Body = body;
  return sw;
}

// The operand list is read first, and the token behind it decides: '<-' makes a send, '=' or ':='
// an assignment with one value on the right, and any other token leaves a lone expression.
ast::CommClause* Parser::ParseCommClause() {
  auto* c = New<ast::CommClause>();
  c->Case = pos_;
  if (tok_ == token::CASE) {
    Next();
    std::vector<ast::Expr*> lhs = ParseLhsList();
    if (tok_ == token::ARROW) {
      // A send.
      if (lhs.size() > 1) ErrorExpected(ast::NodePos(lhs.front()), "1 expression");
      auto* s = New<ast::SendStmt>();
      s->Chan = lhs.front();
      s->Arrow = pos_;
      Next();
      s->Value = ParseRhs();
      c->Comm = s;
    } else if (tok_ == token::ASSIGN || tok_ == token::DEFINE) {
      // A receive with assignment.
      if (lhs.size() > 2) {
        ErrorExpected(ast::NodePos(lhs.front()), "1 or 2 expressions");
        // The surplus is cut off after the report, so the node has at most two operands on its
        // left side.
        lhs.resize(2);
      }
      auto* as = New<ast::AssignStmt>();
      as->Lhs = std::move(lhs);
      as->TokPos = pos_;
      as->Tok = tok_;
      Next();
      as->Rhs.push_back(ParseRhs());
      if (as->Tok == token::DEFINE) CheckAssignStmt(as);
      c->Comm = as;
    } else {
      // A lone receive.
      if (lhs.size() > 1) ErrorExpected(ast::NodePos(lhs.front()), "1 expression");
      auto* s = New<ast::ExprStmt>();
      s->X = lhs.front();
      c->Comm = s;
    }
  } else {
    Expect(token::DEFAULT);
  }
  c->Colon = Expect(token::COLON);
  c->Body = ParseStmtList();
  return c;
}

ast::SelectStmt* Parser::ParseSelectStmt() {
  auto* s = New<ast::SelectStmt>();
  s->Select = Expect(token::SELECT);
  auto* body = New<ast::BlockStmt>();
  body->Lbrace = Expect(token::LBRACE);
  while (tok_ == token::CASE || tok_ == token::DEFAULT) body->List.push_back(ParseCommClause());
  body->Rbrace = Expect(token::RBRACE);
  ExpectSemi();
  s->Body = body;
  return s;
}

ast::Stmt* Parser::ParseForStmt() {
  const Pos pos = Expect(token::FOR);
  ast::Stmt* s1 = nullptr;
  ast::Stmt* s2 = nullptr;
  ast::Stmt* s3 = nullptr;
  bool is_range = false;
  if (tok_ != token::LBRACE) {
    const int prev_lev = expr_lev_;
    expr_lev_ = -1;
    if (tok_ != token::SEMICOLON) {
      if (tok_ == token::RANGE) {
        // for range x
        auto* as = New<ast::AssignStmt>();
        // "for range x" has no left side. An AssignStmt with an empty Lhs lets it share the path
        // of "for k := range x" below, where a size of 0 leaves both key and value null.
        auto* r = New<ast::UnaryExpr>();
        r->OpPos = pos_;
        r->Op = token::RANGE;
        Next();
        r->X = ParseRhs();
        as->Rhs.push_back(r);
        s2 = as;
        is_range = true;
      } else {
        s2 = ParseSimpleStmt(SimpleMode::kRangeOk, &is_range);
      }
    }
    if (!is_range && tok_ == token::SEMICOLON) {
      // The ';' shows a header in three parts: what was read becomes the init statement, and
      // condition and post statement follow. Any of them may be missing, as in "for ;; {".
      Next();
      s1 = s2;
      s2 = nullptr;
      bool ignored = false;
      if (tok_ != token::SEMICOLON) s2 = ParseSimpleStmt(SimpleMode::kBasic, &ignored);
      ExpectSemi();
      if (tok_ != token::LBRACE) s3 = ParseSimpleStmt(SimpleMode::kBasic, &ignored);
    }
    expr_lev_ = prev_lev;
  }
  // Read after the level is back at its old value. At -1 a literal such as T{1} in the body would
  // be cut off at its '{'.
  ast::BlockStmt* body = ParseBlockStmt();
  ExpectSemi();

  if (is_range) {
    // The two casts rely on is_range: it is set only where s2 is an AssignStmt with a single range
    // operator on its right side.
    auto* as = ast::Cast<ast::AssignStmt>(s2);
    ast::Expr* key = nullptr;
    ast::Expr* value = nullptr;
    switch (as->Lhs.size()) {
      case 0:
        break;
      case 1:
        key = as->Lhs[0];
        break;
      case 2:
        key = as->Lhs[0];
        value = as->Lhs[1];
        break;
      default: {
        ErrorExpected(ast::NodePos(as->Lhs.back()), "at most 2 expressions");
        auto* bad = New<ast::BadStmt>();
        bad->From = pos;
        bad->To = SafePos(ast::NodeEnd(body));
        return bad;
      }
    }
    auto* rs = New<ast::RangeStmt>();
    rs->For = pos;
    rs->Key = key;
    rs->Value = value;
    rs->TokPos = as->TokPos;
    rs->Tok = as->Tok;
    rs->X = ast::Cast<ast::UnaryExpr>(as->Rhs.front())->X;
    rs->Body = body;
    return rs;
  }
  auto* fs = New<ast::ForStmt>();
  fs->For = pos;
  fs->Init = s1;
  fs->Cond = MakeExpr(s2, "boolean or range expression");
  fs->Post = s3;
  fs->Body = body;
  return fs;
}

// The first token picks the method. Recognised statements take their own closing semicolon, here
// or in the method called, so ParseStmtList can go straight on to the next one.
ast::Stmt* Parser::ParseStmt() {
  Nest nest(*this);
  switch (tok_) {
    case token::CONST:
    case token::TYPE:
    case token::VAR: {
      auto* s = New<ast::DeclStmt>();
      s->Decl = ParseDecl(SyncSet::kStatement);
      return s;
    }
    case token::IDENT:
    case token::INT:
    case token::FLOAT:
    case token::IMAG:
    case token::CHAR:
    case token::STRING:
    case token::FUNC:
    case token::LPAREN:
    case token::LBRACK:
    case token::STRUCT:
    case token::MAP:
    case token::CHAN:
    case token::INTERFACE:
    case token::ADD:
    case token::SUB:
    case token::MUL:
    case token::AND:
    case token::XOR:
    case token::ARROW:
    case token::NOT: {
      bool ignored = false;
      ast::Stmt* s = ParseSimpleStmt(SimpleMode::kLabelOk, &ignored);
      // A labeled statement has taken its statement, semicolon included.
      if (!ast::Is<ast::LabeledStmt>(s)) ExpectSemi();
      return s;
    }
    case token::GO:
      return ParseGoStmt();
    case token::DEFER:
      return ParseDeferStmt();
    case token::RETURN:
      return ParseReturnStmt();
    case token::BREAK:
    case token::CONTINUE:
    case token::GOTO:
    case token::FALLTHROUGH:
      return ParseBranchStmt(tok_);
    case token::LBRACE: {
      ast::BlockStmt* b = ParseBlockStmt();
      ExpectSemi();
      return b;
    }
    case token::IF:
      return ParseIfStmt();
    case token::SWITCH:
      return ParseSwitchStmt();
    case token::SELECT:
      return ParseSelectStmt();
    case token::FOR:
      return ParseForStmt();
    case token::SEMICOLON: {
      auto* s = New<ast::EmptyStmt>();
      s->Semicolon = pos_;
      s->Implicit = lit_ == "\n";
      Next();
      return s;
    }
    case token::RBRACE: {
      // The semicolon before a closing "}" may be left out.
      auto* s = New<ast::EmptyStmt>();
      // Reached for a label right before the end of a block, as in "L: }", since ParseStmtList
      // stops at '}' by itself. The '}' is not consumed, because the block needs it.
      s->Semicolon = pos_;
      s->Implicit = true;
      return s;
    }
    default: {
      const Pos pos = pos_;
      ErrorExpected(pos, "statement");
      Advance(SyncSet::kStatement);
      auto* bad = New<ast::BadStmt>();
      bad->From = pos;
      bad->To = pos_;
      return bad;
    }
  }
}

std::vector<ast::Stmt*> Parser::ParseStmtList() {
  std::vector<ast::Stmt*> list;
  // case and default end the list because the next clause of the enclosing switch or select starts
  // there. The end of the file must end it too, or an unclosed block would loop for ever.
  while (tok_ != token::CASE && tok_ != token::DEFAULT && tok_ != token::RBRACE && tok_ != token::EOF_) {
    list.push_back(ParseStmt());
  }
  return list;
}

ast::BlockStmt* Parser::ParseBlockStmt() {
  auto* b = New<ast::BlockStmt>();
  b->Lbrace = Expect(token::LBRACE);
  b->List = ParseStmtList();
  b->Rbrace = ExpectOrNoPos(token::RBRACE);
  return b;
}

// ---- Declarations --------------------------------------------------------

ast::Spec* Parser::ParseImportSpec(ast::CommentGroup* doc) {
  ast::Ident* name = nullptr;
  if (tok_ == token::PERIOD) {
    // In import . "p" the dot is kept as the name, so the forms with a dot, with a name and with
    // neither can be told apart by Name alone.
    name = New<ast::Ident>();
    name->NamePos = pos_;
    name->Name = ".";
    Next();
  } else if (tok_ == token::IDENT) {
    name = ParseIdent();
  }
  const Pos pos = pos_;
  std::string path;
  if (tok_ == token::STRING) {
    path = std::string(lit_);
    // The path still has its quotes, as the node stores the text of the source. An invalid one is
    // reported and kept.
    if (!ValidImportPath(path)) Error(pos, "invalid import path: " + path);
    Next();
  } else {
    Expect(token::STRING);
  }
  ExpectSemi();
  auto* spec = New<ast::ImportSpec>();
  spec->Doc = doc;
  spec->Name = name;
  auto* lit = New<ast::BasicLit>();
  lit->ValuePos = pos;
  lit->Kind = token::STRING;
  lit->Value = std::move(path);
  spec->Path = lit;
  spec->Comment = line_comment_;
  // The spec goes into this list besides its GenDecl; FinishFile copies the list into
  // File.Imports.
  imports_.push_back(spec);
  return spec;
}

// iota is the index of the spec in its group, and 0 outside a group. In const ( A = 1; B ) B has
// index 1 and may leave out its value to repeat the one before. With index 0, or with a type
// given, a missing value is an error.
ast::Spec* Parser::ParseValueSpec(ast::CommentGroup* doc, Token keyword, int iota) {
  const Pos pos = pos_;
  auto* spec = New<ast::ValueSpec>();
  spec->Doc = doc;
  spec->Names = ParseIdentList();
  if (keyword == token::CONST) {
    // The type and the values are taken where they stand, and checked after.
    if (tok_ != token::EOF_ && tok_ != token::SEMICOLON && tok_ != token::RPAREN) {
      spec->Type = TryIdentOrType();
      if (tok_ == token::ASSIGN) {
        Next();
        spec->Values = ParseRhsList();
      }
    }
  } else {
    if (tok_ != token::ASSIGN) spec->Type = TryIdentOrType();
    if (tok_ == token::ASSIGN) {
      Next();
      spec->Values = ParseRhsList();
    }
  }
  ExpectSemi();  // before reading the line comment
  spec->Comment = line_comment_;
  if (keyword == token::VAR) {
    if (spec->Type == nullptr && spec->Values.empty()) Error(pos, "missing variable type or initialization");
  } else if (spec->Values.empty() && (iota == 0 || spec->Type != nullptr)) {
    Error(pos, "missing constant value");
  }
  return spec;
}

// Splits x, read after "type T[", into a type parameter name and the start
// of its constraint, where x can be read that way: P, P *C, P (C), P *C|Q.
// `force` takes a constraint that is also an ordinary expression, as a
// following comma demands. Returns false when x is no such pair.
bool SplitTypeParam(ast::Arena& arena, ast::Expr* x, bool force, ast::Ident** name, ast::Expr** constraint);

// Whether x can only be a type constraint, not an array length.
bool IsTypeElem(const ast::Expr* x) {
  // Says true only for what no array length can be: []int, ~T, or a union with such a term, like
  // A|~B. A name or a product of names gives false, as it could be either.
  switch (x->kind) {
    case ast::Kind::ArrayType:
    case ast::Kind::StructType:
    case ast::Kind::FuncType:
    case ast::Kind::InterfaceType:
    case ast::Kind::MapType:
    case ast::Kind::ChanType:
      return true;
    case ast::Kind::BinaryExpr: {
      auto* b = static_cast<const ast::BinaryExpr*>(x);
      return IsTypeElem(b->X) || IsTypeElem(b->Y);
    }
    case ast::Kind::UnaryExpr:
      return static_cast<const ast::UnaryExpr*>(x)->Op == token::TILDE;
    case ast::Kind::ParenExpr:
      return IsTypeElem(static_cast<const ast::ParenExpr*>(x)->X);
    default:
      return false;
  }
}

bool SplitTypeParam(ast::Arena& arena, ast::Expr* x, bool force, ast::Ident** name, ast::Expr** constraint) {
  *name = nullptr;
  *constraint = nullptr;
  switch (x->kind) {
    case ast::Kind::Ident:
      *name = static_cast<ast::Ident*>(x);
      // A name alone is a success with a null constraint. The caller must look at the next token
      // to tell a type parameter from a length.
      return true;
    case ast::Kind::BinaryExpr: {
      auto* b = static_cast<ast::BinaryExpr*>(x);
      if (b->Op == token::MUL) {
        // P *C
        auto* id = ast::As<ast::Ident>(b->X);
        // P *C may also be the product of two constants. It is split only if a comma follows the
        // whole, which force stands for, or if the right side can only be a type: P *[]int is
        // split at once, N *M is not.
        if (id != nullptr && (force || IsTypeElem(b->Y))) {
          // The operator of the product becomes the star of a pointer type, at the same position.
          auto* star = arena.New<ast::StarExpr>();
          star->Star = b->OpPos;
          star->X = b->Y;
          *name = id;
          *constraint = star;
          return true;
        }
      } else if (b->Op == token::OR) {
        // P A|B: split the left operand, keep the union.
        ast::Ident* id = nullptr;
        ast::Expr* lhs = nullptr;
        // A right-hand term that can only be a type settles the left side too: in P *C|~D the ~D
        // forces the split of P *C, and the result is P with the constraint *C|~D. For A|B the
        // left side is a name without a constraint, so there is no pair and the split fails.
        if (SplitTypeParam(arena, b->X, force || IsTypeElem(b->Y), &id, &lhs) && lhs != nullptr) {
          auto* u = arena.New<ast::BinaryExpr>();
          u->X = lhs;
          u->OpPos = b->OpPos;
          u->Op = token::OR;
          u->Y = b->Y;
          *name = id;
          *constraint = u;
          return true;
        }
      }
      return false;
    }
    case ast::Kind::CallExpr: {
      // P (C): the constraint is C; the parentheses are not kept.
      auto* c = static_cast<ast::CallExpr*>(x);
      auto* id = ast::As<ast::Ident>(c->Fun);
      // P (C) has been read as a call, and N(4) may be the length of an array, so the same test
      // applies: a comma must follow, or the argument can only be a type, as in P (interface{}).
      if (id != nullptr && c->Args.size() == 1 && !token::IsValid(c->Ellipsis) && (force || IsTypeElem(c->Args[0]))) {
        *name = id;
        *constraint = c->Args[0];
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void Parser::ParseGenericType(ast::TypeSpec* spec, Pos lbrack, ast::Ident* name0, ast::Expr* type0) {
  // name0 and type0 were read by ParseTypeSpec before it was clear that a list had begun. type0 is
  // null when only the name was read; the constraint is then still to come.
  auto* tp = New<ast::FieldList>();
  tp->Opening = lbrack;
  tp->List = ParseParameterList(name0, type0, token::RBRACK);
  tp->Closing = Expect(token::RBRACK);
  spec->TypeParams = tp;
  if (tok_ == token::ASSIGN) {
    // A generic alias; the type checker rejects it.
    spec->Assign = pos_;
    Next();
  }
  spec->Type = ParseType();
}

ast::Spec* Parser::ParseTypeSpec(ast::CommentGroup* doc) {
  auto* spec = New<ast::TypeSpec>();
  spec->Doc = doc;
  spec->Name = ParseIdent();
  if (tok_ == token::LBRACK) {
    // A type parameter list, or an array type.
    const Pos lbrack = pos_;
    Next();
    if (tok_ == token::IDENT) {
      // Either way an expression comes first: a name, or a length.
      ast::Expr* x = ParseIdent();
      // In type T[P []C] the '[' behind P starts the constraint. ParsePrimaryExpr would read it as
      // an index of P, so the name is left as it is.
      if (tok_ != token::LBRACK) {
        ++expr_lev_;
        ast::Expr* lhs = ParsePrimaryExpr(x);
        // The operand check is off because the expression may turn out to be a constraint: in P
        // *[]int the right side is a type, and CheckExpr would replace it with a BadExpr before
        // SplitTypeParam could see it.
        x = ParseBinaryExpr(lhs, token::kLowestPrec + 1, false);
        --expr_lev_;
      }
      // A lone name followed by "]" is an array length; a pair that could
      // also be an expression is a type parameter only before a comma.
      ast::Ident* pname = nullptr;
      ast::Expr* ptype = nullptr;
      // type T[N]int gives a name, no constraint and ']', so it is an array. type T[P any] has
      // another token behind the name and is generic. type T[N *M]int is not split and stays an
      // array, while the comma in type T[P *C,] forces the split.
      if (SplitTypeParam(arena_, x, tok_ == token::COMMA, &pname, &ptype) &&
          (ptype != nullptr || tok_ != token::RBRACK)) {
        ParseGenericType(spec, lbrack, pname, ptype);
      } else {
        spec->Type = ParseArrayType(lbrack, x);
      }
    } else {
      spec->Type = ParseArrayType(lbrack, nullptr);
    }
  } else {
    if (tok_ == token::ASSIGN) {
      // A position here marks an alias, type A = B. For an ordinary type definition it is not set.
      spec->Assign = pos_;
      Next();
    }
    spec->Type = ParseType();
  }
  ExpectSemi();
  spec->Comment = line_comment_;
  return spec;
}

ast::GenDecl* Parser::ParseGenDecl(Token keyword) {
  auto* d = New<ast::GenDecl>();
  // Must be taken before Expect, since the Next in it clears lead_comment_.
  d->Doc = lead_comment_;
  d->TokPos = Expect(keyword);
  d->Tok = keyword;
  auto spec = [&](ast::CommentGroup* doc, int iota) -> ast::Spec* {
    switch (keyword) {
      case token::IMPORT:
        return ParseImportSpec(doc);
      case token::TYPE:
        return ParseTypeSpec(doc);
      default:
        return ParseValueSpec(doc, keyword, iota);
    }
  };
  if (tok_ == token::LPAREN) {
    d->Lparen = pos_;
    Next();
    // The lead comment is read anew for each spec, before the spec consumes its first token. The
    // test for the end of the file stops the loop when the ')' is missing.
    for (int iota = 0; tok_ != token::RPAREN && tok_ != token::EOF_; ++iota)
      d->Specs.push_back(spec(lead_comment_, iota));
    d->Rparen = Expect(token::RPAREN);
    ExpectSemi();
  } else {
    // Without parentheses the comment above belongs to the whole declaration and is in d->Doc
    // already, so the spec gets none.
    d->Specs.push_back(spec(nullptr, 0));
  }
  return d;
}

ast::FuncDecl* Parser::ParseFuncDecl() {
  auto* d = New<ast::FuncDecl>();
  d->Doc = lead_comment_;
  auto* type = New<ast::FuncType>();
  type->Func = Expect(token::FUNC);
  if (tok_ == token::LPAREN) {
    ast::FieldList* unused = nullptr;
    ParseParameters(false, &unused, &d->Recv);
  }
  d->Name = ParseIdent();
  ParseParameters(true, &type->TypeParams, &type->Params);
  if (d->Recv != nullptr && type->TypeParams != nullptr) {
    // Methods take their type parameters from the receiver.
    Error(type->TypeParams->Opening, "method must have no type parameters");
  }
  type->Results = ParseResult();
  d->Type = type;
  switch (tok_) {
    case token::LBRACE:
      d->Body = ParseBody();
      ExpectSemi();
      break;
    // A function without a body ends here with a null Body, which Go allows for functions
    // implemented elsewhere.
    case token::SEMICOLON:
      Next();
      if (tok_ == token::LBRACE) {
        // The body's "{" on the next line.
        Error(pos_, "unexpected semicolon or newline before {");
        d->Body = ParseBody();
        ExpectSemi();
      }
      break;
    default:
      ExpectSemi();
  }
  return d;
}

// import is not among the cases, because ParseFile reads the imports at the top itself; one that
// comes after another declaration is reported here. ParseStmt calls this for const, type and var
// only, so from there the error path is not reached.
ast::Decl* Parser::ParseDecl(SyncSet sync) {
  switch (tok_) {
    case token::CONST:
    case token::VAR:
    case token::TYPE:
      return ParseGenDecl(tok_);
    case token::FUNC:
      return ParseFuncDecl();
    default: {
      const Pos pos = pos_;
      ErrorExpected(pos, "declaration");
      Advance(sync);
      auto* bad = New<ast::BadDecl>();
      bad->From = pos;
      bad->To = pos_;
      return bad;
    }
  }
}

ast::File* Parser::ParseFile() {
  file_node_ = New<ast::File>();
  // An error while scanning the first token (invalid UTF-8, say) means the
  // rest is not worth parsing.
  if (!errors_.empty()) return file_node_;
  // A comment that ends on the line before the package clause is the file's doc. It is stored
  // before Expect steps past the keyword and clears it.
  file_node_->Doc = lead_comment_;
  file_node_->Package = Expect(token::PACKAGE);
  file_node_->Name = ParseIdent();
  ExpectSemi();
  // A file whose package clause fails is most likely no Go source at all.
  if (!errors_.empty()) return file_node_;

  while (tok_ == token::IMPORT) file_node_->Decls.push_back(ParseGenDecl(token::IMPORT));
  while (tok_ != token::EOF_) file_node_->Decls.push_back(ParseDecl(SyncSet::kDeclaration));
  return file_node_;
}

}  // namespace

// Parses the given source, or the named file when there is none. If that file cannot be read, err
// is set and nothing is added to fset. After a parse the result has a file node even when there
// were errors, so callers must look at err to learn whether the tree is complete.
ParseResult ParseFile(token::FileSet& fset, ast::Arena& arena, std::string_view file_name,
                      std::optional<std::string_view> source, unsigned mode) {
  ParseResult result;
  std::string text;
  if (!source) {
    auto [read, err] = base::ReadFile(std::string(file_name));
    if (err) {
      result.err = err;
      return result;
    }
    // source becomes a view of text, so text is declared outside this block and lives until the
    // parse is over. The nodes hold copies of names and literals and do not depend on it
    // afterwards.
    text = std::move(read);
    source = text;
  }
  // The file must be added with the full size of the source: positions are counted within it, and
  // SafePos takes its end from there.
  token::File* file = fset.AddFile(std::string(file_name), -1, static_cast<int>(source->size()));
  Parser p(file, *source, arena, mode);
  try {
    p.ParseFile();
  } catch (const Bailout&) {
    // Too many errors, or too deep: keep what was parsed.
  }
  result.file = p.FinishFile();
  result.errors = std::move(p.Errors());
  // The list is not in source order, as some errors are reported for a place before tokens already
  // read, such as the start of a parameter list.
  result.errors.Sort();
  result.err = result.errors.Err();
  return result;
}

}  // namespace golang::parser
