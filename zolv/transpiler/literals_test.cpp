// The expression dispatcher and the literals, on clang 14 dumps of
// testdata/stmts/literals.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/types/cast.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::ShortWarnings;

class LiteralsFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(f.error, ""); }

  struct Translated {
    std::string go, type;
  };
  Translated translate(ast::Node* node) {
    ExprResult r = transpileToExpr(node, f.p, false);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_TRUE(r.preStmts.empty());
    EXPECT_TRUE(r.postStmts.empty());
    return {r.expr == nullptr ? "<none>" : GoText(r.expr), r.exprType};
  }

  Fixture f{"stmts", "literals.c"};
};

TEST_F(LiteralsFixture, FloatingLiterals) {
  // The exact values come from the source, as the tree building repairs them.
  const std::vector<std::string> want = {
      "2.0",     "0.5",    "1e+06",                   "123456.0",    "1e-05",
      "1e+21",   "5e-324", "1.7976931348623157e+308", "math.Inf(1)", "1.0",
  };
  std::vector<ast::Node*> literals = f.BodyStatements("floats");
  ASSERT_EQ(literals.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(literals[i]->kind(), ast::Kind::FloatingLiteral) << i;
    Translated t = translate(literals[i]);
    EXPECT_EQ(t.go, want[i]) << i;
    EXPECT_EQ(t.type, "double") << i;
  }
  EXPECT_EQ(f.p.Imports(), (std::vector<std::string>{"\"math\""}));
}

TEST_F(LiteralsFixture, CharacterLiterals) {
  const std::vector<std::string> want = {
      R"('\n')", "'A'", R"('\'')", R"('\\')", R"('\x00')",
      R"('\x7f')",  // DEL
      R"('\u00a0')",  // L'\u00a0', no graphic character
      "'쎩'",        // '\xc3\xa9', the multi-character constant 0xC3A9
      // '\xff' and '\xe9': C's chars -1 and -23 as clang prints them, the
      // bytes 0xFF and 0xE9 in Go.
      R"('\xff')", R"('\xe9')",
  };
  std::vector<ast::Node*> literals = f.BodyStatements("chars");
  ASSERT_EQ(literals.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(literals[i]->kind(), ast::Kind::CharacterLiteral) << i;
    Translated t = translate(literals[i]);
    EXPECT_EQ(t.go, want[i]) << i;
    EXPECT_EQ(t.type, "char") << i;
  }
  // Beyond the high-bit chars, what is no code point is U+FFFD; a value
  // does not wrap into range.
  for (int64_t value : {int64_t{4294967167}, int64_t{0x110000}, int64_t{0xD800}, int64_t{-1}}) {
    ast::CharacterLiteral literal;
    literal.Value = value;
    EXPECT_EQ(translate(&literal).go, "'\uFFFD'") << value;
  }
}

TEST_F(LiteralsFixture, IntegerLiteralsKeepTheirText) {
  std::vector<ast::Node*> literals = f.BodyStatements("integers");
  ASSERT_EQ(literals.size(), 2u);
  Translated ten = translate(literals[0]);  // 10UL
  EXPECT_EQ(ten.go, "10");
  EXPECT_EQ(ten.type, "int");

  ExprResult largest = transpileToExpr(literals[1], f.p, false);  // 18446744073709551615ULL
  ASSERT_NE(largest.expr, nullptr);
  EXPECT_EQ(GoText(largest.expr), "18446744073709551615");
  EXPECT_EQ(largest.exprType, "int");
  auto [converted, err] = types::CastExpr(f.p, largest.expr, largest.exprType, "unsigned long long");
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(GoText(converted), "uint64(18446744073709551615)");
}

TEST_F(LiteralsFixture, ConstantExpressionsAttributesAndEmptyNodes) {
  const std::vector<ast::Node*> integersBody = f.BodyStatements("integers");
  ast::Node* literal = base::At(integersBody, 0);
  ast::ConstantExpr none, one, two, nested, inner;
  one.ChildNodes = {literal};
  two.ChildNodes = {literal, literal};
  inner.ChildNodes = {nullptr};
  nested.ChildNodes = {&inner};

  ExprResult r = transpileToExpr(&none, f.p, true);
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(r.exprType, "");
  EXPECT_FALSE(r.err);

  EXPECT_EQ(translate(&one).go, "10");

  r = transpileToExpr(&two, f.p, false);
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(r.err.Text(), "cannot transpileToExpr. err = ConstantExpr: <nil>. has many nodes");

  EXPECT_EQ(transpileToExpr(nullptr, f.p, false).err.Text(), "cannot transpileToExpr. err = not acceptable nil node");
  // One wrapping per dispatcher call the error passed.
  EXPECT_EQ(transpileToExpr(&nested, f.p, false).err.Text(),
            "cannot transpileToExpr. err = cannot transpileToExpr. err = cannot transpileToExpr. err = "
            "not acceptable nil node");

  ast::WeakAttr weak;
  ast::VisibilityAttr visibility;
  for (ast::Node* attribute : std::initializer_list<ast::Node*>{&weak, &visibility}) {
    r = transpileToExpr(attribute, f.p, false);
    EXPECT_EQ(r.expr, nullptr);
    EXPECT_FALSE(r.err);
  }
  EXPECT_TRUE(f.p.Messages().empty());
}

TEST_F(LiteralsFixture, AKindWithoutATranslatorIsNilWithAWarning) {
  // clang puts OpaqueValueExpr only below a GNU ?:, whose translation
  // reads around it.
  ast::OpaqueValueExpr opaque;
  opaque.Addr = 0x10;
  opaque.Type = "int";
  const std::vector<ast::Node*> integersBody = f.BodyStatements("integers");
  opaque.ChildNodes = {base::At(integersBody, 0)};
  ExprResult r = transpileToExpr(&opaque, f.p, true);
  EXPECT_FALSE(r.err);
  EXPECT_EQ(r.exprType, "");
  ASSERT_NE(r.expr, nullptr);
  EXPECT_EQ(GoText(r.expr), "nil");
  // The node in its stable %#v form: children by kind, not by address. The
  // location of a node without a file depends on the working folder, so
  // only the text after it is compared.
  ASSERT_EQ(f.p.Messages().size(), 1u);
  const std::string& message = f.p.Messages()[0];
  EXPECT_TRUE(message.starts_with("// Warning (*ast.OpaqueValueExpr): ")) << message;
  const size_t text = message.find(":0 :");
  ASSERT_NE(text, std::string::npos) << message;
  EXPECT_EQ(message.substr(text + 4),
            "cannot transpile to expr in transpileToExpr : *ast.OpaqueValueExpr : "
            "&ast.OpaqueValueExpr{Addr:0x10, Pos:ast.Position{File:\"\", Line:0, LineEnd:0, Column:0, "
            "ColumnEnd:0, StringValue:\"\"}, Type:\"int\", "
            "ChildNodes:[]ast.Node{(*ast.IntegerLiteral)(#1)}}");
}

TEST(ConvertToGoFlagFormat, OnlyConversionsChange) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"%u items, %10u, %lu", "%d items, %10d, %lu"},
      {"%lf %.2lf %5lf %Lf", "%f %.2f %5f %Lf"},
      {"%8.3lf|%u%u", "%8.3f|%d%d"},
      {"50%u", "50%d"},
      // An escaped percent sign starts no conversion.
      {"100%%u", "100%%u"},
      {"%%%u %%lf %%%%lf", "%%%d %%lf %%%%lf"},
      {"%ld %zu %x %s", "%ld %zu %x %s"},
      {"u lf %", "u lf %"},
      // Latin-1 matching: the byte after "%" that Go would take with the
      // next one as "é" is one byte here.
      {"%\xc3\xa9" "5lf", "%\xc3\xa9" "5lf"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertToGoFlagFormat(c.in), c.out) << c.in;
}

TEST_F(LiteralsFixture, StringLiterals) {
  std::vector<ast::StringLiteral*> strings = NodesOf<ast::StringLiteral>(f.Find<ast::FunctionDecl>("strings"));
  // u"x" is not among them: the reader does not read that prefix.
  ASSERT_EQ(strings.size(), 7u);
  struct Case {
    ast::Node* node;
    std::string go, type;
  };
  const Case cases[] = {
      {strings[0], R"([]byte("abc\x00"))", "const char *"},                           // char a[4] = "abc"
      {strings[1], R"([]byte("abc\x00\x00\x00\x00\x00"))", "const char *"},           // char b[8] = "abc"
      {strings[2], R"([]rune("é\x00\x00\x00"))", "const wchar_t *"},                  // four elements
      {strings[3], R"([]rune("ab€é\x00"))", "const wchar_t *"},                      // L"ab\u20ac\u00e9"
      {strings[5], R"([]byte("x%u\t\n\x00"))", "const char *"},                       // no format rewrite
      {NodesOf<ast::PredefinedExpr>(f.unit).front(), R"([]byte("strings\x00"))", "const char *"},  // __func__
  };
  for (const Case& c : cases) {
    Translated t = translate(c.node);
    EXPECT_EQ(t.go, c.go);
    EXPECT_EQ(t.type, c.type);
  }
  EXPECT_TRUE(f.p.Messages().empty());

  // A string filling a fixed-size byte array.
  ExprResult array = transpileStringLiteral(*strings[4], f.p, true);  // char c[5] = "ab"
  EXPECT_FALSE(array.err);
  EXPECT_EQ(GoText(array.expr), R"(func() (b [5]byte) {copy(b[:], "ab");return }())");
  EXPECT_EQ(array.exprType, "char[5]");

  // u"x" as clang types it: its element type is none of char, int,
  // wchar_t and no typedef.
  ast::StringLiteral sixteen;
  sixteen.Type = "unsigned short[2]";
  sixteen.Value = "x";
  ExprResult invalid = transpileStringLiteral(sixteen, f.p, false);
  EXPECT_EQ(invalid.expr, nullptr);
  EXPECT_EQ(invalid.exprType, "");
  EXPECT_EQ(invalid.err.Text(), "type is not valid : `unsigned short[2]`");
  ASSERT_EQ(f.p.Messages().size(), 1u);
  EXPECT_EQ(ShortWarnings(f.p.Messages()[0]), "// Warning (*ast.StringLiteral): type is not valid : `unsigned short[2]`");

  // A typedef element: the whole type becomes the typedef's text, so the
  // size is gone with it.
  f.p.TypedefType["mychar"] = "char";
  ast::StringLiteral typed;
  typed.Type = "mychar [4]";
  typed.Value = "ab";
  Translated t = translate(&typed);
  EXPECT_EQ(t.go, R"([]byte("ab\x00"))");
  EXPECT_EQ(t.type, "const char *");
  EXPECT_EQ(typed.Type, "char");

  // Without a size, the one NUL; a wide literal made by the translation
  // reads its Value as UTF-8.
  ast::StringLiteral pointer;
  pointer.Type = "char *";
  pointer.Value = "a\xff";
  EXPECT_EQ(translate(&pointer).go, R"([]byte("a\xff\x00"))");
  ast::StringLiteral wide;
  wide.Type = "int [3]";
  wide.Value = "é";
  EXPECT_EQ(translate(&wide).go, R"([]rune("é\x00\x00"))");
}

TEST_F(LiteralsFixture, WideTextsDecodeByCsRules) {
  struct Case {
    std::string raw, type, go;
  };
  const Case cases[] = {
      {R"("ab\x20AC\351")", "wchar_t[5]", R"([]rune("ab€é\x00"))"},
      // Octal takes at most three digits; hex takes them all.
      {R"("\1011\x41g")", "wchar_t[5]", R"([]rune("A1Ag\x00"))"},
      {R"("\n\t\\\"\'\?\a")", "wchar_t[8]", R"([]rune("\n\t\\\"'?\a\x00"))"},
      {R"("é€")", "wchar_t[3]", R"([]rune("é€\x00"))"},
      // No code point: U+FFFD.
      {R"("\xffffffff\xd800")", "wchar_t[3]", "[]rune(\"\uFFFD\uFFFD\\x00\")"},
      {R"("\x10000000000000000041")", "wchar_t[2]", "[]rune(\"\uFFFD\\x00\")"},
  };
  for (const Case& c : cases) {
    ast::StringLiteral literal;
    literal.Type = c.type;
    literal.RawValue = c.raw;
    literal.Runes = true;
    EXPECT_EQ(translate(&literal).go, c.go) << c.raw;
  }
}

}  // namespace
}  // namespace zolv::transpiler
