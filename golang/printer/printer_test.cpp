/*
 * Builds small Go syntax trees, prints them through the Gofmt and Fprint presets and compares the
 * result with exact expected text. Trees come from the builders of Tree, which set no positions,
 * or from parser::ParseFile, whose positions are either wiped or resolved through the FileSet
 * given to the printer. Nodes are allocated in the arena of a Tree, so a test keeps its Tree alive
 * until the last print. The two helpers named after the presets record a failure when Print
 * returns an error and hand back the text; tests that expect an error call Print directly and
 * check its message.
 */
#include "golang/printer/printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golang/parser/parser.h"

namespace golang::printer {
namespace {

using token::Token;

// Builds trees without positions, as the translator does.
class Tree {
 public:
  // The name is not checked or split, so tests also pass whole types such as "[]byte", qualified
  // names such as "unsafe.Pointer" and complete comments as identifiers.
  ast::Ident* Id(std::string name) {
    auto* x = arena.New<ast::Ident>();
    x->Name = std::move(name);
    return x;
  }
  // The value is the literal's source text, so quotes, backquotes and escapes have to be part of
  // it.
  ast::BasicLit* Lit(Token kind, std::string value) {
    auto* x = arena.New<ast::BasicLit>();
    x->Kind = kind;
    x->Value = std::move(value);
    return x;
  }
  ast::BasicLit* Int(std::string value) { return Lit(token::INT, std::move(value)); }
  // Operands are stored as given, null included, which the error tests rely on. The operator may
  // also be an assignment token; the tree then holds an assignment as an expression instead of an
  // AssignStmt.
  ast::BinaryExpr* Bin(ast::Expr* x, Token op, ast::Expr* y) {
    auto* b = arena.New<ast::BinaryExpr>();
    b->X = x;
    b->Op = op;
    b->Y = y;
    return b;
  }
  // Shorthand for two plain names; new identifier nodes are made on each call, so no node is
  // shared between trees.
  ast::BinaryExpr* Bin(std::string x, Token op, std::string y) { return Bin(Id(x), op, Id(y)); }
  ast::UnaryExpr* Un(Token op, ast::Expr* x) {
    auto* u = arena.New<ast::UnaryExpr>();
    u->Op = op;
    u->X = x;
    return u;
  }
  ast::StarExpr* Star(ast::Expr* x) {
    auto* s = arena.New<ast::StarExpr>();
    s->X = x;
    return s;
  }
  ast::ParenExpr* Paren(ast::Expr* x) {
    auto* p = arena.New<ast::ParenExpr>();
    p->X = x;
    return p;
  }
  ast::CallExpr* Call(ast::Expr* fun, std::vector<ast::Expr*> args = {}) {
    auto* c = arena.New<ast::CallExpr>();
    c->Fun = fun;
    c->Args = std::move(args);
    return c;
  }
  ast::SelectorExpr* Sel(ast::Expr* x, std::string name) {
    auto* s = arena.New<ast::SelectorExpr>();
    s->X = x;
    s->Sel = Id(std::move(name));
    return s;
  }
  ast::IndexExpr* Index(ast::Expr* x, ast::Expr* i) {
    auto* e = arena.New<ast::IndexExpr>();
    e->X = x;
    e->Index = i;
    return e;
  }
  // A null bound stands for one that is left out: null and k-1 give B[:k-1], two nulls give [:].
  ast::SliceExpr* Slice(ast::Expr* x, ast::Expr* low, ast::Expr* high) {
    auto* e = arena.New<ast::SliceExpr>();
    e->X = x;
    e->Low = low;
    e->High = high;
    return e;
  }
  // Several names share one type, so {"a", "b"} with int prints as "a, b int". An empty name list
  // makes an unnamed field, as FuncT needs for its result.
  ast::Field* Field(std::vector<std::string> names, ast::Expr* type) {
    auto* f = arena.New<ast::Field>();
    for (auto& n : names) f->Names.push_back(Id(n));
    f->Type = type;
    return f;
  }
  ast::FieldList* Fields(std::vector<ast::Field*> list) {
    auto* l = arena.New<ast::FieldList>();
    l->List = std::move(list);
    return l;
  }
  // func(params) results; a null result list for none.
  ast::FuncType* FuncT(std::vector<ast::Field*> params, ast::Expr* result = nullptr) {
    // Params is set even when there are no parameters, while Results stays null without a result.
    // The case of absent Params is tested with a hand-made node.
    auto* t = arena.New<ast::FuncType>();
    t->Params = Fields(std::move(params));
    if (result != nullptr) t->Results = Fields({Field({}, result)});
    return t;
  }
  ast::BlockStmt* Block(std::vector<ast::Stmt*> list) {
    auto* b = arena.New<ast::BlockStmt>();
    b->List = std::move(list);
    return b;
  }
  ast::FuncLit* FuncLit(ast::FuncType* type, std::vector<ast::Stmt*> body) {
    auto* f = arena.New<ast::FuncLit>();
    f->Type = type;
    f->Body = Block(std::move(body));
    return f;
  }
  ast::ExprStmt* ExprS(ast::Expr* x) {
    auto* s = arena.New<ast::ExprStmt>();
    s->X = x;
    return s;
  }
  ast::ReturnStmt* Return(std::vector<ast::Expr*> results = {}) {
    auto* s = arena.New<ast::ReturnStmt>();
    s->Results = std::move(results);
    return s;
  }
  ast::AssignStmt* Assign(ast::Expr* lhs, Token tok, ast::Expr* rhs) {
    auto* s = arena.New<ast::AssignStmt>();
    s->Lhs = {lhs};
    s->Tok = tok;
    s->Rhs = {rhs};
    return s;
  }
  ast::CommentGroup* Doc(std::vector<std::string> texts) {
    auto* g = arena.New<ast::CommentGroup>();
    for (auto& t : texts) {
      auto* c = arena.New<ast::Comment>();
      c->Text = t;
      g->List.push_back(c);
    }
    return g;
  }
  // A null type leaves the type out of the printed spec, and a null value leaves Values empty
  // rather than holding a null entry.
  ast::ValueSpec* Value(std::string name, ast::Expr* type, ast::Expr* value = nullptr) {
    auto* s = arena.New<ast::ValueSpec>();
    s->Names = {Id(std::move(name))};
    s->Type = type;
    if (value != nullptr) s->Values = {value};
    return s;
  }
  // Lparen stays unset, so a single spec prints without parentheses. Tests that want the grouped
  // form set Lparen to a non-zero position afterwards.
  ast::GenDecl* Gen(Token tok, std::vector<ast::Spec*> specs, ast::CommentGroup* doc = nullptr) {
    auto* d = arena.New<ast::GenDecl>();
    d->Tok = tok;
    d->Specs = std::move(specs);
    d->Doc = doc;
    return d;
  }
  ast::GenDecl* Var(std::string name, std::string type, ast::CommentGroup* doc = nullptr) {
    return Gen(token::VAR, {Value(std::move(name), Id(std::move(type)))}, doc);
  }
  // Adds the double quotes itself, so the path is passed bare. A test that needs another quoting
  // replaces the literal's value afterwards.
  ast::GenDecl* Import(std::string path) {
    auto* s = arena.New<ast::ImportSpec>();
    s->Path = Lit(token::STRING, "\"" + path + "\"");
    return Gen(token::IMPORT, {s});
  }
  ast::DeclStmt* DeclS(ast::Decl* d) {
    auto* s = arena.New<ast::DeclStmt>();
    s->Decl = d;
    return s;
  }
  // Without a type the function gets func(), with no parameters and no result. The body is always
  // present, if only as an empty block.
  ast::FuncDecl* Func(std::string name, std::vector<ast::Stmt*> body, ast::CommentGroup* doc = nullptr,
                      ast::FuncType* type = nullptr) {
    auto* d = arena.New<ast::FuncDecl>();
    d->Name = Id(std::move(name));
    d->Type = type != nullptr ? type : FuncT({});
    d->Body = Block(std::move(body));
    d->Doc = doc;
    return d;
  }
  // The Comments list stays empty, so comments reach the output through the Doc fields of the
  // nodes and not by position.
  ast::File* File(std::vector<ast::Decl*> decls) {
    auto* f = arena.New<ast::File>();
    f->Name = Id("main");
    f->Decls = std::move(decls);
    return f;
  }

  // Statements parsed from Go text, positions set to none.
  std::vector<ast::Stmt*> Parse(const std::string& body) {
    // A local FileSet is enough: the positions are wiped before returning, and the nodes
    // themselves live in the arena of the Tree.
    token::FileSet fset;
    // Statements are not a file on their own, so they are wrapped in a package clause and a
    // function. The line feeds around the body keep the closing brace on a line of its own.
    auto r = parser::ParseFile(fset, arena, "", "package p\nfunc _() {\n" + body + "\n}\n", 0);
    EXPECT_FALSE(r.err) << r.err.Text();
    // EXPECT_FALSE records the failure but does not stop, so the early return keeps the code below
    // from working on a file that failed to parse.
    if (r.err) return {};
    // Without this the line breaks of the source text would steer the layout, and the positions
    // would refer to a FileSet that is gone after the return.
    ast::ZeroPositions(r.file);
    // The wrapper function is the last declaration, so its body holds the parsed statements.
    return ast::Cast<ast::FuncDecl>(r.file->Decls.back())->Body->List;
  }
  ast::Expr* ParseExpr(const std::string& text) {
    auto list = Parse("_ = " + text);
    return list.empty() ? nullptr : ast::Cast<ast::AssignStmt>(list.front())->Rhs.front();
  }

  // Owns the nodes, which stay valid only as long as the Tree. It is public because tests allocate
  // node kinds directly when there is no builder for them.
  ast::Arena arena;
};

// A null fset is enough for trees without positions. An error is reported as a test failure
// without ending the test, so the comparison in the caller still runs.
std::string Gofmt(const ast::Node* node, const token::FileSet* fset = nullptr) {
  auto [text, err] = Print(Config::Gofmt(), fset, node);
  EXPECT_FALSE(err) << err.Text();
  return text;
}
std::string Fprint(const ast::Node* node, const token::FileSet* fset = nullptr) {
  auto [text, err] = Print(Config::Fprint(), fset, node);
  EXPECT_FALSE(err) << err.Text();
  return text;
}

using token::ADD;
using token::ASSIGN;
using token::MUL;
using token::SUB;

TEST(Printer, BinarySpacingFollowsPrecedenceAndDepth) {
  Tree t;
  // A lambda rather than one shared node, so that the cases using a + b*c get separate trees.
  auto a_plus_bc = [&]() -> ast::Expr* { return t.Bin(t.Id("a"), ADD, t.Bin("b", MUL, "c")); };
  struct Case {
    ast::Node* tree;
    const char* want;
  };
  // The same operator is spaced differently by its surroundings. The loosest operator keeps its
  // blanks and tighter ones close up, as in a+b*c < d>>2. A single argument is laid out like a
  // lone expression, f(a + b*c), but with two arguments the sums close up: f(a+b, c*d). In a slice
  // the colon gets blanks only when both bounds are there and one is a binary expression: a[i+1 :
  // j], but X[i+1:].
  const Case cases[] = {
      {t.Bin(a_plus_bc(), token::LSS, t.Bin(t.Id("d"), token::SHR, t.Int("2"))), "a+b*c < d>>2"},
      {t.Bin(t.Bin("a", token::LAND, "b"), token::LOR, t.Bin("c", token::EQL, "d")), "a && b || c == d"},
      {t.Bin(t.Bin(t.Id("x"), token::LSS, t.Bin("a", ADD, "b")), token::LAND, t.Bin("y", token::NEQ, "nil")),
       "x < a+b && y != nil"},
      {t.Bin(t.Id("a"), token::EQL, t.Bin("b", ADD, "c")), "a == b+c"},
      {t.Bin(t.Bin(t.Id("a"), token::SHL, t.Int("1")), token::OR, t.Id("b")), "a<<1 | b"},
      {t.Bin(t.Bin("a", SUB, "b"), SUB, t.Bin("c", SUB, "d")), "a - b - (c - d)"},
      {t.Call(t.Id("f"), {a_plus_bc()}), "f(a + b*c)"},
      {t.Call(t.Id("f"), {t.Bin("a", ADD, "b"), t.Bin("c", MUL, "d")}), "f(a+b, c*d)"},
      {t.Call(t.Id("f"), {t.Id("x"), t.Bin(t.Bin("a", ADD, "b"), MUL, t.Id("c"))}), "f(x, (a+b)*c)"},
      {t.Index(t.Id("x"), t.Bin("a", ADD, "b")), "x[a+b]"},
      {t.Un(SUB, t.Bin("a", ADD, "b")), "-(a + b)"},
      {t.Bin(t.Bin("a", ADD, "b"), MUL, t.Id("c")), "(a + b) * c"},
      {t.Bin(t.Un(SUB, t.Id("x")), MUL, t.Id("y")), "-x * y"},
      {t.Slice(t.Id("B"), nullptr, t.Bin(t.Id("k"), SUB, t.Int("1"))), "B[:k-1]"},
      {t.Slice(t.Id("X"), t.Bin(t.Id("i"), ADD, t.Int("1")), nullptr), "X[i+1:]"},
      {t.Slice(t.Id("a"), t.Bin(t.Id("i"), ADD, t.Int("1")), t.Id("j")), "a[i+1 : j]"},
      {t.Return({t.Bin(t.Bin("a", ADD, "b"), ADD, t.Bin("c", MUL, "d"))}), "return a + b + c*d"},
  };
  for (const Case& c : cases) EXPECT_EQ(Gofmt(c.tree), c.want);
}

// An assignment held in a BinaryExpr lays out its right side one level deeper than an AssignStmt
// does. So a*b + c closes up to a*b+c and a + b to a+b, while the assignment operator itself keeps
// its blanks.
TEST(Printer, AssignmentAsBinaryExpressionDiffersFromAssignStmt) {
  Tree t;
  auto abc = [&]() -> ast::Expr* { return t.Bin(t.Bin("a", MUL, "b"), ADD, t.Id("c")); };
  EXPECT_EQ(Gofmt(t.Bin(t.Id("x"), ASSIGN, abc())), "x = a*b+c");
  EXPECT_EQ(Gofmt(t.Assign(t.Id("x"), ASSIGN, abc())), "x = a*b + c");
  EXPECT_EQ(Gofmt(t.Bin(t.Id("x"), ASSIGN, t.Bin("a", ADD, "b"))), "x = a+b");
  EXPECT_EQ(Gofmt(t.Assign(t.Id("x"), ASSIGN, t.Bin("a", ADD, "b"))), "x = a + b");
  // Compound assignments follow the same rule: the blanks stand around +=, and a product on the
  // right closes up to a*2.
  EXPECT_EQ(Gofmt(t.Bin(t.Id("x"), token::ADD_ASSIGN, t.Int("1"))), "x += 1");
  EXPECT_EQ(Gofmt(t.Bin(t.Star(t.Id("tempVar1")), token::ADD_ASSIGN, t.Int("1"))), "*tempVar1 += 1");
  EXPECT_EQ(Gofmt(t.Bin(t.Id("x"), token::ADD_ASSIGN, t.Bin(t.Id("a"), MUL, t.Int("2")))), "x += a*2");
}

TEST(Printer, ParenthesesAsBuiltAndWherePrecedenceNeedsThem) {
  Tree t;
  struct Case {
    ast::Node* tree;
    const char* want;
  };
  // Parentheses appear where an operand binds more loosely than its place allows; an assignment
  // binds loosest, so as an operand it gets them. A unary or star expression needs them before a
  // selector or call, as in (*p).f. A ParenExpr in the tree is kept even where it is redundant, as
  // in (*u.f()), but no second pair is added around it, so both forms of !(a = b) print alike.
  const Case cases[] = {
      {t.Bin(t.Id("x"), MUL, t.Bin("a", ADD, "b")), "x * (a + b)"},
      {t.Bin(t.Id("a"), token::SHL, t.Bin("b", ADD, "c")), "a << (b + c)"},
      {t.Bin(t.Id("a"), token::AND, t.Bin("b", token::EQL, "c")), "a & (b == c)"},
      {t.Bin(t.Id("a"), ADD, t.Bin("b", ASSIGN, "c")), "a + (b = c)"},
      {t.Un(token::NOT, t.Bin("a", ASSIGN, "b")), "!(a = b)"},
      {t.Un(token::NOT, t.Paren(t.Bin("a", ASSIGN, "b"))), "!(a = b)"},
      {t.Sel(t.Star(t.Id("p")), "f"), "(*p).f"},
      {t.Call(t.Un(token::AND, t.Id("f"))), "(&f)()"},
      {t.Paren(t.Star(t.Call(t.Sel(t.Id("u"), "f")))), "(*u.f())"},
      {t.Star(t.Paren(t.Call(t.Paren(t.Star(t.Id("T"))),
                             {t.Call(t.Id("unsafe.Pointer"), {t.Call(t.Id("uintptr"), {t.Id("E")})})}))),
       "*((*T)(unsafe.Pointer(uintptr(E))))"},
  };
  for (const Case& c : cases) EXPECT_EQ(Gofmt(c.tree), c.want);
}

TEST(Printer, NoTwoTokensGlueIntoAnother) {
  Tree t;
  struct Case {
    ast::Node* tree;
    const char* want;
  };
  // Without the blank these pairs would read as other tokens: - - as --, & & as &&, & ^ as &^, < -
  // as <-, and / * as the start of a comment. Go has no ^^ token, so that pair stays together.
  const Case cases[] = {
      {t.Un(SUB, t.Un(SUB, t.Id("x"))), "- -x"},
      {t.Bin(t.Id("a"), SUB, t.Un(SUB, t.Id("b"))), "a - -b"},
      {t.Bin(t.Id("a"), ADD, t.Un(ADD, t.Id("b"))), "a + +b"},
      {t.Un(token::AND, t.Un(token::AND, t.Id("x"))), "& &x"},
      {t.Bin(t.Id("a"), token::AND, t.Un(token::AND, t.Id("b"))), "a & &b"},
      {t.Bin(t.Id("a"), token::AND, t.Un(token::XOR, t.Id("b"))), "a & ^b"},
      {t.Bin(t.Id("a"), token::LSS, t.Un(SUB, t.Id("b"))), "a < -b"},
      {t.Bin(t.Id("a"), token::QUO, t.Star(t.Id("b"))), "a / *b"},
      {t.Un(token::XOR, t.Un(token::XOR, t.Id("x"))), "^^x"},
      // The check looks at tokens, not into identifiers.
      {t.Un(SUB, t.Id("-1")), "--1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Gofmt(c.tree), c.want);
}

TEST(Printer, LayoutWithoutPositions) {
  Tree t;
  // Without positions even an empty body is opened onto two lines; func() {} on one line would
  // need source positions.
  EXPECT_EQ(Gofmt(t.FuncLit(t.FuncT({}), {})), "func() {\n}");
  // A multi-line function literal does not break the argument list around it: the next argument
  // follows its closing brace on the same line.
  EXPECT_EQ(Gofmt(t.Call(t.Id("f"), {t.FuncLit(t.FuncT({}), {t.Return()}), t.Id("x")})), "f(func() {\n\treturn\n}, x)");
  // Statements one per line; an empty statement prints nothing.
  EXPECT_EQ(Gofmt(t.FuncLit(t.FuncT({}), {t.ExprS(t.Call(t.Id("f"))), t.arena.New<ast::EmptyStmt>(),
                                          t.ExprS(t.Call(t.Id("g")))})),
            "func() {\n\tf()\n\tg()\n}");
  // Lists stay on one line however long.
  auto* arr = t.arena.New<ast::ArrayType>();
  arr->Len = t.Int("3");
  arr->Elt = t.Id("int32");
  auto* lit = t.arena.New<ast::CompositeLit>();
  lit->Type = arr;
  lit->Elts = {t.Int("1"), t.Int("2"), t.Int("3")};
  EXPECT_EQ(Gofmt(lit), "[3]int32{1, 2, 3}");
  std::vector<ast::Expr*> many;
  std::string want = "f(";
  // The expected text grows with the arguments: the first adds "argument0", later ones add ",
  // argument1" and so on. Sixty of them make a line of several hundred characters, far longer than
  // any usual width limit.
  for (int i = 0; i < 60; ++i) {
    many.push_back(t.Id("argument" + std::to_string(i)));
    want += (i > 0 ? ", argument" : "argument") + std::to_string(i);
  }
  EXPECT_EQ(Gofmt(t.Call(t.Id("f"), many)), want + ")");
  // Labels stand one level out.
  auto* label = t.arena.New<ast::LabeledStmt>();
  label->Label = t.Id("L");
  label->Stmt = t.arena.New<ast::EmptyStmt>();
  // After a label the empty statement is written as a semicolon, unlike in a block, where it
  // vanishes. Printed alone at indentation 0 the label cannot move further out, so the statement
  // is moved one tab in instead.
  EXPECT_EQ(Gofmt(label), "L:\n\t;");
  label->Stmt = t.ExprS(t.Call(t.Id("f")));
  EXPECT_EQ(Gofmt(label), "L:\n\tf()");
  auto* iface = t.arena.New<ast::InterfaceType>();
  iface->Methods = t.Fields({});
  // Empty method and field lists are opened onto two lines as well, so the usual interface{} and
  // struct{} forms do not appear without positions.
  EXPECT_EQ(Gofmt(iface), "interface {\n}");
  auto* st = t.arena.New<ast::StructType>();
  st->Fields = t.Fields({});
  auto* empty = t.arena.New<ast::CompositeLit>();
  empty->Type = st;
  EXPECT_EQ(Gofmt(empty), "struct {\n}{}");
}

TEST(Printer, IdentifiersAreRawCellsOthersOpaque) {
  Tree t;
  auto* body = t.FuncLit(t.FuncT({}), {t.ExprS(t.Id("//\tfoo\tbar")), t.ExprS(t.Id("//\tbarbaz\tq"))});
  // The tabs split both comments into three cells. The middle column is as wide as barbaz plus one
  // blank, 7 in all, so foo is followed by four blanks.
  EXPECT_EQ(Gofmt(body), "func() {\n\t// foo    bar\n\t// barbaz q\n}");
  // With tab padding a cell is at least 8 wide. Both foo and barbaz fit into that, so one tab
  // after each is enough and the text comes out as it went in.
  EXPECT_EQ(Fprint(body), "func() {\n\t//\tfoo\tbar\n\t//\tbarbaz\tq\n}");
  // Later lines of a comment statement start in column 0.
  auto* error = t.FuncLit(t.FuncT({}), {t.ExprS(t.Id("/* AST Error :\nline one\n\tline two\n*/"))});
  // The text of an identifier is copied with its line feeds, so the lines after the first get no
  // indentation from the enclosing block. A Doc comment behaves differently: its later lines are
  // indented.
  EXPECT_EQ(Gofmt(error), "func() {\n\t/* AST Error :\nline one\n\tline two\n*/\n}");
  // Tabs in literals take no part in alignment.
  auto* raw = t.FuncLit(t.FuncT({}), {t.Assign(t.Id("x"), token::DEFINE, t.Lit(token::STRING, "`a\tb`")),
                                      t.Assign(t.Id("yyyyy"), token::DEFINE, t.Lit(token::STRING, "`cccccc\td`"))});
  // One expected text serves both presets, because neither the tabs inside the literals nor the :=
  // of neighbouring statements form columns.
  const std::string want = "func() {\n\tx := `a\tb`\n\tyyyyy := `cccccc\td`\n}";
  EXPECT_EQ(Gofmt(raw), want);
  EXPECT_EQ(Fprint(raw), want);
}

TEST(Printer, AlignmentDiffersBetweenPresets) {
  Tree t;
  auto* arr = t.arena.New<ast::ArrayType>();
  arr->Elt = t.Id("byte");
  auto* st = t.arena.New<ast::StructType>();
  st->Fields = t.Fields({t.Field({"a"}, t.Id("int32")), t.Field({"bcdefghij"}, arr)});
  // The name column is 10 wide, the 9 characters of bcdefghij plus one blank, so a is followed by
  // nine blanks.
  EXPECT_EQ(Gofmt(st), "struct {\n\ta         int32\n\tbcdefghij []byte\n}");
  // Here the 10 columns are rounded up to the next multiple of 8, which is 16. The long name
  // reaches it with one tab, the short one needs two.
  EXPECT_EQ(Fprint(st), "struct {\n\ta\t\tint32\n\tbcdefghij\t[]byte\n}");

  auto* block = t.Gen(token::CONST, {t.Value("A", t.Id("int32"), t.Id("iota")), t.Value("Bcdefgh", nullptr, t.Int("5"))});
  // Any non-zero position marks the declaration as parenthesised; the number itself has no further
  // meaning here.
  block->Lparen = 1;
  // The missing type of the second constant still takes up an empty cell, which keeps the equals
  // signs in one column: 8 columns for the name and 6 for int32 plus a blank, hence seven blanks
  // after Bcdefgh.
  EXPECT_EQ(Gofmt(block), "const (\n\tA       int32 = iota\n\tBcdefgh       = 5\n)");
  // Bcdefgh plus one column of padding is exactly 8, so a single tab ends the name cell and the
  // second one stands for the empty type cell.
  EXPECT_EQ(Fprint(block), "const (\n\tA\tint32\t= iota\n\tBcdefgh\t\t= 5\n)");
  auto* one = t.Gen(token::CONST, {t.Value("E", t.Id("int32"), t.Id("iota"))});
  one->Lparen = 1;
  // A group with one spec has nothing to line up with, so single blanks separate its parts.
  EXPECT_EQ(Gofmt(one), "const (\n\tE int32 = iota\n)");

  auto* alias = t.arena.New<ast::TypeSpec>();
  alias->Name = t.Id("N");
  // The position of the equals sign decides the form: non-zero gives the alias "type N = int32",
  // zero gives the definition "type N int32".
  alias->Assign = 1;
  alias->Type = t.Id("int32");
  EXPECT_EQ(Gofmt(t.Gen(token::TYPE, {alias})), "type N = int32");
}

TEST(Printer, TopLevelDocsStandRightAboveTheirDeclarations) {
  Tree t;
  auto* file = t.File({t.Var("a", "int32", t.Doc({"// a - transpiled"})),
                       t.Func("f", {t.DeclS(t.Var("v", "int32", t.Doc({"// Warning x"})))}),
                       t.Func("g", {}, t.Doc({"// g - transpiled"}))});
  // A doc comment takes the place of the blank line: only one line feed stands between the package
  // clause and the doc of a, and between f and the doc of g. Without a doc, f is set off from the
  // variable by a blank line because the tokens differ. The comment on the local variable goes to
  // the end of the line with the opening brace.
  EXPECT_EQ(Gofmt(file),
            "package main\n// a - transpiled\nvar a int32\n\nfunc f() {// Warning x\n\tvar v int32\n}\n"
            "// g - transpiled\nfunc g() {\n}\n");

  struct Case {
    std::string doc;
    std::string want;  // the text between "package main\n" and "var a int32"
  };
  const Case cases[] = {
      // Trailing white space of a line comment goes.
      {"// N : created by zolv\n", "// N : created by zolv\n"},
      {"// a - transpiled function from  a.c:1 ", "// a - transpiled function from  a.c:1\n"},
      // A line feed inside is written as it is.
      {"// Warning: one\nsecond", "// Warning: one\nsecond\n"},
      // A block comment is glued to what follows; its later lines lose the
      // common prefix.
      {"/* multi\n   line\n   block */", "/* multi\n   line\n   block */"},
      {"/* multi\n\t   line\n\t   block */", "/* multi\n   line\n   block */"},
  };
  for (const Case& c : cases) {
    // The last two cases end in the same text. The tab common to the later lines is dropped but
    // three blanks stay, which puts "line" and "block" under "multi".
    EXPECT_EQ(Gofmt(t.File({t.Var("a", "int32", t.Doc({c.doc}))})), "package main\n" + c.want + "var a int32\n")
        << c.doc;
  }
}

TEST(Printer, LocalDocsAreGluedToThePreviousToken) {
  Tree t;
  EXPECT_EQ(Gofmt(t.Func("f", {t.DeclS(t.Var("v", "int32", t.Doc({"// Warning one"})))})),
            "func f() {// Warning one\n\tvar v int32\n}");
  // Covers a block comment between two statements and a group of two line comments after a call,
  // so both comment kinds follow a token other than an opening brace.
  auto* f = t.Func("f", {t.ExprS(t.Bin(t.Id("x"), MUL, t.Bin("a", ADD, "b"))),
                         t.DeclS(t.Var("w", "int32", t.Doc({"/* AST Error :\nline one\n*/"}))),
                         t.ExprS(t.Call(t.FuncLit(t.FuncT({}), {}))),
                         t.DeclS(t.Var("u", "int32", t.Doc({"// Warning two", "// Warning three"})))});
  // The block comment replaces the line break, so var w follows its end on the same line, and its
  // later lines take the indentation of the body. Of the two line comments only the first is glued
  // to the call; the second has to start a new line because a // comment runs to the end of its
  // line.
  EXPECT_EQ(Gofmt(f),
            "func f() {\n\tx * (a + b)/* AST Error :\n\tline one\n\t*/var w int32\n"
            "\tfunc() {\n\t}()// Warning two\n\t// Warning three\n\tvar u int32\n}");
}

TEST(Printer, FileLayout) {
  Tree t;
  EXPECT_EQ(Gofmt(t.File({})), "package main\n");
  EXPECT_EQ(Gofmt(t.File({t.Var("a", "int32")})), "package main\n\nvar a int32\n");
  // Declarations with the same token follow each other directly, functions included. Blank lines
  // appear only where the token changes: package to import, and import to func.
  EXPECT_EQ(Gofmt(t.File({t.Import("math"), t.Import("unsafe"), t.Func("f", {}), t.Func("g", {})})),
            "package main\n\nimport \"math\"\nimport \"unsafe\"\n\nfunc f() {\n}\nfunc g() {\n}\n");
}

TEST(Printer, ImportPathsAreDoubleQuotedWhenValid) {
  Tree t;
  // A path is unquoted, checked and quoted again: the raw `fmt` and the escaped \x66mt both end as
  // "fmt". A blank or a backslash is not allowed in an import path, so those two literals keep
  // their original form.
  const std::pair<const char*, const char*> cases[] = {
      {"`fmt`", "import \"fmt\""},
      {"\"\\x66mt\"", "import \"fmt\""},
      {"\"a b\"", "import \"a b\""},    // not a valid path: as it is
      {"`a\\b`", "import `a\\b`"},
  };
  for (const auto& [path, want] : cases) {
    auto* d = t.Import("x");
    // Overwrites the literal because Import would put its own quotes around the path, and these
    // cases are about the quoting.
    ast::Cast<ast::ImportSpec>(d->Specs.front())->Path->Value = path;
    EXPECT_EQ(Gofmt(d), want);
  }
}

TEST(Printer, TranslatorShapes) {
  Tree t;
  // A conditional value written as a function literal that is called on the spot. It is the right
  // operand of an assignment held in a BinaryExpr, which must not disturb the multi-line body.
  auto* ternary = t.Bin(
      t.Id("x"), ASSIGN,
      t.Call(t.FuncLit(t.FuncT({}, t.Id("int32")),
                       {[&] {
                          // There is no builder for if statements, so a lambda called in place
                          // makes the node in the middle of the argument list.
                          auto* s = t.arena.New<ast::IfStmt>();
                          s->Cond = t.Id("c");
                          s->Body = t.Block({t.Return({t.Int("1")})});
                          return s;
                        }(),
                        t.Return({t.Int("2")})})));
  EXPECT_EQ(Gofmt(ternary), "x = func() int32 {\n\tif c {\n\t\treturn 1\n\t}\n\treturn 2\n}()");

  auto* unsigned_ = t.Call(t.FuncLit(t.FuncT({}, t.Id("uint32")),
                                     {t.DeclS(t.Var("zolv_temp_name", "int64")),
                                      t.Assign(t.Id("zolv_temp_name"), ASSIGN, t.Un(SUB, t.Id("x"))),
                                      t.Return({t.Call(t.Id("uint32"), {t.Id("zolv_temp_name")})})}));
  const char* want_unsigned =
      "func() uint32 {\n\tvar zolv_temp_name int64\n\tzolv_temp_name = -x\n\treturn uint32(zolv_temp_name)\n}()";
  EXPECT_EQ(Gofmt(unsigned_), want_unsigned);
  // Both presets agree because nothing in this body is aligned: the single var has no neighbour to
  // form a column with.
  EXPECT_EQ(Fprint(unsigned_), want_unsigned);

  auto* inc = t.arena.New<ast::IncDecStmt>();
  inc->X = t.Id("i");
  inc->Tok = token::INC;
  auto* deferred = t.Call(t.FuncLit(t.FuncT({}), {inc}));
  // A few non-zero positions among unset ones, printed without a FileSet. They must leave the
  // layout as it is for a tree that has none.
  deferred->Lparen = 1;
  auto* defer = t.arena.New<ast::DeferStmt>();
  defer->Defer = 1;
  defer->Call = deferred;
  auto* anonymous = t.Call(t.FuncLit(t.FuncT({}, t.Id("int32")),
                                     {t.Assign(t.Id("tempVarUnary"), token::DEFINE, t.Id("i")), defer,
                                      t.Return({t.Id("tempVarUnary")})}));
  EXPECT_EQ(Fprint(anonymous),
            "func() int32 {\n\ttempVarUnary := i\n\tdefer func() {\n\t\ti++\n\t}()\n\treturn tempVarUnary\n}()");

  // The two parameters share one field and so print as "a, b int". As the last argument, the
  // literal opens onto several lines while B[:C] stays on the line of the call.
  auto* less = t.FuncLit(t.FuncT({t.Field({"a", "b"}, t.Id("int"))}, t.Id("bool")),
                         {t.Return({t.Bin(t.Call(t.Id("F"), {t.Call(t.Id("E"), {t.Id("a")}), t.Call(t.Id("E"), {t.Id("b")})}),
                                          token::LEQ, t.Int("0"))})});
  EXPECT_EQ(Gofmt(t.Call(t.Id("sort.SliceStable"), {t.Slice(t.Id("B"), nullptr, t.Id("C")), less})),
            "sort.SliceStable(B[:C], func(a, b int) bool {\n\treturn F(E(a), E(b)) <= 0\n})");

  // The conversion type is a single identifier that brings its own parentheses. The printer does
  // not look into the name and so adds none.
  EXPECT_EQ(Gofmt(t.Slice(t.Call(t.Id("(*[1000000]int32)"),
                                 {t.Call(t.Id("unsafe.Pointer"), {t.Un(token::AND, t.Id("v"))})}),
                          nullptr, nullptr)),
            "(*[1000000]int32)(unsafe.Pointer(&v))[:]");
  auto* assert = t.arena.New<ast::TypeAssertExpr>();
  assert->X = t.Call(t.Id("va_arg"), {t.Id("X")});
  assert->Type = t.Id("[]byte");
  EXPECT_EQ(Gofmt(assert), "va_arg(X).([]byte)");
  auto* field = t.Sel(t.Index(t.Id("P"), t.Int("0")), "F");
  EXPECT_EQ(Gofmt(field), "P[0].F");
  EXPECT_EQ(Fprint(field), "P[0].F");
  auto* bytes = t.arena.New<ast::ArrayType>();
  bytes->Elt = t.Id("byte");
  auto* chars = t.arena.New<ast::CompositeLit>();
  chars->Type = bytes;
  // Character literals are written as they stand, so the \x00 escape stays an escape.
  chars->Elts = {t.Lit(token::CHAR, "'a'"), t.Lit(token::CHAR, "'\\x00'")};
  EXPECT_EQ(Gofmt(chars), "[]byte{'a', '\\x00'}");

  auto* binding = t.Func(
      "N",
      {t.Return({t.Call(t.Id("float64"), {t.Call(t.Sel(t.Id("C"), "N"), {t.Call(t.Sel(t.Id("C"), "double"), {t.Id("arg0")})})})})},
      t.Doc({"// N - add c-binding for implemention function"}),
      t.FuncT({t.Field({"arg0"}, t.Id("float64"))}, t.Id("float64")));
  EXPECT_EQ(Gofmt(t.File({binding})),
            "package main\n// N - add c-binding for implemention function\nfunc N(arg0 float64) float64 {\n"
            "\treturn float64(C.N(C.double(arg0)))\n}\n");
}

TEST(Printer, StatementsOfOneFunctionBody) {
  Tree t;
  // The one-line bodies in this text are opened in the output, because Parse removes the positions
  // that would keep them on one line.
  std::vector<ast::Stmt*> body = t.Parse(R"(
switch x {
case 1:
	f()
	fallthrough
case 2:
	break
default:
}
for i = 0; i < 10; i++ {}
for { goto L }
for _, argvSingle := range os.Args { B = append(B, []byte(argvSingle)) }
if a { f() } else if b {} else { g() }
L: ;
var N func(int32) int32 = X.(func(int32) int32)
type S struct { a int32; bcdefghij []byte }
return
)");
  // An assertion that ends the test, since the insertion below counts on this split: index 5 is
  // the labelled statement and index 6 the var declaration.
  ASSERT_EQ(body.size(), 9u);
  // The comment statements go after the label.
  body.insert(body.begin() + 6,
              {t.ExprS(t.Id("/* AST Error :\nline one\n\tline two\n*/")),
               t.ExprS(t.Id("// Warning (*ast.X): a.c:3 :cannot\nsecond line"))});
  // Case labels stand level with their switch, and the label L stands one level out from the body,
  // here in column 0. The later lines of the two comment statements also start in column 0. The
  // struct fields are aligned even inside a local type declaration.
  EXPECT_EQ(Gofmt(t.Func("f", body)),
            "func f() {\n\tswitch x {\n\tcase 1:\n\t\tf()\n\t\tfallthrough\n\tcase 2:\n\t\tbreak\n\tdefault:\n\t}\n\tfor "
            "i = 0; i < 10; i++ {\n\t}\n\tfor {\n\t\tgoto L\n\t}\n\tfor _, argvSingle := range os.Args {\n\t\tB = "
            "append(B, []byte(argvSingle))\n\t}\n\tif a {\n\t\tf()\n\t} else if b {\n\t} else {\n\t\tg()\n\t}\nL:\n\t;\n\t/* "
            "AST Error :\nline one\n\tline two\n*/\n\t// Warning (*ast.X): a.c:3 :cannot\nsecond line\n\tvar N "
            "func(int32) int32 = X.(func(int32) int32)\n\ttype S struct {\n\t\ta         int32\n\t\tbcdefghij "
            "[]byte\n\t}\n\treturn\n}");

  // Semicolons are kept as soon as there is an init or post statement, so absent parts leave gaps
  // such as "i = 0; ; ". With only a condition there are none.
  const std::pair<const char*, const char*> loops[] = {
      {"for i = 0; ; {}", "for i = 0; ; {\n\t}"},
      {"for i < 10 {}", "for i < 10 {\n\t}"},
      {"for ; ; i++ {}", "for ; ; i++ {\n\t}"},
      {"for i = 0; i < 10; {}", "for i = 0; i < 10; {\n\t}"},
  };
  for (const auto& [source, want] : loops) {
    EXPECT_EQ(Gofmt(t.Func("f", t.Parse(source))), std::string("func f() {\n\t") + want + "\n}");
  }
  // A function declared inside a body (a DeclStmt holding a FuncDecl).
  EXPECT_EQ(Gofmt(t.Func("f", {t.DeclS(t.Func("inner", {t.Return()}))})),
            "func f() {\n\tfunc inner() {\n\t\treturn\n\t}\n}");
}

TEST(Printer, FilesWithAParsedPackageClause) {
  Tree t;
  // The caller supplies the FileSet because the package clause keeps its real positions, and the
  // same set must later be given to the printer.
  auto parsed = [&](token::FileSet& fset, const std::string& source) {
    auto r = parser::ParseFile(fset, t.arena, "out.go", "package " + source, 0);
    EXPECT_FALSE(r.err) << r.err.Text();
    return r.file;
  };
  // Appends declarations without positions to a file whose package clause has them, so the printer
  // has to handle both kinds in one tree.
  auto add_built = [&](ast::File* f) {
    auto* block = t.Gen(token::CONST, {t.Value("E", t.Id("int32"), t.Id("iota"))});
    block->Lparen = 1;
    auto* alias = t.arena.New<ast::TypeSpec>();
    alias->Name = t.Id("N");
    alias->Assign = 1;
    alias->Type = t.Id("int32");
    auto* bool_ = t.arena.New<ast::TypeSpec>();
    bool_->Name = t.Id("_Bool");
    bool_->Type = t.Id("int32");
    // The casts give the list one element type; the builders return GenDecl and FuncDecl pointers,
    // from which none could be deduced.
    for (ast::Decl* d : {static_cast<ast::Decl*>(t.Import("math")), static_cast<ast::Decl*>(t.Import("unsafe")),
                         static_cast<ast::Decl*>(t.Var("a", "int32")), static_cast<ast::Decl*>(t.Var("b", "int32")),
                         static_cast<ast::Decl*>(t.Func("f1", {t.Return()})),
                         static_cast<ast::Decl*>(t.Func("f2", {t.Return()})), static_cast<ast::Decl*>(block),
                         static_cast<ast::Decl*>(t.Gen(token::TYPE, {alias})),
                         static_cast<ast::Decl*>(t.Gen(token::TYPE, {bool_}))}) {
      f->Decls.push_back(d);
    }
  };
  // The part that two of the blocks below share. It begins after the imports, so each block puts
  // its own text in front of it.
  const std::string tail =
      "var a int32\nvar b int32\n\nfunc f1() {\n\treturn\n}\nfunc f2() {\n\treturn\n}\n\nconst (\n\tE int32 = "
      "iota\n)\n\ntype N = int32\ntype _Bool int32\n";
  {
    token::FileSet fset;
    ast::File* f = parsed(fset, "main");
    add_built(f);
    const std::string want = "package main\n\nimport \"math\"\nimport \"unsafe\"\n\n" + tail;
    EXPECT_EQ(Gofmt(f, &fset), want);
    EXPECT_EQ(Fprint(f, &fset), want);
  }
  {
    // Built imports go in front of the parsed declarations.
    token::FileSet fset;
    ast::File* f = parsed(fset, "main; var x int");
    std::vector<ast::Decl*> parsed_decls = f->Decls;
    // Emptied first because add_built appends: this way the two built imports come at indices 0
    // and 1, and the parsed declarations are put back at index 2.
    f->Decls.clear();
    add_built(f);
    f->Decls.insert(f->Decls.begin() + 2, parsed_decls.begin(), parsed_decls.end());
    // The parsed var x and the built var a have the same token, so no blank line separates them
    // although only one of them has positions.
    EXPECT_EQ(Gofmt(f, &fset), "package main\n\nimport \"math\"\nimport \"unsafe\"\n\nvar x int\n" + tail);
  }
  {
    token::FileSet fset;
    ast::File* f = parsed(fset, "main");
    auto* defer = t.arena.New<ast::DeferStmt>();
    defer->Call = t.Call(t.Id("noarch.AtexitRun"));
    // The trailing blank in these doc texts is deliberate; it must be missing from the expected
    // output.
    f->Decls = {t.Var("a", "int32", t.Doc({"// a - transpiled function from  a.c:1 "})),
                t.Func("main", {defer}, t.Doc({"// main - transpiled function from  a.c:2 "})), t.Func("g", {})};
    const std::string docs =
        "// a - transpiled function from  a.c:1\nvar a int32\n// main - transpiled function from  a.c:2\nfunc main() "
        "{\n\tdefer noarch.AtexitRun()\n}\nfunc g() {\n}\n";
    EXPECT_EQ(Gofmt(f, &fset), "package main\n" + docs);
    f->Decls.insert(f->Decls.begin(), t.Import("unsafe"));
    // The import is set off from the package clause by a blank line, but the documented variable
    // after it is not set off from the import: the doc again takes the place of the blank line.
    EXPECT_EQ(Gofmt(f, &fset), "package main\n\nimport \"unsafe\"\n" + docs);
  }
}

TEST(Printer, ParsedPositionsKeepOneLineBodies) {
  Tree t;
  token::FileSet fset;
  auto r = parser::ParseFile(fset, t.arena, "out.go", "package main\nfunc f() { g() }", 0);
  ASSERT_FALSE(r.err);
  EXPECT_EQ(Gofmt(r.file, &fset), "package main\n\nfunc f() { g() }\n");
  // In tab mode the one-line body is a cell of its own, separated from the signature by a tab,
  // where the Gofmt preset writes a single blank.
  EXPECT_EQ(Fprint(r.file, &fset), "package main\n\nfunc f()\t{ g() }\n");
}

TEST(Printer, ParsedSubtreesWithZeroedPositionsKeepDocsAboveDeclarations) {
  Tree t;
  token::FileSet union_fset;
  auto r = parser::ParseFile(union_fset, t.arena, "union.go", R"(package main
type U struct{ memory unsafe.Pointer }
func (unionVar *U) copy() U {
	var buffer []byte
	for i := range buffer {
		buffer[i] = 0
	}
	return *unionVar
}
func (unionVar *U) a() *int32 { return (*int32)(unionVar.memory) }
)",
                             0);
  ASSERT_FALSE(r.err) << r.err.Text();
  const std::string src_text =
      "package main\ntype U struct{ memory unsafe.Pointer }\nfunc (unionVar *U) copy() U {\n\tvar buffer []byte\n"
      "\tfor i := range buffer {\n\t\tbuffer[i] = 0\n\t}\n\treturn *unionVar\n}\n"
      "func (unionVar *U) a() *int32 { return (*int32)(unionVar.memory) }\n";
  {
    // With the positions of its own FileSet the docs land in wrong places,
    // as with Go's printer.
    token::FileSet own;
    // Parses the same source a second time, so that this block has its own tree and r.file stays
    // untouched for the second half of the test.
    auto foreign = parser::ParseFile(own, t.arena, "union.go", src_text, 0);
    ASSERT_FALSE(foreign.err);
    for (ast::Decl* d : foreign.file->Decls) {
      // The doc comments are made without positions and hung on nodes that have them. Only
      // functions get one; the type declaration is skipped.
      if (auto* f = ast::As<ast::FuncDecl>(d)) f->Doc = t.Doc({"// " + f->Name->Name + " - transpiled function from  a.c:2"});
    }
    token::FileSet program_fset;
    auto out = parser::ParseFile(program_fset, t.arena, "out.go", "package main", 0);
    // These nodes carry positions from one FileSet but are printed with another that holds only
    // the one-line output file.
    out.file->Decls = foreign.file->Decls;
    // The doc of copy ends up between the brackets of []byte and the doc of a after the last
    // function. The exact text is pinned down to show why positions have to be wiped before nodes
    // move to another file.
    EXPECT_EQ(Gofmt(out.file, &program_fset),
              "package main\n\ntype U struct{ memory unsafe.Pointer }\n\nfunc (unionVar *U) copy() U {\n\tvar buffer [ // "
              "copy - transpiled function from  a.c:2\n\t]byte\n\tfor i := range buffer {\n\t\tbuffer[i] = "
              "0\n\t}\n\treturn *unionVar\n}\n\nfunc (unionVar *U) a() *int32 {\n\treturn "
              "(*int32)(unionVar.memory)\n}\n// a - transpiled function from  a.c:2\n");
  }
  // With the positions gone the docs return to their functions. The price is that the one-line
  // struct and the one-line body of a, kept short in the source, are opened onto several lines.
  ast::ZeroPositions(r.file);
  std::vector<ast::Decl*> decls = r.file->Decls;
  for (ast::Decl* d : decls) {
    if (auto* f = ast::As<ast::FuncDecl>(d)) f->Doc = t.Doc({"// " + f->Name->Name + " - transpiled function from  a.c:2"});
  }
  token::FileSet program_fset;
  auto out = parser::ParseFile(program_fset, t.arena, "out.go", "package main", 0);
  ASSERT_FALSE(out.err);
  out.file->Decls = decls;
  EXPECT_EQ(Gofmt(out.file, &program_fset),
            "package main\n\ntype U struct {\n\tmemory unsafe.Pointer\n}\n"
            "// copy - transpiled function from  a.c:2\nfunc (unionVar *U) copy() U {\n\tvar buffer []byte\n"
            "\tfor i := range buffer {\n\t\tbuffer[i] = 0\n\t}\n\treturn *unionVar\n}\n"
            "// a - transpiled function from  a.c:2\nfunc (unionVar *U) a() *int32 {\n"
            "\treturn (*int32)(unionVar.memory)\n}\n");
}

TEST(Printer, NumbersNormalisedByTheGofmtPresetOnly) {
  Tree t;
  // Only prefix and exponent letters change: the hex digits of 0xABCDEF, the underscore of 1_000
  // and the old octal form 017 stay as they are. An imaginary literal also loses its leading
  // zeros, so 0123i becomes 123i.
  const std::pair<const char*, const char*> cases[] = {
      {"0X1F", "0x1F"}, {"1E6", "1e6"},   {"0B101", "0b101"}, {"0O17", "0o17"},   {"0X1P-2", "0x1p-2"},
      {"017", "017"},   {"1_000", "1_000"}, {"0xABCDEF", "0xABCDEF"}, {"0123i", "123i"},
  };
  for (const auto& [in, want] : cases) {
    // The last character picks the token kind. The floating-point texts are passed as INT too and
    // are normalised all the same.
    const Token kind = std::string(in).back() == 'i' ? token::IMAG : token::INT;
    EXPECT_EQ(Gofmt(t.Lit(kind, in)), want);
    EXPECT_EQ(Fprint(t.Lit(kind, in)), in);
  }
}

TEST(Printer, UnprintableTreesGiveErrors) {
  Tree t;
  struct Case {
    ast::Node* tree;
    const char* want;
  };
  auto* no_call = t.arena.New<ast::DeferStmt>();
  // A var declaration whose second spec is a type. The first spec is valid, so the message has to
  // name index 1.
  auto* wrong_spec = t.Gen(token::VAR, {t.Value("a", t.Id("int")), [&] {
                                          auto* s = t.arena.New<ast::TypeSpec>();
                                          s->Name = t.Id("T");
                                          s->Type = t.Id("int");
                                          return s;
                                        }()});
  // An interface entry with a name counts as a method and needs a function type; int is not one.
  auto* method = t.arena.New<ast::InterfaceType>();
  method->Methods = t.Fields({t.Field({"M"}, t.Id("int"))});
  // The message names the innermost node at fault, not the root: a File with a broken sum in a
  // return statement reports the BinaryExpr. An absent child and the empty call are told apart by
  // their wording. The last case shows that a Field cannot be printed on its own, even when it is
  // complete.
  const Case cases[] = {
      {t.Bin(nullptr, ADD, t.Id("b")), "cannot print *ast.BinaryExpr: X is missing"},
      {t.Call(nullptr), "cannot print *ast.CallExpr: Fun is missing"},
      {t.ExprS(nullptr), "cannot print *ast.ExprStmt: X is missing"},
      {t.ExprS(ast::EmptyCall()), "cannot print *ast.ExprStmt: X is the empty call (a nil *ast.CallExpr)"},
      {t.Call(t.Id("f"), {ast::EmptyCall()}), "cannot print *ast.CallExpr: Args[0] is the empty call (a nil *ast.CallExpr)"},
      {no_call, "cannot print *ast.DeferStmt: Call is missing"},
      {t.File({t.Func("f", {t.Return({t.Bin(t.Id("a"), ADD, nullptr)})})}), "cannot print *ast.BinaryExpr: Y is missing"},
      {wrong_spec, "cannot print *ast.GenDecl: Specs[1] is not a *ast.ValueSpec"},
      {method, "cannot print *ast.Field: Type of a method is not a *ast.FuncType"},
      {t.Field({"a"}, t.Id("int")), "cannot print *ast.Field: not a file, declaration, spec, statement or expression"},
  };
  for (const Case& c : cases) {
    auto [text, err] = Print(Config::Gofmt(), nullptr, c.tree);
    EXPECT_EQ(err.Text(), c.want);
    // A failed print gives no partial text.
    EXPECT_EQ(text, "");
  }
  EXPECT_TRUE(Print(Config::Gofmt(), nullptr, ast::EmptyCall()).err);

  // Trees nested beyond any parsed source are refused, not a crash; long
  // chains on the left print.
  ast::Expr* right = t.Id("x");
  ast::Expr* left = t.Id("x");
  // Two chains of the same length that differ only in the side they grow on: right nests in Y,
  // left in X.
  for (int i = 0; i < 100000; ++i) {
    right = t.Bin(t.Id("a"), token::LAND, right);
    left = t.Bin(left, token::LAND, t.Id("a"));
  }
  EXPECT_EQ(Print(Config::Gofmt(), nullptr, right).err.Text(), "cannot print *ast.BinaryExpr: nested too deeply");
  auto [text, err] = Print(Config::Gofmt(), nullptr, left);
  EXPECT_FALSE(err);
  // One character for the innermost x and five for each " && a" that follows it. No parentheses
  // are added, because && groups to the left.
  EXPECT_EQ(text.size(), 1 + 100000 * 5);
  ast::Expr* nested = t.Id("x");
  // Each round adds a binary expression and a parenthesis around the previous one, so the tree
  // gets two nodes deeper per round and still prints.
  for (int i = 0; i < 1000; ++i) nested = t.Bin(t.Id("a"), token::LAND, t.Paren(nested));
  EXPECT_FALSE(Print(Config::Fprint(), nullptr, nested).err);
  std::vector<ast::Stmt*> blocks = {t.Return()};
  // Block takes its list by value, so the old list is copied into the new node before the vector
  // is replaced by that single node.
  for (int i = 0; i < 1000; ++i) blocks = {t.Block(blocks)};
  EXPECT_FALSE(Print(Config::Fprint(), nullptr, blocks.front()).err);
  // Adds to the thousand blocks that have just been printed. The pair of checks places the limit
  // for nested blocks between 1000 and 2000 levels.
  for (int i = 0; i < 1000; ++i) blocks = {t.Block(blocks)};
  EXPECT_EQ(Print(Config::Fprint(), nullptr, blocks.front()).err.Text(), "cannot print *ast.BlockStmt: nested too deeply");
}

TEST(Printer, IncompleteListsSayWhatIsLeftOut) {
  Tree t;
  auto* st = t.arena.New<ast::StructType>();
  st->Fields = t.Fields({t.Field({"a"}, t.Id("int"))});
  st->Incomplete = true;
  // The flag adds a comment as the last line inside the braces, in the same indentation as the
  // fields.
  EXPECT_EQ(Gofmt(st), "struct {\n\ta int\n\t// contains filtered or unexported fields\n}");
  auto* iface = t.arena.New<ast::InterfaceType>();
  iface->Methods = t.Fields({});
  iface->Incomplete = true;
  EXPECT_EQ(Gofmt(iface), "interface {\n\t// contains filtered or unexported methods\n}");
  auto* lit = t.arena.New<ast::CompositeLit>();
  lit->Type = t.Id("T");
  lit->Elts = {t.Id("x")};
  lit->Incomplete = true;
  // A // comment runs to the end of its line, so the literal can no longer stay on one line: the
  // element gets a trailing comma, the comment a line of its own in column 0, and the brace
  // another.
  EXPECT_EQ(Gofmt(lit), "T{x,\n// contains filtered or unexported fields\n}");
}

TEST(Printer, AbsentOptionalPartsPrintAsGoPrintsThem) {
  Tree t;
  auto* type = t.arena.New<ast::FuncType>();  // no Params
  EXPECT_EQ(Gofmt(type), "func()");
  auto* decl = t.arena.New<ast::FuncDecl>();  // no body
  decl->Name = t.Id("f");
  decl->Type = type;
  // A function without a body prints as its signature alone, with no braces, and is not an error.
  EXPECT_EQ(Gofmt(decl), "func f()");
  auto* clause = t.arena.New<ast::CaseClause>();
  // A clause without expressions is the default clause; it needs neither a list nor a body.
  EXPECT_EQ(Gofmt(clause), "default:");
  // An empty name is accepted and gives empty text. This differs from an absent identifier, which
  // is a missing child.
  EXPECT_EQ(Gofmt(t.Id("")), "");
}

}  // namespace
}  // namespace golang::printer
