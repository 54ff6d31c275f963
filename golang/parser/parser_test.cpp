/*
 * Feeds small Go sources to ParseFile and compares exact error texts, tree shapes and attached
 * comments with fixed expectations. Table-driven tests reduce a source to one string, through
 * ErrorText or TypeSpecShape, and compare it with the wanted text. Tests that look into the tree
 * keep the Parsed from Parse alive instead, since the nodes they read belong to its arena. They
 * stop with an ASSERT on the error before walking the nodes, as a failed parse may leave a partial
 * tree. The tests for disk reads and for shared sets call ParseFile directly, because Parse passes
 * a source text and makes a fresh set and arena per call.
 */
#include "golang/parser/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file.h"
#include "base/tempdir.h"

namespace golang::parser {
namespace {

using ast::As;
using ast::Cast;

struct Parsed {
  token::FileSet fset;
  ast::Arena arena;
  ParseResult result;
};

// The source is handed over as a value, so even an empty text is parsed as source and no file is
// read. With the default empty name, error texts start at the line number, such as "1:9:".
std::unique_ptr<Parsed> Parse(std::string_view src, unsigned mode = 0, std::string_view name = "") {
  auto p = std::make_unique<Parsed>();
  p->result = ParseFile(p->fset, p->arena, name, src, mode);
  return p;
}

// Gives a string of its own, so the parse behind it can be dropped on return. A real error text
// starts with a file name or a line number here, so it cannot be mistaken for "ok".
std::string ErrorText(std::string_view src, std::string_view name = "") {
  auto p = Parse(src, 0, name);
  return p->result.err ? p->result.err.Text() : "ok";
}

// Holds views only, so the texts must outlive the table; the string literals used below do.
struct TextCase {
  std::string_view src;
  std::string_view want;  // "ok" or the error text
};

// "package " takes 8 columns, so the name starts at column 9. In "a.b" the dot is therefore at 10.
// In "main;;" the name fills 9 to 12, the first semicolon at 13 ends the clause, and the second at
// 14 stands where a declaration must begin.
TEST(ParseFile, PackageClauseAsGoReportsIt) {
  // "package " followed by a package name from the command line; checked
  // with Go 1.19.8.
  const TextCase cases[] = {
      {"main", "ok"},
      {"", "1:9: expected 'IDENT', found 'EOF'"},
      {"func", "1:9: expected 'IDENT', found 'func'"},
      {"1x", "1:9: expected 'IDENT', found 1"},
      {"a.b", "1:10: expected ';', found '.'"},
      {"main;;", "1:14: expected declaration, found ';'"},
      {"_", "ok"},
      {"é", "ok"},
      {"main; var x int", "ok"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ErrorText("package " + std::string(c.src)), c.want) << c.src;
  // With a file name, the same kind of error gets the name and a colon in front.
  EXPECT_EQ(ErrorText("package func", "out.go"), "out.go:1:9: expected 'IDENT', found 'func'");
}

TEST(ParseFile, PackageNameCanCarryDeclarations) {
  auto p = Parse("package main; var x int");
  ASSERT_FALSE(p->result.err);
  ast::File* f = p->result.file;
  EXPECT_EQ(f->Name->Name, "main");
  // The count is asserted first because the next line indexes the list unchecked.
  ASSERT_EQ(f->Decls.size(), 1u);
  auto* decl = Cast<ast::GenDecl>(f->Decls[0]);
  EXPECT_EQ(decl->Tok, token::VAR);
  auto* spec = Cast<ast::ValueSpec>(decl->Specs.at(0));
  EXPECT_EQ(spec->Names.at(0)->Name, "x");
  EXPECT_EQ(Cast<ast::Ident>(spec->Type)->Name, "int");
}

// The column pins down which token gets the blame. For a missing slice index it is the colon
// before it: in `a[1::3]` the first colon, column 23, and in `a[1:2:]` the second, column 25. The
// last two cases show that `[a, m()]` is accepted after a struct field name but not in an
// expression, where the list stops at the parenthesis.
TEST(ParseFile, SideConditionsFailAtGosFirstErrorPosition) {
  // Each is an error in Go 1.19.8's parser, with this first error.
  const TextCase cases[] = {
      {"type T[P, int] int", "1:19: all type parameters must be named"},
      {"func f[P any, Q]()", "1:26: all type parameters must be named"},
      {"func f[]()", "1:19: empty type parameter list"},
      {"func (T) m[P any]() {}", "1:22: method must have no type parameters"},
      {"type I interface{ m[P any]() }", "1:31: interface method must have no type parameters"},
      {"var _ func[P any]()", "1:22: function type must have no type parameters"},
      {"const x", "1:18: missing constant value"},
      {"const ( x int; )", "1:20: missing constant value"},
      {"const ( x int = 1; y int )", "1:31: missing constant value"},
      {"var x", "1:16: missing variable type or initialization"},
      {"var _ = a[1::3]", "1:23: 2nd index required in 3-index slice"},
      {"var _ = a[1:2:]", "1:25: 3rd index required in 3-index slice"},
      {"import \"\"", "1:19: invalid import path: \"\""},
      {"import \"a b\"", "1:19: invalid import path: \"a b\""},
      {"import \"a\\u00a0b\"", "1:19: invalid import path: \"a\\u00a0b\""},
      {"import \"fmt!\"", "1:19: invalid import path: \"fmt!\""},
      {"func f() { if {} }", "1:26: missing condition in if statement"},
      {"func f() { if x := 1; {} }", "1:32: missing condition in if statement"},
      {"func f() { go x }", "1:27: function must be invoked in go statement"},
      {"func f() { defer f }", "1:30: function must be invoked in defer statement"},
      {"func f() { for a, b, c := range x {} }", "1:33: expected at most 2 expressions"},
      {"func f() { a.b := 1 }", "1:23: expected identifier on left side of :="},
      {"func f() { a, b[0] := 1, 2 }", "1:26: expected identifier on left side of :="},
      {"var _ = [...]byte(\"foo\")", "1:21: expected array length, found '...'"},
      {"func f() { if x = 1 {} }",
       "1:26: expected boolean expression, found assignment (missing parentheses around composite literal?)"},
      {"func f() { for x = 1 {} }",
       "1:27: expected boolean or range expression, found assignment (missing parentheses around composite literal?)"},
      {"func f() { switch x = 1 {} }",
       "1:30: expected switch expression, found assignment (missing parentheses around composite literal?)"},
      {"var _ N []", "1:21: expected type argument list"},
      {"func f(a, b int, []string)", "1:19: mixed named and unnamed parameters"},
      // Accepted, as Go accepts them; the type checker rejects some.
      {"var x [...]int", "ok"},
      {"func f() { _ = x.(type) }", "ok"},
      {"const ( x = 1; y )", "ok"},
      {"import \"a/b.c\"; import `raw`", "ok"},
      {"type T[P any] = int", "ok"},
      {"type S struct { T[a, m()]; f [N]int }", "ok"},
      {"var _ = x[a, m()]", "1:26: expected ']', found '('"},
  };
  for (const TextCase& c : cases) {
    // The prefix is 11 bytes, so each snippet starts at column 12, and changing the prefix shifts
    // all wanted columns. A snippet stays on one line, and the parser reports at most one error
    // per line, hence no "more errors" suffix in the table.
    EXPECT_EQ(ErrorText("package p; " + std::string(c.src)), c.want) << c.src;
  }
}

// Whether `type T[...] int` declares an array type or a generic type.
std::string TypeSpecShape(std::string_view decl) {
  auto p = Parse("package p; " + std::string(decl));
  // A snippet that does not parse yields its error text, which then shows up in the failed
  // comparison instead of a shape.
  if (p->result.err) return p->result.err.Text();
  auto* spec = Cast<ast::TypeSpec>(Cast<ast::GenDecl>(p->result.file->Decls.at(0))->Specs.at(0));
  // Type parameters are looked at first, because a generic type could itself have an array as its
  // body. For `T[N] int` there are none, and Type is the array of N ints.
  if (spec->TypeParams != nullptr) return "generic";
  return ast::Is<ast::ArrayType>(spec->Type) ? "array" : "other";
}

// After `T[` a name may start an array length or a parameter list. `P *C` reads as a product, `P
// (C)` as a call and `P *C|Q` as an operator expression, so these become lengths. A trailing
// comma, a second name, or a constraint that can only be a type, such as `*struct{}`, makes the
// list generic.
TEST(ParseFile, TypeParametersAgainstArrayLengths) {
  const TextCase cases[] = {
      {"type T[P *C] int", "array"},          {"type T[P (C)] int", "array"},
      {"type T[P *C|Q] int", "array"},        {"type T[N] int", "array"},
      {"type T[2*N] int", "array"},           {"type T[P *C,] int", "generic"},
      {"type T[P any] int", "generic"},       {"type T[P interface{~int}] int", "generic"},
      {"type T[P *struct{}] int", "generic"}, {"type T[P []int | string] int", "generic"},
      {"type T[P, Q any] int", "generic"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TypeSpecShape(c.src), c.want) << c.src;

  // The comma form keeps the star as the constraint's.
  auto p = Parse("package p; type T[P *C,] int");
  // Without the comma the same text is an array of length P*C. Printer::Parameters writes this
  // comma back for a lone parameter when CombinesWithName holds, so that printed code parses to
  // the same tree.
  auto* spec = Cast<ast::TypeSpec>(Cast<ast::GenDecl>(p->result.file->Decls.at(0))->Specs.at(0));
  ASSERT_EQ(spec->TypeParams->List.size(), 1u);
  EXPECT_EQ(spec->TypeParams->List[0]->Names.at(0)->Name, "P");
  EXPECT_TRUE(ast::Is<ast::StarExpr>(spec->TypeParams->List[0]->Type));
}

// In a control clause a brace after a plain type name opens the body. In `if x == T{} {} }` the
// braces at columns 21 and 22 are thus the whole body, and the next brace, at 24, comes where a
// semicolon is due. This is also why the printer's StripParens keeps parentheses around such
// literals.
TEST(ParseFile, CompositeLiteralsInControlClausesNeedParentheses) {
  EXPECT_EQ(ErrorText("package p\nfunc f() { if x == T{} {} }"), "2:24: expected ';', found '{'");
  EXPECT_EQ(ErrorText("package p\nfunc f() { if x == (T{}) {} }"), "ok");
  // `[]int` cannot end a condition as a value, so the brace after it still belongs to the literal.
  EXPECT_EQ(ErrorText("package p\nfunc f() { if x == []int{} {} }"), "ok");
  EXPECT_EQ(ErrorText("package p\nfunc f() { for _, x := range T{} {} }"), "2:34: expected ';', found '{'");
  EXPECT_EQ(ErrorText("package p\nfunc f() { _ = T{1} }"), "ok");
}

// A lone name in a list is a parameter name or a type depending on the rest of the list. `a, b
// int, c ...string` gives two fields for three parameters, the first with two names; `int, string`
// gives two fields without names.
TEST(ParseFile, ParameterListsAreAllNamedOrAllTypes) {
  auto p = Parse("package p\nvar f func(a, b int, c ...string)\nvar g func(int, string)\n");
  ASSERT_FALSE(p->result.err) << p->result.err.Text();
  auto func_of = [&](size_t i) {
    auto* spec = Cast<ast::ValueSpec>(Cast<ast::GenDecl>(p->result.file->Decls.at(i))->Specs.at(0));
    return Cast<ast::FuncType>(spec->Type);
  };
  // A reference into a node of the arena, valid as long as p lives.
  const std::vector<ast::Field*>& named = func_of(0)->Params->List;
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0]->Names.size(), 2u);
  EXPECT_EQ(Cast<ast::Ident>(named[0]->Type)->Name, "int");
  EXPECT_TRUE(ast::Is<ast::Ellipsis>(named[1]->Type));
  const std::vector<ast::Field*>& types = func_of(1)->Params->List;
  ASSERT_EQ(types.size(), 2u);
  EXPECT_TRUE(types[0]->Names.empty());
  EXPECT_EQ(Cast<ast::Ident>(types[1]->Type)->Name, "string");
}

TEST(ParseFile, ChannelTypesReceivesConversionsAndTypeSwitches) {
  auto p = Parse(
      "package p\n"
      "func f() {\n"
      "\tvar a = <-chan int(nil)\n"  // a receive from a converted nil
      "\tvar b <-chan <-chan int\n"
      "\tvar c = (*T)(x)\n"
      "\tswitch y := x.(type) {\n"
      "\tcase int, nil:\n"
      "\t}\n"
      "\tselect {\n"
      "\tcase v, ok := <-ch:\n"
      "\tcase ch <- 1:\n"
      "\tdefault:\n"
      "\t}\n"
      "}\n");
  ASSERT_FALSE(p->result.err) << p->result.err.Text();
  auto* body = Cast<ast::FuncDecl>(p->result.file->Decls.at(0))->Body;
  // Works for statements 0 to 2 only, the var declarations; statement 3 is the type switch and 4
  // the select.
  auto spec = [&](size_t i) {
    return Cast<ast::ValueSpec>(Cast<ast::GenDecl>(Cast<ast::DeclStmt>(body->List.at(i))->Decl)->Specs.at(0));
  };
  // The arrow must be the outer node. Were the text taken as a conversion to the type `<-chan
  // int`, the call would be on top instead.
  auto* recv = Cast<ast::UnaryExpr>(spec(0)->Values.at(0));
  EXPECT_EQ(recv->Op, token::ARROW);
  EXPECT_TRUE(ast::Is<ast::CallExpr>(recv->X));
  // Each arrow binds to the `chan` on its right, so both levels are receive-only.
  auto* outer = Cast<ast::ChanType>(spec(1)->Type);
  EXPECT_EQ(outer->Dir, ast::RECV);
  EXPECT_EQ(Cast<ast::ChanType>(outer->Value)->Dir, ast::RECV);
  // The parentheses remain as a node of their own. Without them the star would apply to the result
  // of `T(x)`.
  auto* conv = Cast<ast::CallExpr>(spec(2)->Values.at(0));
  EXPECT_TRUE(ast::Is<ast::StarExpr>(Cast<ast::ParenExpr>(conv->Fun)->X));
  auto* ts = Cast<ast::TypeSwitchStmt>(body->List.at(3));
  EXPECT_EQ(Cast<ast::CaseClause>(ts->Body->List.at(0))->List.size(), 2u);
  auto* sel = Cast<ast::SelectStmt>(body->List.at(4));
  EXPECT_TRUE(ast::Is<ast::AssignStmt>(Cast<ast::CommClause>(sel->Body->List.at(0))->Comm));
  EXPECT_TRUE(ast::Is<ast::SendStmt>(Cast<ast::CommClause>(sel->Body->List.at(1))->Comm));
  // A null Comm is what marks the default clause; the printer relies on it to choose between
  // `case` and `default`.
  EXPECT_EQ(Cast<ast::CommClause>(sel->Body->List.at(2))->Comm, nullptr);
}

TEST(ParseFile, UnionMemberTypesThatAreNotGo) {
  // An accessor of a generated union text on line 7, with a member type
  // from C; checked with Go 1.19.8.
  auto text = [](std::string_view type) {
    std::string t(type);
    return "package main\n\nimport \"unsafe\"\n\ntype U struct{ memory unsafe.Pointer }\n\n"
           "func (unionVar *U) m() *" +
           t +
           " {\n"
           "\tif unionVar.memory == nil {\n\t\tvar buffer [8]byte\n\t\tunionVar.memory = unsafe.Pointer(&buffer)\n\t}\n"
           "\treturn (*" +
           t + ")(unionVar.memory)\n}\n";
  };
  const TextCase cases[] = {
      {"unsigned int", "7:34: expected ';', found int"},
      {"struct s", "7:32: expected '{', found s"},
      {"const char *", "7:25: expected type, found 'const'"},
      {"int32", "ok"},
      {"[4]int32", "ok"},
      {"noarch.File", "ok"},
  };
  for (const TextCase& c : cases) {
    const std::string err = ErrorText(text(c.src));
    // Only the start is compared, since the type appears twice in the text and leads to further
    // errors whose number is not fixed here.
    EXPECT_EQ(err.substr(0, c.want.size()), c.want) << c.src;
    if (c.want != "ok") {
      EXPECT_NE(err.find(" (and "), std::string::npos) << err;
    }
  }
}

// The groups of the comment fixture, as texts joined by "|".
std::string GroupText(const ast::CommentGroup* g) {
  // "none" keeps a missing group apart from a group without comments, which gives an empty string.
  if (g == nullptr) return "none";
  std::string s;
  for (const ast::Comment* c : g->List) s += (s.empty() ? "" : "|") + c->Text;
  return s;
}

TEST(ParseFile, CommentsAreGroupedAndAttachedAsGoDoes) {
  const std::string src =
      "// pkg doc\n"
      "package p\n"
      "\n"
      "// c1\n"
      "// c2\n"
      "\n"
      "// x doc\n"
      "var x int // x line\n"
      "// y doc\n"
      "var y int // y line1\n"
      "// y line2?\n"
      "\n"
      "/* a */ /* b */\n"
      "var z int\n"
      "\n"
      "var (\n"
      "\t// a doc\n"
      "\ta int // a line\n"
      "\tb int\n"
      "\t// loose\n"
      "\n"
      "\tc int\n"
      ")\n"
      "\n"
      "type S struct {\n"
      "\t// f doc\n"
      "\tf int // f line\n"
      "\tg int /* g1 */ /* g2 */\n"
      "}\n"
      "\n"
      "func f() {\n"
      "\t// inside\n"
      "\tvar q int // q line\n"
      "\t_ = q\n"
      "}\n"
      "// trailing\n";
  auto p = Parse(src, ParseComments);
  ASSERT_FALSE(p->result.err) << p->result.err.Text();
  ast::File* f = p->result.file;
  // The fixture has 20 comments. Three pairs merge into one group each, c1 with c2, a with b, and
  // g1 with g2, which leaves 17. A comment after code does not merge with the one on the next
  // line.
  EXPECT_EQ(f->Comments.size(), 17u);
  EXPECT_EQ(GroupText(f->Comments.at(1)), "// c1|// c2");
  EXPECT_EQ(GroupText(f->Doc), "// pkg doc");

  auto decl = [&](size_t i) { return Cast<ast::GenDecl>(f->Decls.at(i)); };
  auto value = [&](size_t d, size_t s) { return Cast<ast::ValueSpec>(decl(d)->Specs.at(s)); };
  // A group is a declaration's doc only when it ends on the line right above. The c1 group is
  // followed by an empty line, so it belongs to no node.
  EXPECT_EQ(GroupText(decl(0)->Doc), "// x doc");
  // For a declaration without parentheses the doc goes to the GenDecl and the spec has none;
  // inside a parenthesized group, as with `a doc` below, it goes to the spec.
  EXPECT_EQ(GroupText(value(0, 0)->Doc), "none");
  EXPECT_EQ(GroupText(value(0, 0)->Comment), "// x line");
  EXPECT_EQ(GroupText(decl(1)->Doc), "// y doc");
  EXPECT_EQ(GroupText(value(1, 0)->Comment), "// y line1");
  EXPECT_EQ(GroupText(decl(2)->Doc), "/* a */|/* b */");
  EXPECT_EQ(GroupText(decl(3)->Doc), "none");
  EXPECT_EQ(GroupText(value(3, 0)->Doc), "// a doc");
  EXPECT_EQ(GroupText(value(3, 0)->Comment), "// a line");
  // Entries b and c: "loose" stands on the line after b and is cut off from c by an empty line, so
  // neither gets it.
  for (size_t s : {1, 2}) {
    EXPECT_EQ(GroupText(value(3, s)->Doc), "none");
    EXPECT_EQ(GroupText(value(3, s)->Comment), "none");
  }
  EXPECT_EQ(GroupText(decl(4)->Doc), "none");
  auto* st = Cast<ast::StructType>(Cast<ast::TypeSpec>(decl(4)->Specs.at(0))->Type);
  EXPECT_EQ(GroupText(st->Fields->List.at(0)->Doc), "// f doc");
  EXPECT_EQ(GroupText(st->Fields->List.at(0)->Comment), "// f line");
  EXPECT_EQ(GroupText(st->Fields->List.at(1)->Comment), "/* g1 */|/* g2 */");
  auto* fn = Cast<ast::FuncDecl>(f->Decls.at(5));
  EXPECT_EQ(GroupText(fn->Doc), "none");
  auto* local = Cast<ast::GenDecl>(Cast<ast::DeclStmt>(fn->Body->List.at(0))->Decl);
  EXPECT_EQ(GroupText(local->Doc), "// inside");
  EXPECT_EQ(GroupText(Cast<ast::ValueSpec>(local->Specs.at(0))->Comment), "// q line");

  // The groups the nodes point to are those of the file's list.
  EXPECT_EQ(f->Doc, f->Comments.front());
  // This group is attached to no node and can be reached only through the file's list. When that
  // list is not empty the printer takes comments from it alone and ignores the nodes' fields, so
  // nothing is printed twice.
  EXPECT_EQ(GroupText(f->Comments.back()), "// trailing");

  // Without the mode there are no comments at all.
  auto plain = Parse(src);
  EXPECT_TRUE(plain->result.file->Comments.empty());
  EXPECT_EQ(plain->result.file->Doc, nullptr);
}

TEST(ParseFile, CommentAndRawStringTextsLoseCarriageReturns) {
  auto p = Parse("package p\r\n\r\n// c\r\nvar s = `a\r\nb` /* x\r\ny */\r\n", ParseComments);
  ASSERT_FALSE(p->result.err) << p->result.err.Text();
  ast::File* f = p->result.file;
  auto* spec = Cast<ast::ValueSpec>(Cast<ast::GenDecl>(f->Decls.at(0))->Specs.at(0));
  // The carriage return goes but the line feed stays: the four bytes between the quotes become
  // three.
  EXPECT_EQ(Cast<ast::BasicLit>(spec->Values.at(0))->Value, "`a\nb`");
  ASSERT_EQ(f->Comments.size(), 2u);
  EXPECT_EQ(f->Comments[0]->List.at(0)->Text, "// c");
  EXPECT_EQ(f->Comments[1]->List.at(0)->Text, "/* x\ny */");
}

TEST(ParseFile, DeepNestingFailsCleanly) {
  std::string src = "package p\nvar x = ";
  // 100000 levels are far beyond the limit of 500, so the parser has to stop by its own count
  // rather than by running out of stack.
  src += std::string(100000, '(') + "1" + std::string(100000, ')');
  auto p = Parse(src);
  ASSERT_TRUE(p->result.err);
  EXPECT_NE(p->result.err.Text().find("exceeded max nesting depth"), std::string::npos) << p->result.err.Text();
  // The source could be read, so there must be a file even though parsing failed.
  ASSERT_NE(p->result.file, nullptr);

  // Below the limit, nesting is fine.
  const int depth = kMaxNestingDepth / 2;
  std::string index;
  for (int i = 0; i < depth; ++i) index += "a[";
  // The three checks nest 250 deep in an expression, a type and blocks, as the limit covers all of
  // these. In the last one the outermost braces are the function body.
  EXPECT_EQ(ErrorText("package p\nvar x = " + index + "1" + std::string(depth, ']')), "ok");
  EXPECT_EQ(ErrorText("package p\nvar x " + std::string(depth, '*') + "int"), "ok");
  EXPECT_EQ(ErrorText("package p\nfunc f() " + std::string(depth, '{') + std::string(depth, '}')), "ok");
}

TEST(ParseFile, ErrorsOnePerLineAndGivesUpAfterTen) {
  // No semicolon is inserted after a line ending in `+`, so the operand is looked for on the next
  // line and the error lands on the brace at 5:1.
  EXPECT_EQ(ErrorText("package p\nfunc f() {\n\tx\n\ty := 1 +\n}\n"), "5:1: expected operand, found '}'");
  EXPECT_EQ(ErrorText("package p\nfunc f() { x := ) }\nfunc g() { y := ) }\n"),
            "2:17: expected operand, found ')' (and 1 more errors)");
  std::string many = "package p\n";
  for (int i = 0; i < 40; ++i) many += "var = 1\n";
  auto p = Parse(many);
  // Each of the 40 lines is an error, so the list would hold about 40 if the parser did not give
  // up. The range leaves open exactly where past ten it stops.
  EXPECT_GE(p->result.errors.size(), 10u);
  EXPECT_LE(p->result.errors.size(), 12u);
  for (size_t i = 1; i < p->result.errors.size(); ++i) {
    // Strictly rising lines show two rules at once: the list is sorted, and no line appears twice.
    EXPECT_LT(p->result.errors[i - 1].Pos.Line, p->result.errors[i].Pos.Line);
  }
  EXPECT_EQ(p->result.err.Text(), p->result.errors.Text());
}

TEST(ParseFile, FirstErrorAfterRecoveryIsGos) {
  // Which error comes first depends on the order errors are found in, since
  // a second error on the line of the last one is dropped. Checked with Go
  // 1.19.8; found by comparing mutated files with Go.
  const TextCase cases[] = {
      // The scanner meets the bad byte while looking past the comment for
      // a line end, before the parser misses its ')' on that line.
      {"package p\nvar _ = (x /* \xff */\n)\n", "2:15: illegal UTF-8 encoding (and 2 more errors)"},
      {"package p\nfunc _[P any,\n\te{interface{}, R any]() {}\n", "3:3: missing ',' in parameter list"},
      // An error in the first token stops the parse before the package
      // clause is checked.
      {"// c\n`\n\xff`\npackage p\n", "3:1: illegal UTF-8 encoding"},
      {"package p\nfunc f(x uint) {\n\tx = \nfunc g % r\n\th(&a)\n}\n", "4:1: expected expression (and 4 more errors)"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ErrorText(c.src), c.want) << c.src;
}

TEST(ParseFile, ReadsFromDiskWithGosErrorTexts) {
  auto r = [] {
    auto p = std::make_unique<Parsed>();
    // nullopt asks for a read from disk, unlike an empty source, and Parse has no way to pass it.
    p->result = ParseFile(p->fset, p->arena, "/nonexistent/x.go", std::nullopt, ParseComments);
    return p;
  }();
  EXPECT_EQ(r->result.err.Text(), "open /nonexistent/x.go: no such file or directory");
  // Only an unreadable source leaves the file null.
  EXPECT_EQ(r->result.file, nullptr);

  auto [dir, err] = base::TempDir::Make("goparser-test-");
  ASSERT_FALSE(err) << err.Text();
  const std::string path = dir.Path() + "/a.go";
  ASSERT_FALSE(base::WriteFile(path, "package a\n\nfunc f() {}\n"));
  token::FileSet fset;
  ast::Arena arena;
  ParseResult ok = ParseFile(fset, arena, path, std::nullopt, ParseComments);
  EXPECT_FALSE(ok.err) << ok.err.Text();
  EXPECT_EQ(ok.file->Name->Name, "a");
  EXPECT_EQ(fset.PositionOf(ok.file->Package).String(), path + ":1:1");

  ParseResult folder = ParseFile(fset, arena, dir.Path(), std::nullopt, 0);
  // A directory can be opened but not read, so the text names the failed step as "read", not
  // "open".
  EXPECT_EQ(folder.err.Text(), "read " + dir.Path() + ": is a directory");
}

// Positions from both files live in one set, so a position alone tells which file it belongs to,
// and each file still counts its lines and columns from 1.
TEST(ParseFile, FilesShareTheSetAndTheArena) {
  token::FileSet fset;
  ast::Arena arena;
  ParseResult a = ParseFile(fset, arena, "a.go", "package a", 0);
  ParseResult b = ParseFile(fset, arena, "b.go", "package b; var x int", 0);
  EXPECT_EQ(fset.PositionOf(a.file->Name->NamePos).String(), "a.go:1:9");
  EXPECT_EQ(fset.PositionOf(b.file->Name->NamePos).String(), "b.go:1:9");
  EXPECT_EQ(fset.PositionOf(ast::NodePos(b.file->Decls.at(0))).String(), "b.go:1:12");
  // b's declaration can join a's tree: one arena owns both.
  a.file->Decls = b.file->Decls;
  // a.go gives 2 nodes, the file and its name. b.go gives 6: file, name, declaration, spec, `x`
  // and `int`. Assigning Decls copies pointers and adds no node.
  EXPECT_EQ(arena.NodeCount(), 8u);
}

}  // namespace
}  // namespace golang::parser
