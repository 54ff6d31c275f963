/*
 * Checks the builders that make Go syntax tree nodes and the predicates that classify such nodes.
 * Some tests read fields of the built node directly; others zero its positions and compare its
 * dump with that of the tree Go's parser makes from equivalent text, or compare what the printer
 * writes. Nodes are made in an arena local to the test or loop pass, so a node must not be kept
 * past it. The last conversion test also vets and runs a Go program when a toolchain is found,
 * which ties the built trees to real run-time results.
 */
#include "zolv/util/builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/panic.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "golang/parser/parser.h"
#include "golang/printer/printer.h"
#include "zolv/util/scoped_env_for_test.h"

namespace zolv::util {
namespace {

namespace ast = golang::ast;
namespace token = golang::token;

// Turns a panic into its text so a test can compare it as a string. A call that returns normally
// gives "no panic", so a missing panic shows up as an ordinary mismatch.
template <class F>
std::string PanicOf(F&& f) {
  const auto value = base::Recover(std::forward<F>(f));
  return value ? base::PanicText(*value) : "no panic";
}

// Many builders put a whole type or package-qualified text into one identifier, so this both reads
// the text and shows that the node is an Ident. Another node kind gives a marker that matches no
// expected name.
std::string NameOf(const ast::Node* node) {
  const auto* ident = ast::As<ast::Ident>(node);
  return ident == nullptr ? "<not an identifier>" : ident->Name;
}

// The expression of `var _ = <text>` parsed, positions zeroed.
ast::Expr* ParseExpr(ast::Arena& arena, const std::string& text) {
  // The file set may die with this call because the returned expression has its positions zeroed
  // and Dump works with an empty set.
  token::FileSet fset;
  const std::string source = "package p\n\nvar _ = " + text + "\n";
  const auto parsed = golang::parser::ParseFile(fset, arena, "x.go", source, 0);
  // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
  // that returns one.
  EXPECT_FALSE(parsed.err) << parsed.err.Text();
  // The text is the first value of the first spec of the only declaration, so the walk takes index
  // 0 three times.
  auto* decl = ast::Cast<ast::GenDecl>(base::At(parsed.file->Decls, 0));
  auto* spec = ast::Cast<ast::ValueSpec>(base::At(decl->Specs, 0));
  ast::Expr* expr = base::At(spec->Values, 0);
  ast::ZeroPositions(expr);
  return expr;
}

// The empty file set is enough because positions are zeroed before a tree gets here.
std::string Dump(const ast::Node* node) { return ast::DebugDumpString(token::FileSet(), node); }

// Whether `built`, positions aside, is the tree Go's parser makes of `text`.
void ExpectShape(ast::Node* built, const std::string& text) {
  // Owns just the parsed reference tree. The built tree stays in the caller's arena.
  ast::Arena arena;
  // This changes the caller's tree, so a test that checks positions must do so before it calls
  // ExpectShape.
  ast::ZeroPositions(built);
  EXPECT_EQ(Dump(built), Dump(ParseExpr(arena, text))) << text;
}

// Builds the statement `name()`. Differing names let the closure tests tell statements apart when
// they check order.
ast::ExprStmt* CallStmt(ast::Arena& arena, const char* name) {
  std::vector<ast::Expr*> none;
  return NewExprStmt(arena, NewCallExpr(arena, name, none));
}

// ---- Identifiers and type texts ----------------------------------------------

TEST(NewIdent, KeywordsAndPackagesGetASuffixThenConstGoes) {
  // The suffix test comes before "const " is cut off: "if" alone would be a keyword, but "const
  // if" is not one as a whole, so it ends as a plain "if". A bare "const" has no trailing space to
  // match the prefix and gets the suffix. Predeclared names such as "string", "len" and "nil" are
  // not keywords and stay.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"init", "init_zolv_postfix"},
      {"_", "__zolv_postfix"},
      {"map", "map_zolv_postfix"},
      {"unsafe", "unsafe_zolv_postfix"},
      {"type", "type_zolv_postfix"},
      {"fmt", "fmt_zolv_postfix"},
      {"string", "string"},
      {"len", "len"},
      {"nil", "nil"},
      {"const int", "int"},
      {"const if", "if"},
      {"_x1", "_x1"},
      {"const", "const_zolv_postfix"},
  };
  ast::Arena arena;
  for (const auto& [in, want] : cases) EXPECT_EQ(NewIdent(arena, in)->Name, want) << in;
}

// The first character is judged after "const " is removed, so "const 1" fails because of the "1"
// and "const " because nothing is left. A first byte outside ASCII is refused too.
TEST(NewIdent, NamesThatCannotStartAnIdentifierPanic) {
  ast::Arena arena;
  for (const std::string name : {"", "1x", "const ", "const 1", "\xc3\xa9t\xc3\xa9", "*p"}) {
    // The message quotes the name without its prefix: for "const 1" it ends in '1', and for "const
    // " the quotes are empty.
    const std::string shown = name.starts_with("const ") ? name.substr(6) : name;
    EXPECT_EQ(PanicOf([&] { NewIdent(arena, name); }), "invalid identity: '" + shown + "'") << name;
  }
}

// Type texts get a single "_" after a marked token, not the long suffix of NewIdent. The text is
// cut at punctuation such as brackets, dots and "&", and each piece is judged alone: in
// "[3]map[int]fmt.Stringer" both "map" and "fmt" are marked while "int" stays. As a comma does not
// cut, "map,x" is one piece and matches no keyword.
TEST(TypeToExpr, MarksKeywordAndPackageTokens) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"map[string]int", "map_[string]int"},
      {"*os.File", "*os_.File"},
      {"struct{}", "struct_{}"},
      {"_", "__"},
      {"type", "type_"},
      {"chan int", "chan_ int"},
      {"[]int32", "[]int32"},
      {"*noarch.File", "*noarch.File"},
      {"func(int32) int32", "func(int32) int32"},
      {"func(func(int32)) func(int32)", "func(func(int32)) func(int32)"},
      {"func(interface{}, interface{}) int32", "func(interface{}, interface{}) int32"},
      {"[3]map[int]fmt.Stringer", "[3]map_[int]fmt_.Stringer"},
      {"func (x)", "func_ (x)"},          // only "func(" is whole
      {"interface {}", "interface_ {}"},  // only "interface{}" is whole
      {"[2,3]os", "[2,3]os_"},            // a comma splits nothing
      {"*map,x", "*map,x"},
      {"-1", "-1"},
      {"init&&_", "init_&&__"},
  };
  ast::Arena arena;
  for (const auto& [in, want] : cases) {
    // NameOf succeeds only on an identifier, so these lines also pin that even "[]int32" becomes
    // one Ident and not an array type node.
    EXPECT_EQ(NameOf(typeToExpr(arena, in)), want) << in;
    EXPECT_EQ(NameOf(NewTypeIdent(arena, in)), want) << in;
  }
  // Empty text means no type and gives null here, whereas NewIdent panics on an empty name.
  EXPECT_EQ(typeToExpr(arena, ""), nullptr);
  EXPECT_EQ(NewTypeIdent(arena, ""), nullptr);
}

// ---- Calls and function types -------------------------------------------------

TEST(NewCallExpr, AbsentArgumentsBecomeAPlaceholderInTheCallersListToo) {
  ast::Arena arena;
  ast::Expr* a = NewIdent(arena, "a");
  ast::Expr* c = NewIdent(arena, "c");
  // A named vector, because the builder writes the placeholder back into the list it is given and
  // the next check reads it there.
  std::vector<ast::Expr*> args = {a, nullptr, c};
  ast::CallExpr* call = NewCallExpr(arena, "noarch.Printf", args);
  EXPECT_EQ(NameOf(args[1]), "ZOLV_NOT_TRANSPILED_EXPRESSION");
  // Compares pointers: the call must hold the same nodes as the list, including the placeholder
  // now in slot 1.
  EXPECT_EQ(call->Args, args);
  EXPECT_EQ(call->Args[0], a);
  EXPECT_EQ(call->Ellipsis, token::NoPos);

  // EmptyCall returns the same node each time here, so it can be recognised by address. It must
  // pass through without being replaced by the placeholder.
  std::vector<ast::Expr*> empty_call = {ast::EmptyCall()};  // a value, not an absent argument
  EXPECT_EQ(NewCallExpr(arena, "f", empty_call)->Args[0], ast::EmptyCall());
}

// The callee is one identifier that holds the whole dotted text. A known package in front of the
// dot keeps the text as it is; otherwise the token marking of type texts applies, which is why
// "map.x" becomes "map_.x".
TEST(NewCallExpr, PackageCallsStandAsTheyAre) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"os.Exit", "os.Exit"},
      {"fmt.Sprintf", "fmt.Sprintf"},
      {"unsafe.Pointer", "unsafe.Pointer"},
      {"os.File", "os.File"},
      {"noarch.Printf", "noarch.Printf"},
      {"[]byte", "[]byte"},
      {"int32", "int32"},
      {"map.x", "map_.x"},  // map is no package name
      {".os.x", ".os_.x"},  // a dot first: the token rules
      {"C.struct_s", "C.struct_s"},
  };
  ast::Arena arena;
  for (const auto& [name, want] : cases) {
    EXPECT_EQ(NameOf(NewCallExpr(arena, name, {})->Fun), want) << name;
  }
  // The same text as in the table, but as a type: here the package token is marked, so the
  // exemption belongs to calls alone.
  EXPECT_EQ(NameOf(typeToExpr(arena, "os.File")), "os_.File");
}

// Code that reads Results->List needs no null check, even for a function without a result. Params
// differ: they are passed through as given, null included.
TEST(NewFuncType, ResultsAreAlwaysAPresentList) {
  ast::Arena arena;
  auto* params = arena.New<ast::FieldList>();

  // The flag asks for a named result, but with an empty return type there is no field to name and
  // the list stays empty.
  ast::FuncType* none = NewFuncType(arena, params, "", true);
  EXPECT_EQ(none->Params, params);
  ASSERT_NE(none->Results, nullptr);
  EXPECT_TRUE(none->Results->List.empty());

  // With the flag set the result gets a name, and Go then allows a plain `return` in the body. The
  // type text goes through the token marking, hence "map_".
  ast::FuncType* named = NewFuncType(arena, nullptr, "map[int]int", true);
  EXPECT_EQ(named->Params, nullptr);
  ASSERT_EQ(named->Results->List.size(), 1u);
  ASSERT_EQ(named->Results->List[0]->Names.size(), 1u);
  EXPECT_EQ(named->Results->List[0]->Names[0]->Name, "zolvDefaultReturn");
  EXPECT_EQ(NameOf(named->Results->List[0]->Type), "map_[int]int");

  ast::FuncType* unnamed = NewFuncType(arena, nullptr, "int32", false);
  ASSERT_EQ(unnamed->Results->List.size(), 1u);
  EXPECT_TRUE(unnamed->Results->List[0]->Names.empty());
  EXPECT_EQ(NameOf(unnamed->Results->List[0]->Type), "int32");
}

TEST(NewFuncClosure, CallsALiteralWithTheStatementsInOrder) {
  ast::Arena arena;
  ast::Stmt* first = CallStmt(arena, "a");
  ast::Stmt* second = CallStmt(arena, "b");
  // The closure is a function literal that is called on the spot with no arguments, so it can
  // stand wherever Go expects an expression.
  ast::CallExpr* call = NewFuncClosure(arena, "int32", {first, second});
  EXPECT_TRUE(call->Args.empty());
  auto* literal = ast::As<ast::FuncLit>(call->Fun);
  ASSERT_NE(literal, nullptr);
  ASSERT_NE(literal->Type->Params, nullptr);
  EXPECT_TRUE(literal->Type->Params->List.empty());
  // Compares addresses, so the statements must be the caller's own nodes in the given order, not
  // copies.
  EXPECT_EQ(literal->Body->List, (std::vector<ast::Stmt*>{first, second}));
  // The body lacks a return although a result is declared. Parsing accepts that, as missing
  // returns are found only by the type checker.
  ExpectShape(call, "func() int32 { a(); b() }()");

  ast::CallExpr* bare = NewFuncClosure(arena, "", {});
  auto* bare_literal = ast::As<ast::FuncLit>(bare->Fun);
  ASSERT_NE(bare_literal, nullptr);
  EXPECT_TRUE(bare_literal->Type->Results->List.empty());
}

// An absent defer list and an empty one differ: std::nullopt leaves the defer out, while an empty
// vector still yields `defer func() {}()`. The defer goes after the body and before the return, so
// it is registered before the function leaves.
TEST(NewAnonymousFunction, DeferIsThereWheneverADeferListIsGiven) {
  ast::Arena arena;
  ast::Stmt* a = CallStmt(arena, "a");
  const std::vector<ast::Stmt*> body = {a};
  ast::Expr* value = NewIdent(arena, "v");

  ExpectShape(NewAnonymousFunction(arena, body, std::nullopt, value, "int32"), "func() int32 { a(); return v }()");

  ast::CallExpr* empty = NewAnonymousFunction(arena, body, std::vector<ast::Stmt*>{}, value, "int32");
  ExpectShape(empty, "func() int32 { a(); defer func() {}(); return v }()");

  ast::CallExpr* full = NewAnonymousFunction(
      arena, body, std::vector<ast::Stmt*>{CallStmt(arena, "b"), CallStmt(arena, "c")}, value, "uint8");
  // Index 0 is the body's `a()`, index 1 the defer, and the return comes last.
  auto* defer = ast::As<ast::DeferStmt>(ast::Cast<ast::FuncLit>(full->Fun)->Body->List.at(1));
  ASSERT_NE(defer, nullptr);
  // The defer and its call carry position 1, while the outer call has none. These checks must come
  // before ExpectShape, which zeroes the positions.
  EXPECT_EQ(defer->Defer, 1);
  EXPECT_EQ(defer->Call->Lparen, 1);
  EXPECT_EQ(full->Lparen, token::NoPos);
  ExpectShape(full, "func() uint8 { a(); defer func() { b(); c() }(); return v }()");

  EXPECT_EQ(body, std::vector<ast::Stmt*>{a});  // the caller's list stays as it was

  // The result type is taken raw.
  ast::CallExpr* raw = NewAnonymousFunction(arena, {}, std::nullopt, value, "type");
  // typeToExpr would have given "type_". Callers that need marked tokens must mark the text before
  // they pass it.
  EXPECT_EQ(NameOf(ast::Cast<ast::FuncLit>(raw->Fun)->Type->Results->List.at(0)->Type), "type");
}

// ---- Unsigned conversion ------------------------------------------------------

// The operand that the temporary is assigned from.
ast::Expr* ConvertedOperand(ast::Expr* converted) {
  // Relies on the order of the three statements that ConvertToUnsigned emits: 0 declares the
  // temporary, 1 assigns `int64(operand)` to it, 2 returns the converted value.
  auto* literal = ast::Cast<ast::FuncLit>(ast::Cast<ast::CallExpr>(converted)->Fun);
  auto* assign = ast::Cast<ast::AssignStmt>(literal->Body->List.at(1));
  auto* int64_call = ast::Cast<ast::CallExpr>(assign->Rhs.at(0));
  EXPECT_EQ(NameOf(int64_call->Fun), "int64");
  return int64_call->Args.at(0);
}

TEST(ConvertToUnsigned, UnwrapsUnsignedConversionsWithAnArgument) {
  ast::Arena arena;
  // For an integer x and the target uint32, dropping an inner conversion to 32 bits or more
  // changes nothing, since the final conversion keeps the same low 32 bits. The check is by
  // address, so x itself must become the operand.
  for (const char* unwrapped : {"uint", "uint32", "uint64"}) {
    ast::Expr* x = NewIdent(arena, "x");
    EXPECT_EQ(ConvertedOperand(ConvertToUnsigned(arena, NewCallExpr(arena, unwrapped, {x}), "uint32")), x) << unwrapped;
  }
  // uint8 narrows below the target, so it has to stay: for x = 300, uint8(x) is 44, and without it
  // the result would be 300.
  ast::Expr* kept = NewCallExpr(arena, "uint8", {NewIdent(arena, "x")});
  EXPECT_EQ(ConvertedOperand(ConvertToUnsigned(arena, kept, "uint32")), kept);
  // Without an argument there is nothing to unwrap, so the call itself becomes the operand.
  ast::Expr* no_argument = NewCallExpr(arena, "uint32", {});
  EXPECT_EQ(ConvertedOperand(ConvertToUnsigned(arena, no_argument, "uint32")), no_argument);
  EXPECT_EQ(ConvertedOperand(ConvertToUnsigned(arena, ast::EmptyCall(), "uint32")), ast::EmptyCall());
}

// Go rejects a constant conversion whose value does not fit, such as uint32(-1). Storing the value
// in an int64 variable first makes the conversion happen at run time, where it wraps.
TEST(ConvertToUnsigned, ConvertsThroughASignedTemporary) {
  ast::Arena arena;
  ast::Expr* complement = NewUnaryExpr(arena, NewIdent(arena, "x"), token::XOR);
  ExpectShape(
      ConvertToUnsigned(arena, complement, "uint32"),
      "func() uint32 { var zolv_temp_name int64; zolv_temp_name = int64(^x); return uint32(zolv_temp_name) }()");

  // The result type is taken raw, in both places.
  ast::Expr* raw = ConvertToUnsigned(arena, NewIdent(arena, "y"), "type");
  // The type text appears as the literal's result type and as the conversion in the return
  // statement at index 2. Neither is marked, so both remain "type".
  auto* literal = ast::Cast<ast::FuncLit>(ast::Cast<ast::CallExpr>(raw)->Fun);
  EXPECT_EQ(NameOf(literal->Type->Results->List.at(0)->Type), "type");
  auto* ret = ast::Cast<ast::ReturnStmt>(literal->Body->List.at(2));
  EXPECT_EQ(NameOf(ast::Cast<ast::CallExpr>(ret->Results.at(0))->Fun), "type");
}

// ---- Operators, statements, literals ------------------------------------------

TEST(NewBinaryExpr, AbsentOperandsPanicLeftFirst) {
  ast::Arena arena;
  ast::Expr* x = NewIdent(arena, "x");
  // With both operands absent the left one is reported, which fixes the order of the checks.
  EXPECT_EQ(PanicOf([&] { NewBinaryExpr(arena, nullptr, token::ADD, nullptr, "int", false); }), "left is nil");
  EXPECT_EQ(PanicOf([&] { NewBinaryExpr(arena, x, token::ADD, nullptr, "int", false); }), "right is nil");
  EXPECT_EQ(PanicOf([&] { NewBinaryExpr(arena, nullptr, token::ADD, x, "int", false); }), "left is nil");

  // Assignment operators are accepted as binary operators in the tree, although in Go they form
  // statements. EmptyCall is a real node and so passes the null check.
  auto* assign = ast::As<ast::BinaryExpr>(NewBinaryExpr(arena, x, token::ADD_ASSIGN, ast::EmptyCall(), "", true));
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(assign->X, x);
  EXPECT_EQ(assign->Op, token::ADD_ASSIGN);
  EXPECT_EQ(assign->Y, ast::EmptyCall());
}

TEST(NewExprStmt, AbsentExpressionPanics) {
  ast::Arena arena;
  EXPECT_EQ(PanicOf([&] { NewExprStmt(arena, nullptr); }), "expr is nil");
  // Only null is refused; the empty call is kept as the statement's expression.
  EXPECT_EQ(NewExprStmt(arena, ast::EmptyCall())->X, ast::EmptyCall());
}

// The one-node builders the translators share, as Go's parser makes the
// same text.
TEST(SmallBuilders, ExpressionsHaveTheShapeOfTheirText) {
  ast::Arena arena;
  auto id = [&](const char* name) { return RawIdent(arena, name); };
  // The operands come from RawIdent, so no suffix or marking can blur the comparison. For slices,
  // a null or omitted bound is left out: null and 3 give `a[:3]`.
  const std::vector<std::pair<ast::Node*, std::string>> cases = {
      {NewParenExpr(arena, id("x")), "(x)"},
      {NewStarExpr(arena, id("p")), "*p"},
      {NewSelectorExpr(arena, id("s"), "f"), "s.f"},
      {NewIndexExpr(arena, id("a"), id("i")), "a[i]"},
      {NewIndexZero(arena, id("a")), "a[0]"},
      {NewSliceExpr(arena, id("a")), "a[:]"},
      {NewSliceExpr(arena, id("a"), nullptr, NewIntLit(arena, 3)), "a[:3]"},
      {NewBinaryExpr(arena, id("a"), token::ADD, id("b")), "a + b"},
      {NewBasicLit(arena, token::CHAR, "'x'"), "'x'"},
  };
  for (const auto& [built, text] : cases) ExpectShape(built, text);
  // RawIdent keeps any text; NewIdent's rules do not apply.
  EXPECT_EQ(RawIdent(arena, "func")->Name, "func");
}

// Statements and type declarations cannot stand after `var _ =`, so ExpectShape does not fit them
// and their printed form is compared instead.
TEST(SmallBuilders, StatementsAndDeclarationsPrintAsGo) {
  ast::Arena arena;
  auto id = [&](const char* name) { return RawIdent(arena, name); };
  // A printer error is returned as text, so it appears in the failed comparison.
  auto print = [](const ast::Node* node) {
    auto [text, err] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, node);
    return err ? "<error: " + err.Text() + ">" : text;
  };
  // The last argument of NewTypeDecl chooses between a new type (`type T int32`) and an alias
  // (`type T = int32`). A return without a value prints as the bare keyword.
  const std::vector<std::pair<ast::Node*, std::string>> cases = {
      {NewAssignStmt(arena, id("x"), token::DEFINE, id("y")), "x := y"},
      {NewAssignStmt(arena, id("_"), token::ASSIGN, id("y")), "_ = y"},
      {NewReturnStmt(arena), "return"},
      {NewReturnStmt(arena, id("v")), "return v"},
      {NewBlockStmt(arena, {NewReturnStmt(arena)}), "{\n\treturn\n}"},
      {NewTypeDecl(arena, id("T"), id("int32"), false), "type T int32"},
      {NewTypeDecl(arena, id("T"), id("int32"), true), "type T = int32"},
  };
  for (const auto& [built, text] : cases) EXPECT_EQ(print(built), text);
}

TEST(IsGoConstantExpr, LiteralsAndOperatorsOverThem) {
  ast::Arena arena;
  auto lit = [&](int64_t v) { return NewIntLit(arena, v); };
  auto id = [&](const char* name) { return RawIdent(arena, name); };
  // Constness is decided over the whole tree: `1 << 3` passes, but `1 << n` fails because of one
  // variable. A comparison of constants is constant in Go too, yet it gives a bool, and this
  // predicate answers for numbers alone. Null is accepted and gives false.
  const std::vector<std::pair<ast::Expr*, bool>> cases = {
      {lit(1), true},
      {NewFloatLit(arena, 2.5), true},
      {NewBasicLit(arena, token::CHAR, "'a'"), true},
      {NewParenExpr(arena, NewUnaryExpr(arena, lit(1), token::SUB)), true},
      {NewBinaryExpr(arena, lit(0), token::SUB, lit(1)), true},
      {NewBinaryExpr(arena, lit(1), token::SHL, lit(3)), true},
      {NewCallExpr(arena, "int32", {lit(1)}), true},
      // A variable anywhere, a comparison, a call of anything but a number
      // conversion, a string: no number constant.
      {id("x"), false},
      {NewBinaryExpr(arena, lit(1), token::SHL, id("n")), false},
      {NewBinaryExpr(arena, lit(1), token::LSS, lit(2)), false},
      {NewCallExpr(arena, "f", {lit(1)}), false},
      {NewUnaryExpr(arena, lit(1), token::NOT), false},
      {NewStringLit(arena, "\"a\""), false},
      {nullptr, false},
  };
  for (const auto& [expr, constant] : cases) EXPECT_EQ(IsGoConstantExpr(expr), constant) << Dump(expr);
  // The lookup goes by the type's name. "byte" counts as unsigned like uint8, and a name that is
  // no Go number type is reported through `known` being false.
  EXPECT_EQ(GoNumberTypeOf("uint8").bits, 8);
  EXPECT_FALSE(GoNumberTypeOf("byte").isSigned);
  EXPECT_TRUE(GoNumberTypeOf("float32").isFloat);
  EXPECT_FALSE(GoNumberTypeOf("noarch.SsizeT").known);
}

TEST(UntypedConstantType, TheDefaultTypeOfAnUntypedConstant) {
  ast::Arena arena;
  auto lit = [&](int64_t v) { return NewIntLit(arena, v); };
  auto chr = [&] { return NewBasicLit(arena, token::CHAR, "'a'"); };
  // In a mixed operation the later kind of integer, rune, float wins: 'a' + 1 is a rune and 1 *
  // 1.5 a float64. A shift takes the type of its left operand alone. An empty string stands for
  // "no untyped number constant", which covers typed conversions, variables and null alike.
  const std::vector<std::pair<ast::Expr*, std::string>> cases = {
      {lit(5), "int"},
      {NewParenExpr(arena, NewUnaryExpr(arena, lit(1), token::SUB)), "int"},
      {chr(), "rune"},
      {NewBinaryExpr(arena, chr(), token::ADD, lit(1)), "rune"},
      {NewFloatLit(arena, 1.5), "float64"},
      {NewBinaryExpr(arena, lit(1), token::MUL, NewFloatLit(arena, 1.5)), "float64"},
      {NewBinaryExpr(arena, chr(), token::SHL, lit(2)), "rune"},
      // Typed, or no constant.
      {NewCallExpr(arena, "uint32", {lit(5)}), ""},
      {NewBinaryExpr(arena, NewCallExpr(arena, "int32", {lit(1)}), token::ADD, lit(1)), ""},
      {RawIdent(arena, "x"), ""},
      {NewBinaryExpr(arena, lit(1), token::LSS, lit(2)), ""},
      {NewBinaryExpr(arena, lit(1), token::SHL, RawIdent(arena, "n")), ""},
      {NewStringLit(arena, "\"a\""), ""},
      {nullptr, ""},
  };
  for (const auto& [expr, type] : cases) EXPECT_EQ(UntypedConstantType(expr), type) << Dump(expr);
}

// Unlike ConvertToUnsigned, this declares the temporary with a given source type and initialises
// it in one statement. Here 0 - 1 fits int32, and uint32 of that variable wraps to 4294967295 at
// run time; uint32(0 - 1) would not compile.
TEST(ConvertThroughVariable, AVariableOfTheSourceType) {
  ast::Arena arena;
  ast::Expr* converted =
      ConvertThroughVariable(arena, NewBinaryExpr(arena, NewIntLit(arena, 0), token::SUB, NewIntLit(arena, 1)),
                             "int32", "uint32");
  auto [text, err] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, converted);
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(text, "func() uint32 {\n\tvar zolv_temp_name int32 = 0 - 1\n\treturn uint32(zolv_temp_name)\n}()");
}

TEST(CommentStmt, PrintsItsTextOnALineOfItsOwn) {
  ast::Arena arena;
  // A comment is carried as an expression statement whose identifier holds the comment text, so it
  // can sit in any statement list. It must not go through NewIdent's rules, which refuse a name
  // that starts with a slash.
  ast::ExprStmt* stmt = NewCommentStmt(arena, "// Warning (*ast.IfStmt): if");
  EXPECT_EQ(NameOf(stmt->X), "// Warning (*ast.IfStmt): if");  // no keyword suffix
  EXPECT_TRUE(IsCommentStmt(*stmt));
  EXPECT_TRUE(IsCommentStmt(*NewCommentStmt(arena, "/* block */")));
  // The statement type is the same for comments and real expressions, so the predicate has to look
  // at what the statement holds.
  EXPECT_FALSE(IsCommentStmt(*NewExprStmt(arena, RawIdent(arena, "x"))));
  EXPECT_FALSE(IsCommentStmt(*CallStmt(arena, "f")));

  auto* comment = arena.New<ast::Comment>();
  comment->Text = "/* block */";
  // The comments become ordinary statements, so further ones can be appended to the same list. The
  // printed block shows that the comment keeps its place before the return.
  std::vector<ast::Stmt*> list = CommentStmts(arena, {comment});
  list.push_back(NewReturnStmt(arena));
  auto [text, err] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, NewBlockStmt(arena, list));
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(text, "{\n\t/* block */\n\treturn\n}");
}

// NewBinaryExpr panics when an operand is absent, but here the tree is completed with a named
// placeholder.
TEST(NewUnaryExpr, AbsentOperandBecomesAPlaceholder) {
  ast::Arena arena;
  auto* unary = ast::As<ast::UnaryExpr>(NewUnaryExpr(arena, nullptr, token::SUB));
  ASSERT_NE(unary, nullptr);
  EXPECT_EQ(unary->Op, token::SUB);
  EXPECT_EQ(NameOf(unary->X), "ZOLV_RECOVER_EXPR_NIL");
}

TEST(NewFloatLit, ShortestGoForm) {
  // The digits are the fewest that read back as the same double, as with 1.0 / 3.0. The cases put
  // the change to exponent form between 123456 and 1e6 at the upper end and between 0.0001 and
  // 0.00001 at the lower. The exponent has a sign and at least two digits, and negative zero keeps
  // its sign.
  const std::vector<std::pair<double, std::string>> cases = {
      {1.5, "1.5"},
      {100, "100"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {2.5e-5, "2.5e-05"},
      {123456, "123456"},
      {1e6, "1e+06"},
      {1234567, "1.234567e+06"},
      {1e21, "1e+21"},
      {-2.5, "-2.5"},
      {-0.0, "-0"},
      {1.0 / 3.0, "0.3333333333333333"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::infinity(), "+Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
      {std::nan(""), "NaN"},
  };
  ast::Arena arena;
  for (const auto& [value, want] : cases) {
    ast::BasicLit* lit = NewFloatLit(arena, value);
    EXPECT_EQ(lit->Value, want);
    EXPECT_EQ(lit->Kind, token::FLOAT);
  }
}

TEST(Literals, IntegerStringAndNil) {
  ast::Arena arena;
  // The sign is part of the literal's text, so -5 is one node and not a minus applied to 5. The
  // two limits show that the full int64 range is written exactly.
  const std::vector<std::pair<int64_t, std::string>> ints = {
      {0, "0"},
      {-5, "-5"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
  };
  for (const auto& [value, want] : ints) {
    ast::BasicLit* lit = NewIntLit(arena, value);
    EXPECT_EQ(lit->Value, want);
    EXPECT_EQ(lit->Kind, token::INT);
  }
  // The argument is Go source text with its quotes and escapes already in place; it is stored
  // unchanged, so the caller must do the quoting.
  ast::BasicLit* text = NewStringLit(arena, "\"a\\n\"");
  EXPECT_EQ(text->Value, "\"a\\n\"");
  EXPECT_EQ(text->Kind, token::STRING);
  ast::Ident* nil = NewNil(arena);
  EXPECT_EQ(nil->Name, "nil");
  EXPECT_NE(NewNil(arena), nil);  // fresh nodes on every call
  EXPECT_EQ(nil->NamePos, token::NoPos);
}

// ---- The built conversion as Go code -------------------------------------------

// The conversions as they are meant to print, in a program that Go's own
// tools check and run.
constexpr const char* kUnsignedProgram = R"(package main

import "fmt"

func complement(x int32) uint32 {
	return func() uint32 { var zolv_temp_name int64; zolv_temp_name = int64(^x); return uint32(zolv_temp_name) }()
}

func minusOne() uint32 {
	return func() uint32 { var zolv_temp_name int64; zolv_temp_name = int64(-1); return uint32(zolv_temp_name) }()
}

func main() {
	fmt.Println(complement(5), minusOne())
}
)";

// The value returned by the function `name` of a parsed file.
ast::Expr* ReturnedBy(ast::File* file, std::string_view name) {
  // Declarations that are no functions, such as the import, are passed over. The return must be
  // the function's first statement, which holds for both conversion functions in the program.
  for (ast::Decl* decl : file->Decls) {
    auto* func = ast::As<ast::FuncDecl>(decl);
    if (func == nullptr || func->Name->Name != name) continue;
    auto* ret = ast::Cast<ast::ReturnStmt>(base::At(func->Body->List, 0));
    return base::At(ret->Results, 0);
  }
  ADD_FAILURE() << "no function " << name;
  return nullptr;
}

TEST(NewNilSafeTypeAssert, NilGivesTheTypesNilAndXIsEvaluatedOnce) {
  ast::Arena arena;
  // next() becomes the argument of the wrapping function, so it runs once although the parameter
  // is used twice. A plain assertion panics in Go when the interface is nil; the check in front
  // returns nil instead, which suits types like []int32 that have a nil value.
  ast::Expr* assertion = NewNilSafeTypeAssert(arena, NewCallExpr(arena, "next", {}), typeToExpr(arena, "[]int32"));
  const auto printed = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, assertion);
  ASSERT_FALSE(printed.err) << printed.err.Text();
  EXPECT_EQ(printed.value,
            "func(zolvValue interface{}) []int32 {\n\tif zolvValue == nil {\n\t\treturn nil\n\t}\n"
            "\treturn zolvValue.([]int32)\n}(next())");
}

TEST(ConvertToUnsigned, BuiltConversionsAreGoThatVetAcceptsAndWrapsAsC) {
  // The built trees are the parsed program's.
  ast::Arena arena;
  token::FileSet fset;
  const auto parsed = golang::parser::ParseFile(fset, arena, "main.go", kUnsignedProgram, 0);
  ASSERT_FALSE(parsed.err) << parsed.err.Text();
  // The whole file is zeroed at once, so both returned expressions can be compared with built
  // trees, which carry no source positions.
  ast::ZeroPositions(parsed.file);
  ast::Expr* complement = ConvertToUnsigned(arena, NewUnaryExpr(arena, NewIdent(arena, "x"), token::XOR), "uint32");
  // The unary translation writes -1 as one identifier; the parser reads it
  // as minus applied to 1, which prints the same.
  ast::Expr* minus_one = ConvertToUnsigned(arena, NewUnaryExpr(arena, NewIntLit(arena, 1), token::SUB), "uint32");
  // These comparisons link the two halves of the test: as the built trees equal the program's, the
  // result of running the program holds for them too.
  EXPECT_EQ(Dump(complement), Dump(ReturnedBy(parsed.file, "complement")));
  EXPECT_EQ(Dump(minus_one), Dump(ReturnedBy(parsed.file, "minusOne")));
  // As the output file prints them, without positions.
  const auto printed = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, complement);
  ASSERT_FALSE(printed.err) << printed.err.Text();
  EXPECT_EQ(printed.value,
            "func() uint32 {\n\tvar zolv_temp_name int64\n\tzolv_temp_name = int64(^x)\n"
            "\treturn uint32(zolv_temp_name)\n}()");

  auto [go, look_err] = base::LookPath("go");
  // The skip ends the test here, so the tree and print checks above must come first to run on
  // machines without Go.
  if (look_err) GTEST_SKIP() << "no Go toolchain: " << look_err.Text();
  auto [dir, dir_err] = base::TempDir::Make("zolv-unsigned-");
  ASSERT_FALSE(dir_err) << dir_err.Text();
  // Sends Go's build cache into the temporary directory, so the run neither uses nor fills the
  // user's own.
  ScopedEnv cache("GOCACHE", dir.Path() + "/cache");
  const std::string source = dir.Path() + "/main.go";
  ASSERT_FALSE(base::WriteFile(source, kUnsignedProgram));

  // Merging stderr into the captured text puts Go's diagnostics into the failure message.
  const base::ProcessResult vet = base::Run({go, "vet", source}, base::StderrMode::Merge);
  EXPECT_FALSE(vet.err) << vet.err.Text() << "\n" << vet.stdout_text;
  const base::ProcessResult run = base::Run({go, "run", source}, base::StderrMode::Merge);
  EXPECT_FALSE(run.err) << run.err.Text() << "\n" << run.stdout_text;
  // ^5 is -6, which wraps to 4294967296 - 6 = 4294967290, and -1 wraps to 4294967295. As stderr is
  // merged, any extra output would also break this exact match.
  EXPECT_EQ(run.stdout_text, "4294967290 4294967295\n");
}

// Go's terminating statements, on bodies Go's parser reads: a function
// whose body ends in one needs no return.
TEST(IsTerminatingStmt, FollowsGosRule) {
  struct Case {
    std::string body;
    bool terminating;
  };
  // A loop terminates when it has no condition and no break leaves it. A plain break belongs to
  // the innermost loop or switch, so `for { for { break } }` still counts, while `break L` reaches
  // the labelled outer loop. A switch needs a default, no break of its own, and clauses that end
  // in a terminating statement or fallthrough. An if needs an else, with every branch terminating.
  // A trailing empty statement is ignored.
  const std::vector<Case> cases = {
      {"return 1", true},
      {"goto L\nL:\n\tx()", false},
      {"goto L", true},
      {"panic(1)", true},
      {"x()", false},
      {"{ return 1 }", true},
      {"return 1\n;", true},
      {"if x { return 1 }", false},
      {"if x { return 1 } else { return 2 }", true},
      {"if x { return 1 } else if y { return 2 }", false},
      {"if x { return 1 } else if y { return 2 } else { panic(0) }", true},
      {"for {}", true},
      {"for x {}", false},
      {"for { break }", false},
      {"for { if x { break } }", false},
      {"for { for { break } }", true},
      {"for { switch x { case 1: break } }", true},
      {"for { func() { for { break } }() }", true},
      {"L: for { for { break L } }", false},
      {"L: for {}", true},
      {"for i := 0; ; i++ {}", true},
      {"switch x { case 1: return 1; default: return 2 }", true},
      {"switch x { case 1: return 1 }", false},
      {"switch x { case 1: fallthrough; default: return 2 }", true},
      {"switch x { case 1: break; default: return 2 }", false},
      {"switch x { case 1: if y { break }; return 1; default: return 2 }", false},
      {"switch x { case 1: x(); default: return 2 }", false},
  };
  for (const Case& c : cases) {
    ast::Arena arena;
    token::FileSet fset;
    // The bodies are parsed but not type-checked, so x and y need no declarations.
    const std::string source = "package p\n\nfunc f() int {\n\t" + c.body + "\n}\n";
    const auto parsed = golang::parser::ParseFile(fset, arena, "x.go", source, 0);
    ASSERT_FALSE(parsed.err) << c.body << ": " << parsed.err.Text();
    auto* function = ast::Cast<ast::FuncDecl>(base::At(parsed.file->Decls, 0));
    EXPECT_EQ(IsTerminatingStmt(function->Body), c.terminating) << c.body;
  }
  // A comment statement after the last statement does not count.
  ast::Arena arena;
  // Comments are expression statements in the tree, so the search for the last statement has to
  // step over them; otherwise the warning would hide the return.
  ast::BlockStmt* block = NewBlockStmt(arena, {NewReturnStmt(arena), NewCommentStmt(arena, "// Warning")});
  EXPECT_TRUE(IsTerminatingStmt(block));
  EXPECT_FALSE(IsTerminatingStmt(nullptr));
}

}  // namespace
}  // namespace zolv::util
