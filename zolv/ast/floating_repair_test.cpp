/*
 * Checks the number reader on plain texts first, then the repair of a whole tree against a stub
 * source. Literals come from parsed dump lines and are given a position by hand; the stub looks up
 * its text by that position and logs the request. The tree tests can therefore compare both the
 * values left in the nodes and the exact calls made to the source.
 */
#include "zolv/ast/floating_repair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "zolv/ast/parse.h"

namespace zolv::ast {
namespace {

// Snippets by (file, line, column); any other request fails. Records every
// request.
class StubSnippets final : public SnippetSource {
 public:
  std::map<std::tuple<std::string, int, int>, std::string> texts;
  // Mutable because GetSnippet is const in the interface but has to log its calls.
  mutable std::vector<std::tuple<std::string, int, int, int, int>> requests;

  base::Result<std::string> GetSnippet(std::string_view file, int line, int lineEnd, int col,
                                       int colEnd) const override {
    // Logged before the lookup, so requests that fail are counted too.
    requests.emplace_back(std::string(file), line, lineEnd, col, colEnd);
    // The end column takes no part in the lookup; a wrong one shows up only in the request log.
    auto found = texts.find({std::string(file), lineEnd == 0 ? line : lineEnd, col});
    if (found == texts.end()) return {"", base::Error("snippet is not found")};
    return {found->second, base::Error()};
  }
};

// A literal read from a real dump line, placed at a.c:line:col.
NodePtr Literal(int line, int col, std::string_view dump_value = "1.234568e-01") {
  // The dump line supplies the rounded value, while its position is overwritten below. LineEnd is
  // left as parsed, and the requests expected later show it as 0.
  ParseResult parsed = Parse("FloatingLiteral 0x55d4c8 <col:12> 'double' " + std::string(dump_value));
  EXPECT_FALSE(parsed.err) << parsed.err.Text();
  auto* literal = As<FloatingLiteral>(parsed.node.get());
  literal->Pos.File = "a.c";
  literal->Pos.Line = line;
  literal->Pos.Column = col;
  return std::move(parsed.node);
}

TEST(ReadFloatingNumber, CForms) {
  struct Case {
    std::string_view text;
    std::optional<double> want;
  };
  // Hexadecimal forms scale the mantissa by a power of two: 0X1.8P1 is 1.5 * 2 = 3, and 0x.8p1 is
  // 0.5 * 2 = 1. Trailing characters such as a suffix or a bracket end the number without making
  // it invalid.
  const Case cases[] = {
      {"1.5f)", 1.5},
      {"0x1p-2", 0.25},
      {"0X1.8P1;", 3.0},
      {"0x.8p1", 1.0},
      {"0x10", 16.0},  // no binary exponent: read as if it had p0
      {"1e3L", 1000.0},
      {".5", 0.5},
      {"1.", 1.0},
      {"1.e5", 100000.0},
      {"  2.5", 2.5},
      {"\n\t 3.25 ", 3.25},
      {"4.9e-324", 4.9e-324},
      {"-2.5e+2", -250.0},
      {"+0.125", 0.125},
      {"0.1234567891;", 0.1234567891},
      {"1e", 1.0},  // the letter without digits is not an exponent
      {"1e+", 1.0},
      {"1e-400", 0.0},
      {"0xg", 0.0},  // "0x" without hexadecimal digits: the number 0
      {"1e999", std::nullopt},
      {"abc", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> got = ReadFloatingNumber(c.text);
    // This has to be an assertion that stops the test, since the comparison below reads the wanted
    // value whenever a number was found.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << "text: " << c.text;
    if (got) {
      EXPECT_EQ(*got, *c.want) << "text: " << c.text;
    }
  }
  // The smallest subnormal is not flushed to zero.
  std::optional<double> subnormal = ReadFloatingNumber("4.9e-324");
  ASSERT_TRUE(subnormal);
  EXPECT_GT(*subnormal, 0.0);
}

TEST(RepairFloatingLiterals, ValuesComeFromTheSnippetsInPreOrder) {
  ParseResult root = Parse("CompoundStmt 0x1 <line:1:1, line:9:1>");
  ASSERT_FALSE(root.err);
  // One literal for each outcome: a repaired value, a number out of range, a text without a
  // number, and a failed lookup.
  NodePtr exact = Literal(2, 5);
  NodePtr overflow = Literal(3, 5, "inf");
  NodePtr text = Literal(4, 5);
  NodePtr missing = Literal(5, 5);
  // The literal's end fields are stale here; the request must not use the end column.
  As<FloatingLiteral>(exact.get())->Pos.ColumnEnd = 9;
  // The tree gets plain pointers while the local variables keep the nodes, so these must stay
  // alive during the repair. The null child added next must simply be passed over.
  root.node->AddChild(exact.get());
  root.node->AddChild(nullptr);
  root.node->AddChild(overflow.get());
  overflow->AddChild(text.get());
  root.node->AddChild(missing.get());

  StubSnippets snippets;
  snippets.texts[{"a.c", 2, 5}] = "0.1234567891;";
  snippets.texts[{"a.c", 3, 5}] = "1e999";
  snippets.texts[{"a.c", 4, 5}] = "abc";
  std::vector<FloatingLiteralError> errors = RepairFloatingLiteralsFromSource(root.node.get(), snippets);

  EXPECT_EQ(As<FloatingLiteral>(exact.get())->Value, 0.1234567891);
  // The infinity comes from the dump value "inf"; the unreadable 1e999 leaves it in place.
  EXPECT_TRUE(std::isinf(As<FloatingLiteral>(overflow.get())->Value));
  EXPECT_EQ(As<FloatingLiteral>(text.get())->Value, 1.234568e-01);
  EXPECT_EQ(As<FloatingLiteral>(missing.get())->Value, 1.234568e-01);
  // Only the failed lookup is reported; the two unusable snippets keep their dump values silently.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Node, missing.get());
  EXPECT_EQ(errors[0].Err.Text(), "snippet is not found");

  using Request = std::tuple<std::string, int, int, int, int>;
  EXPECT_EQ(snippets.requests, (std::vector<Request>{{"a.c", 2, 0, 5, 0}, {"a.c", 3, 0, 5, 0},
                                                     {"a.c", 4, 0, 5, 0}, {"a.c", 5, 0, 5, 0}}));
}

TEST(RepairFloatingLiterals, NothingToRepair) {
  StubSnippets snippets;
  EXPECT_TRUE(RepairFloatingLiteralsFromSource(nullptr, snippets).empty());
  ParseResult root = Parse("CompoundStmt 0x1 <line:1:1, line:9:1>");
  EXPECT_TRUE(RepairFloatingLiteralsFromSource(root.node.get(), snippets).empty());
  // The stub served both calls, so this shows that neither the null root nor the tree without
  // literals asked for a snippet.
  EXPECT_TRUE(snippets.requests.empty());
}

}  // namespace
}  // namespace zolv::ast
