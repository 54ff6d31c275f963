/*
 * Checks the syntax tree from the outside: source text is parsed, or nodes are built by hand, then
 * the tree is walked, cast, zeroed, dumped or printed and the outcome is compared with an exact
 * string or count. Small visitors between the tests record the order of a walk, change the tree
 * under it or cut it short. The tests share no tree: those that allocate nodes make their own
 * Arena, which must outlive the node pointers taken from it. Positions have a meaning only
 * together with the FileSet used for parsing.
 */
#include "golang/ast/ast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/parser/parser.h"

namespace golang::ast {
namespace {

using fmt::Sprintf;

// Parses `src` as a file without comments unless asked.
File* Parse(token::FileSet& fset, Arena& arena, std::string_view src, unsigned mode = 0) {
  // The empty argument is the file name, so positions print as plain line and column.
  auto r = parser::ParseFile(fset, arena, "", src, mode);
  // A parse error marks the test as failed but does not stop it, and the file is returned all the
  // same. ASSERT_FALSE would not compile here, because it needs a function that returns void.
  EXPECT_FALSE(r.err) << r.err.Text();
  return r.file;
}

// The value of `var x = <expr>` in a parsed file.
Expr* ParseExpr(token::FileSet& fset, Arena& arena, std::string_view expr) {
  // The text put in front is 19 characters long, so the expression starts in column 20. The
  // Positions test counts on that.
  File* f = Parse(fset, arena, "package p; var x = " + std::string(expr));
  // Both at() and Cast throw on an unexpected shape, so a changed parse ends the test here instead
  // of reading a wrong node.
  return Cast<ValueSpec>(Cast<GenDecl>(f->Decls.at(0))->Specs.at(0))->Values.at(0);
}

// Names each visited node by kind (and an identifier by its name); the
// call after the children shows as ")".
class Recorder : public Visitor {
 public:
  Visitor* Visit(Node* node) override {
    if (node == nullptr) {
      trace += ")";
      return this;
    }
    // The space goes in front, so a leaf reads as " Ident:f)" and the ends of nested nodes pile up
    // as "))".
    trace += " ";
    trace += KindName(node->kind);
    if (auto* id = As<Ident>(node)) trace += ":" + id->Name;
    return this;
  }
  std::string trace;
};

TEST(Walk, VisitsBeforeChildrenAndNullAfterThem) {
  token::FileSet fset;
  Arena arena;
  Expr* x = ParseExpr(fset, arena, "f(a, -b)");
  Recorder r;
  Walk(r, x);
  // The last three marks close b, the unary expression and the call. The minus sign is a token
  // field and no node, so it leaves no trace.
  EXPECT_EQ(r.trace, " CallExpr Ident:f) Ident:a) UnaryExpr Ident:b)))");
}

TEST(Walk, FileGoesThroughDocsAndDeclsButNotItsCommentListOrImports) {
  token::FileSet fset;
  Arena arena;
  File* f = Parse(fset, arena, "// d\npackage p\n\nimport \"x\" // c\n", parser::ParseComments);
  // Both comments are also held in the file's own list, and the import in Imports, so a walk of
  // those lists would show in the trace as repeated nodes.
  ASSERT_EQ(f->Comments.size(), 2u);
  ASSERT_EQ(f->Imports.size(), 1u);
  Recorder r;
  Walk(r, f);
  // The five marks at the end close the comment, its group, the import spec, the declaration and
  // the file.
  EXPECT_EQ(r.trace, " File CommentGroup Comment)) Ident:p) GenDecl ImportSpec BasicLit) CommentGroup Comment)))))");
}

// Rewrites an ExprStmt's expression when it visits the statement; the walk
// must go into the new child.
class Rewriter : public Visitor {
 public:
  explicit Rewriter(Arena& arena) : arena_(arena) {}
  Visitor* Visit(Node* node) override {
    // This runs before Walk asks the statement for its children, so the new call is what the walk
    // finds in X.
    if (auto* s = As<ExprStmt>(node)) {
      auto* call = arena_.New<CallExpr>();
      auto* fun = arena_.New<Ident>();
      fun->Name = "replaced";
      call->Fun = fun;
      s->X = call;
    }
    // Also sees the identifier made above, once the walk comes down to it through the new call.
    if (auto* id = As<Ident>(node)) seen.push_back(id->Name);
    return node == nullptr ? nullptr : this;
  }
  std::vector<std::string> seen;

 private:
  Arena& arena_;
};

TEST(Walk, ReadsChildrenAfterTheVisitSoRewritesAreWalked) {
  token::FileSet fset;
  Arena arena;
  File* f = Parse(fset, arena, "package p\nfunc f() { old() }\n");
  Rewriter r(arena);
  Walk(r, f);
  // "old" must not appear: it would mean that Walk had taken the child before it called Visit.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"p", "f", "replaced"}));
}

class Pruner : public Visitor {
 public:
  // Counts calls with and without a node apart, because a null result from Visit must hold back
  // the children and also the closing null call.
  Visitor* Visit(Node* node) override {
    if (node == nullptr) {
      ++nulls;
      return nullptr;
    }
    ++visits;
    return Is<CallExpr>(node) ? nullptr : this;  // no children of calls
  }
  int visits = 0;
  int nulls = 0;
};

TEST(Walk, NullVisitorSkipsChildrenAndSharedNodesAreWalkedAtEachPlace) {
  token::FileSet fset;
  Arena arena;
  // As gives null for a wrong kind where Cast would panic, so the assertion below can report it.
  auto* call = As<CallExpr>(ParseExpr(fset, arena, "f(x)"));
  ASSERT_NE(call, nullptr);
  auto* sum = arena.New<BinaryExpr>();
  sum->X = call;
  sum->Op = token::ADD;
  sum->Y = call;  // the same node twice
  Pruner p;
  Walk(p, sum);
  // Walk keeps no record of nodes already seen, unlike the dump and its back references.
  EXPECT_EQ(p.visits, 3);  // the sum and the call twice, not the call's children
  EXPECT_EQ(p.nulls, 1);   // only after the sum's children

  std::vector<std::string> kinds;
  Inspect(sum, [&](Node* n) {
    kinds.push_back(n ? std::string(KindName(n->kind)) : "-");
    return true;
  });
  // The call takes six entries: itself, two identifiers and three ends. Twice that, plus the sum
  // and its own end, makes 14.
  EXPECT_EQ(kinds, (std::vector<std::string>{"BinaryExpr", "CallExpr", "Ident", "-", "Ident", "-", "-", "CallExpr",
                                             "Ident", "-", "Ident", "-", "-", "-"}));
}

// x + x + ... + x, as a long generated string concatenation parses.
Expr* LongSum(Arena& arena, int terms) {
  // The tree leans to the left: three terms give (x + x) + x. There are as many identifiers as
  // terms and one BinaryExpr fewer; one term or less gives a lone identifier.
  Expr* x = arena.New<Ident>();
  for (int i = 1; i < terms; ++i) {
    auto* b = arena.New<BinaryExpr>();
    b->X = x;
    b->Op = token::ADD;
    b->Y = arena.New<Ident>();
    x = b;
  }
  return x;
}

TEST(Walk, DeepTreesNeedNoDeepStack) {
  Arena arena;
  // One stack frame for each level would mean nearly 200000 nested calls.
  Expr* x = LongSum(arena, 200000);
  int nodes = 0;
  Inspect(x, [&](Node* n) {
    if (n) ++nodes;
    return true;
  });
  // 200000 identifiers and 199999 sums.
  EXPECT_EQ(nodes, 399999);
  // A sum starts where its leftmost operand starts, so the answer lies at the very bottom of the
  // chain.
  EXPECT_EQ(NodePos(x), token::NoPos);
  ZeroPositions(x);
  // The dump's indentation grows with the depth, so keep it smaller.
  token::FileSet fset;
  // Each level adds three characters, so the innermost fields stand behind 9000 characters of
  // indentation here. The digest takes the text piece by piece and need not hold it whole.
  EXPECT_NE(DebugDumpDigest(fset, LongSum(arena, 3000)), 0u);
}

// Go tells a nil pointer inside an interface from a nil interface. The marker keeps that
// difference: it compares unequal to nullptr, while IsNil is true for both.
TEST(EmptyCall, IsNilButNotEqualToNull) {
  CallExpr* empty = EmptyCall();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty, EmptyCall());  // one shared marker
  EXPECT_TRUE(IsNil(empty));
  EXPECT_TRUE(IsNil(nullptr));
  Ident id;
  EXPECT_FALSE(IsNil(&id));

  Expr* e = empty;
  // As and Is treat the marker as no node, so code that tests with them never gets it to
  // dereference. Cast is the exception: it does not panic, yet its result can be null.
  EXPECT_EQ(As<CallExpr>(e), nullptr);
  EXPECT_FALSE(Is<CallExpr>(e));
  EXPECT_FALSE(Is<Expr>(e));
  // A type assertion x.(*ast.CallExpr) succeeds and gives a nil pointer.
  EXPECT_EQ(Cast<CallExpr>(e), nullptr);
  EXPECT_EQ(KindName(empty->kind), "CallExpr");

  // Printed as Go prints a nil *ast.CallExpr in an interface.
  EXPECT_EQ(Sprintf("%v", e), "<nil>");
  // The type name is what sets the marker apart from a plain null child, which prints under its
  // interface type, as in ast.Expr(nil).
  EXPECT_EQ(Sprintf("%#v", e), "(*ast.CallExpr)(nil)");
  EXPECT_EQ(Sprintf("%T", e), "*ast.CallExpr");
  ExprStmt s;
  s.X = e;
  EXPECT_EQ(Sprintf("%#v", &s), "&ast.ExprStmt{X:(*ast.CallExpr)(nil)}");
  EXPECT_EQ(Sprintf("%v", &s), "&{<nil>}");

  // A leaf for Walk; nothing for the dump and ZeroPositions.
  Recorder r;
  Walk(r, &s);
  EXPECT_EQ(r.trace, " ExprStmt CallExpr))");
  token::FileSet fset;
  // The dump leaves X out as if it were null, so only the opening and closing lines remain.
  EXPECT_EQ(DebugDumpString(fset, &s), "     0  *ast.ExprStmt {\n     1  }\n");
  ZeroPositions(&s);
  EXPECT_EQ(NodePos(empty), token::NoPos);
}

TEST(Cast, PanicsWithGosText) {
  Ident id;
  Expr* e = &id;
  EXPECT_EQ(Cast<Ident>(e), &id);
  EXPECT_EQ(As<Ident>(e), &id);
  EXPECT_EQ(As<CallExpr>(e), nullptr);
  EXPECT_TRUE(Is<Expr>(e));
  EXPECT_FALSE(Is<Stmt>(e));

  // Turns a panic into its text and a normal return into "no panic", so a missing panic shows up
  // as a string mismatch.
  auto text = [](auto f) {
    try {
      f();
    } catch (const base::Panic& p) {
      return std::string(p.what());
    }
    return std::string("no panic");
  };
  // The first type in the text is the static type of the argument: ast.Expr here, ast.Node in the
  // next check, for the same identifier.
  EXPECT_EQ(text([&] { Cast<CallExpr>(e); }), "interface conversion: ast.Expr is *ast.Ident, not *ast.CallExpr");
  Node* n = &id;
  EXPECT_EQ(text([&] { Cast<BlockStmt>(n); }), "interface conversion: ast.Node is *ast.Ident, not *ast.BlockStmt");
  // With an interface as target the text names a missing method instead of a second concrete type.
  EXPECT_EQ(text([&] { Cast<Stmt>(n); }), "interface conversion: *ast.Ident is not ast.Stmt: missing method stmtNode");
  Expr* none = nullptr;
  // A null pointer does panic, in contrast to the empty call, which casts to null.
  EXPECT_EQ(text([&] { Cast<CallExpr>(none); }), "interface conversion: interface is nil, not *ast.CallExpr");
}

TEST(ZeroPositions, ClearsEverySharedNodeOnceCommentsIncluded) {
  token::FileSet fset;
  Arena arena;
  File* f = Parse(fset, arena, "// doc\npackage p\n\nvar x = a[1] + b // c\n", parser::ParseComments);
  auto* spec = Cast<ValueSpec>(Cast<GenDecl>(f->Decls.at(0))->Specs.at(0));
  auto* sum = Cast<BinaryExpr>(spec->Values.at(0));
  sum->Y = sum->X;  // shared: a[1] + a[1]
  ZeroPositions(f);
  const std::string dump = DebugDumpString(fset, f);
  EXPECT_EQ(dump.find(":"), dump.find(": "));  // no "line:col" left anywhere
  // Goes through every field whose name ends in "Pos"; an unset position is printed as "-".
  for (size_t at = dump.find("Pos: "); at != std::string::npos; at = dump.find("Pos: ", at + 1)) {
    EXPECT_EQ(dump.substr(at, 6), "Pos: -");
  }
  EXPECT_EQ(f->Comments.at(0)->List.at(0)->Slash, token::NoPos);
  EXPECT_EQ(NodePos(sum), token::NoPos);
  EXPECT_EQ(NodeEnd(f), 1);  // Rbrack + 1 of a[1], as Go computes it
  // The second operand is written as a reference, so the dump also shows that both slots still
  // hold one node.
  EXPECT_NE(dump.find("Y: *(obj @ "), std::string::npos);
}

TEST(DebugDump, LayoutOfGosAstFprint) {
  Ident id;
  token::FileSet fset;
  // The Obj field, which has no counterpart in the node, gets no line, while an empty Name does.
  EXPECT_EQ(DebugDumpString(fset, &id),
            "     0  *ast.Ident {\n"
            "     1  .  NamePos: -\n"
            "     2  .  Name: \"\"\n"
            "     3  }\n");
  EXPECT_EQ(DebugDumpString(fset, nullptr), "     0  nil\n");

  // Checked with Go 1.19.8's ast.Fprint and a filter of absent nodes and
  // empty lists.
  Arena arena;
  // Columns count bytes: é takes two in UTF-8, so the literal that starts in column 18 ends in 21
  // and the brace stands in 22.
  File* f = Parse(fset, arena, "package p\nvar s = []int{1, 'é'}\n");
  f->Name = nullptr;
  // Line numbers start at 0 with the node passed in, not with the file. Doc, Type and Comment of
  // the spec and Len of the array type are null and leave no lines.
  EXPECT_EQ(DebugDumpString(fset, f->Decls.at(0)),
            R"(     0  *ast.GenDecl {
     1  .  TokPos: 2:1
     2  .  Tok: var
     3  .  Lparen: -
     4  .  Specs: []ast.Spec (len = 1) {
     5  .  .  0: *ast.ValueSpec {
     6  .  .  .  Names: []*ast.Ident (len = 1) {
     7  .  .  .  .  0: *ast.Ident {
     8  .  .  .  .  .  NamePos: 2:5
     9  .  .  .  .  .  Name: "s"
    10  .  .  .  .  }
    11  .  .  .  }
    12  .  .  .  Values: []ast.Expr (len = 1) {
    13  .  .  .  .  0: *ast.CompositeLit {
    14  .  .  .  .  .  Type: *ast.ArrayType {
    15  .  .  .  .  .  .  Lbrack: 2:9
    16  .  .  .  .  .  .  Elt: *ast.Ident {
    17  .  .  .  .  .  .  .  NamePos: 2:11
    18  .  .  .  .  .  .  .  Name: "int"
    19  .  .  .  .  .  .  }
    20  .  .  .  .  .  }
    21  .  .  .  .  .  Lbrace: 2:14
    22  .  .  .  .  .  Elts: []ast.Expr (len = 2) {
    23  .  .  .  .  .  .  0: *ast.BasicLit {
    24  .  .  .  .  .  .  .  ValuePos: 2:15
    25  .  .  .  .  .  .  .  Kind: INT
    26  .  .  .  .  .  .  .  Value: "1"
    27  .  .  .  .  .  .  }
    28  .  .  .  .  .  .  1: *ast.BasicLit {
    29  .  .  .  .  .  .  .  ValuePos: 2:18
    30  .  .  .  .  .  .  .  Kind: CHAR
    31  .  .  .  .  .  .  .  Value: "'é'"
    32  .  .  .  .  .  .  }
    33  .  .  .  .  .  }
    34  .  .  .  .  .  Rbrace: 2:22
    35  .  .  .  .  .  Incomplete: false
    36  .  .  .  .  }
    37  .  .  .  }
    38  .  .  }
    39  .  }
    40  .  Rparen: -
    41  }
)");
}

TEST(DebugDump, SharedNodeIsReferredToByItsFirstLine) {
  Arena arena;
  auto* x = arena.New<Ident>();
  x->Name = "x";
  auto* b = arena.New<BinaryExpr>();
  b->X = x;
  b->Op = token::MUL;
  b->Y = x;
  token::FileSet fset;
  EXPECT_EQ(DebugDumpString(fset, b),
            "     0  *ast.BinaryExpr {\n"
            "     1  .  X: *ast.Ident {\n"
            "     2  .  .  NamePos: -\n"
            "     3  .  .  Name: \"x\"\n"
            "     4  .  }\n"
            "     5  .  OpPos: -\n"
            "     6  .  Op: *\n"
            "     7  .  Y: *(obj @ 1)\n"
            "     8  }\n");
}

TEST(FieldDescription, PrintsAsGoPrintsNodes) {
  // Checked with Go 1.19.8; golang/fmt writes #N where Go prints an address.
  Arena arena;
  auto* x = arena.New<Ident>();
  x->Name = "x";
  auto* zero = arena.New<BasicLit>();
  zero->Kind = token::INT;
  zero->Value = "0";
  auto* cmp = arena.New<BinaryExpr>();
  cmp->X = x;
  cmp->Op = token::NEQ;
  cmp->Y = zero;
  Expr* e = cmp;
  EXPECT_EQ(Sprintf("%#v", x), R"(&ast.Ident{NamePos:0, Name:"x", Obj:(*ast.Object)(nil)})");
  // With %#v the token prints as a number and nested nodes as numbered addresses; %v below prints
  // the same token as "!=".
  EXPECT_EQ(Sprintf("%#v", e), "&ast.BinaryExpr{X:(*ast.Ident)(#1), OpPos:0, Op:44, Y:(*ast.BasicLit)(#2)}");
  EXPECT_EQ(Sprintf("%#v", zero), R"(&ast.BasicLit{ValuePos:0, Kind:5, Value:"0"})");
  // The identifier prints by its name here, so the literal is the first to need an address and
  // becomes #1. Numbers start afresh with each Sprintf.
  EXPECT_EQ(Sprintf("%v", e), "&{x 0 != #1}");
  EXPECT_EQ(Sprintf("%T", e), "*ast.BinaryExpr");
  EXPECT_EQ(Sprintf("%v", x), "x");  // Go's Ident.String

  auto* call = arena.New<CallExpr>();
  call->Fun = x;
  // An empty list prints as Go's nil slice, not as an empty one.
  EXPECT_EQ(Sprintf("%#v", call),
            "&ast.CallExpr{Fun:(*ast.Ident)(#1), Lparen:0, Args:[]ast.Expr(nil), Ellipsis:0, Rparen:0}");
  call->Fun = nullptr;
  EXPECT_EQ(Sprintf("%v", call), "&{<nil> 0 [] 0 0}");

  auto* field = arena.New<Field>();
  field->Names.push_back(x);
  auto* int32 = arena.New<Ident>();
  int32->Name = "int32";
  field->Type = int32;
  EXPECT_EQ(Sprintf("%v", field), "&{<nil> [x] int32 <nil> <nil>}");

  auto* neg = arena.New<UnaryExpr>();
  neg->Op = token::SUB;
  neg->X = x;
  EXPECT_EQ(Sprintf("%+v", neg), "&{OpPos:0 Op:- X:x}");

  auto* ch = arena.New<ChanType>();
  // Nothing sets Dir here, so 3 is the value a new ChanType starts with.
  EXPECT_EQ(Sprintf("%#v", ch), "&ast.ChanType{Begin:0, Arrow:0, Dir:3, Value:ast.Expr(nil)}");

  auto* block = arena.New<BlockStmt>();
  auto* stmt = arena.New<ExprStmt>();
  stmt->X = x;
  // The null entry must keep its place in the list, and print under the list's element type.
  block->List = {stmt, nullptr};
  EXPECT_EQ(Sprintf("%#v", block),
            "&ast.BlockStmt{Lbrace:0, List:[]ast.Stmt{(*ast.ExprStmt)(#1), ast.Stmt(nil)}, Rbrace:0}");
  EXPECT_EQ(Sprintf("%v", block), "&{0 [#1 <nil>] 0}");

  // Scope and Unresolved have no member to read; they appear because the field list announces them
  // as absent, in their place in Go's order.
  EXPECT_EQ(Sprintf("%#v", arena.New<File>()),
            "&ast.File{Doc:(*ast.CommentGroup)(nil), Package:0, Name:(*ast.Ident)(nil), Decls:[]ast.Decl(nil), "
            "Scope:(*ast.Scope)(nil), Imports:[]*ast.ImportSpec(nil), Unresolved:[]*ast.Ident(nil), "
            "Comments:[]*ast.CommentGroup(nil)}");
}

TEST(FieldDescription, TextFieldsAreWritable) {
  class Upper : public fmt::TextFieldVisitor {
   public:
    // The text comes by reference to the node's own string, so the change stays in the node.
    void Text(std::string_view name, std::string& text) override {
      names += std::string(name) + ";";
      text += "_";
    }
    std::string names;
  };
  BasicLit lit;
  lit.Value = "1";
  Upper u;
  lit.VisitTextFields(u);
  // Kind is a token, so it is not offered as a text field.
  EXPECT_EQ(u.names, "Value;");
  EXPECT_EQ(lit.Value, "1_");
  Ident id;
  id.Name = "x";
  id.VisitTextFields(u);
  EXPECT_EQ(id.Name, "x_");
}

TEST(Positions, StartAndEndOfNodes) {
  token::FileSet fset;
  Arena arena;
  // The expression starts in column 20, after "package p; var x = ".
  Expr* x = ParseExpr(fset, arena, "a.b[i] + f(x...)");
  auto pos = [&](token::Pos p) { return fset.PositionOf(p).String(); };
  EXPECT_EQ(pos(NodePos(x)), "1:20");
  // The expression is 16 characters long: 20 + 16 = 36.
  EXPECT_EQ(pos(NodeEnd(x)), "1:36");  // just after ")"
  EXPECT_EQ(NodePos(nullptr), token::NoPos);
}

TEST(Arena, OwnsManyNodes) {
  Arena arena;
  // The name is too long for a string's inline buffer, so each node owns heap memory and the arena
  // has to run destructors, not just drop its blocks.
  for (int i = 0; i < 100000; ++i) arena.New<Ident>()->Name = "a long identifier name that needs the heap";
  EXPECT_EQ(arena.NodeCount(), 100000u);
}

}  // namespace
}  // namespace golang::ast
