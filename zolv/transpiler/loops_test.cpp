// for, while and do loops on clang 14's dumps of testdata/loops, and every
// control-flow fixture translated twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::FunctionText;
using testing::Fixture;
using testing::GoText;
using testing::LaterRows;
using testing::MessagesFrom;
using testing::TestTables;

struct Case {
  const char* function;
  std::string go;
};

void expectFunctions(Fixture& f, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const size_t messages = f.p.Messages().size();
    EXPECT_EQ(FunctionText(f, c.function), c.go) << c.function;
    EXPECT_EQ(MessagesFrom(f.p, messages), std::vector<std::string>{}) << c.function;
  }
}

class LoopsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    f.p.DoNotAddComments = true;
  }

  Fixture f{"loops", "loops.c"};
};

TEST_F(LoopsFixture, ForHeaders) {
  expectFunctions(
      f, {
             {"plain",
              "func plain(n int32) int32 {\n\tvar i int32\n\t_ = i\n\tvar s int32\n\t_ = s\n"
              "\tfor i = 0; i < n; i++ {\n\t\ts += i\n\t}\n\treturn s\n}\n"},
             // A declaration runs once before the loop, in a block that
             // keeps its scope.
             {"declared",
              "func declared(n int32) int32 {\n\tvar s int32\n\t_ = s\n"
              "\t{\n\t\tvar i int32\n\t\t_ = i\n\t\tfor ; i < n; i++ {\n\t\t\ts += i\n\t\t}\n\t}\n\treturn s\n}\n"},
             {"declared_two",
              "func declared_two(n int32) int32 {\n\tvar s int32\n\t_ = s\n"
              "\t{\n\t\tvar k int32\n\t\t_ = k\n\t\tvar m int32 = 1\n\t\t_ = m\n"
              "\t\tfor ; k < n; k++ {\n\t\t\ts += m\n\t\t}\n\t}\n\treturn s\n}\n"},
             // The increments stay in the post statement, so a continue
             // runs them.
             {"comma_header",
              "func comma_header(n int32) int32 {\n\tvar i int32\n\t_ = i\n\tvar j int32\n\t_ = j\n"
              "\tvar hits int32\n\t_ = hits\n"
              "\t{\n\t\ti = 0\n\t\tfor j = n; i < j; func() {\n\t\t\ti++\n\t\t\tj--\n\t\t}() {\n"
              "\t\t\tif i == 1 {\n\t\t\t\tcontinue\n\t\t\t}\n\t\t\thits += 1\n\t\t}\n\t}\n"
              "\treturn hits*100 + i*10 + j\n}\n"},
             {"three_increments",
              "func three_increments(n int32) int32 {\n\tvar i int32\n\t_ = i\n\tvar j int32\n\t_ = j\n"
              "\tvar k int32\n\t_ = k\n"
              "\t{\n\t\ti = 0\n\t\tj = 0\n\t\tfor k = 0; i < n; func() {\n\t\t\ti++\n\t\t\tj--\n\t\t\tk += 2\n"
              "\t\t}() {\n\t\t\tuse(k)\n\t\t}\n\t}\n\treturn i + j + k\n}\n"},
             // What the increment needs runs on every pass, with it.
             {"chained_increment",
              "func chained_increment() {\n\tvar i int32\n\t_ = i\n\tvar j int32\n\t_ = j\n"
              "\tfor i = 0; i < 5; func() {\n\t\tj = i+1\n\t\ti = j\n\t}() {\n\t\tuse(i*10 + j)\n\t}\n}\n"},
             // What the initialisation needs runs once, with it.
             {"chained_init",
              "func chained_init() {\n\tvar i int32\n\t_ = i\n\tvar j int32\n\t_ = j\n"
              "\t{\n\t\tj = 2\n\t\ti = j\n\t\tfor ; i < 5; i++ {\n\t\t\tuse(i + j)\n\t\t}\n\t}\n}\n"},
             // The condition's comma: its first operand starts the body.
             {"comma_condition",
              "func comma_condition() int32 {\n\tvar c int32\n\t_ = c\n\tvar i int32\n\t_ = i\n"
              "\tfor i = 0; ; i++ {\n\t\tc = next()\n\t\tif !(c != 0) {\n\t\t\tbreak\n\t\t}\n\t\tuse(c)\n\t}\n"
              "\treturn i\n}\n"},
             // The body's own i shadows the header's, which shadows the
             // outer one.
             {"shadowing",
              "func shadowing() int32 {\n\tvar i int32 = 100\n\t_ = i\n\tvar s int32\n\t_ = s\n"
              "\t{\n\t\tvar i int32\n\t\t_ = i\n\t\tfor ; i < 3; i++ {\n\t\t\tvar i int32 = 50\n\t\t\t_ = i\n"
              "\t\t\ts += i\n\t\t}\n\t}\n\treturn i + s\n}\n"},
             {"nested_break",
              "func nested_break(n int32) int32 {\n\tvar i int32\n\t_ = i\n\tvar j int32\n\t_ = j\n"
              "\tvar s int32\n\t_ = s\n"
              "\tfor i = 0; i < n; i++ {\n\t\tfor j = 0; j < n; j++ {\n\t\t\tif j > i {\n\t\t\t\tbreak\n\t\t\t}\n"
              "\t\t\ts += 1\n\t\t}\n\t}\n\treturn s\n}\n"},
         });
}

// for (;;) gives for {}, and a function that ends in one that nothing
// leaves needs no return after it.
TEST_F(LoopsFixture, EndlessLoops) {
  expectFunctions(
      f, {
             {"endless", "func endless() {\n\tfor {\n\t\tif next() != 0 {\n\t\t\tbreak\n\t\t}\n\t}\n}\n"},
             {"empty_endless", "func empty_endless() {\n\tfor {\n\t}\n}\n"},
             {"forever", "func forever() int32 {\n\tfor {\n\t\tif next() > 3 {\n\t\t\treturn 1\n\t\t}\n\t}\n}\n"},
             // The break left the switch; Go's clause ends by itself.
             {"forever_switch",
              "func forever_switch() int32 {\n\tfor {\n\t\tswitch next() {\n\t\tcase 1:\n\t\tdefault:\n"
              "\t\t\treturn 2\n\t\t}\n\t}\n}\n"},
         });
}

TEST_F(LoopsFixture, WhileAndDo) {
  expectFunctions(
      f, {
             {"countdown",
              "func countdown(x int32) int32 {\n\tvar n int32\n\t_ = n\n\tfor x > 0 {\n\t\tx -= 1\n\t\tn += 2\n\t}\n"
              "\treturn n\n}\n"},
             {"empty_while", "func empty_while(x int32) {\n\tfor x != 0 {\n\t}\n}\n"},
             {"while_comma",
              "func while_comma() int32 {\n\tvar c int32\n\t_ = c\n\tvar n int32\n\t_ = n\n"
              "\tfor {\n\t\tc = next()\n\t\tif !(c > 0) {\n\t\t\tbreak\n\t\t}\n\t\tn += c\n\t}\n\treturn n\n}\n"},
             // The flag runs the first pass; a continue goes to the test.
             {"do_continue",
              "func do_continue() int32 {\n\tvar i int32\n\t_ = i\n\tvar passes int32\n\t_ = passes\n"
              "\tfor zolvDo := true; zolvDo; zolvDo = i < 3 {\n\t\tpasses += 1\n\t\ti += 1\n"
              "\t\tif i < 5 {\n\t\t\tcontinue\n\t\t}\n\t}\n\treturn passes\n}\n"},
             {"do_once",
              "func do_once() int32 {\n\tvar passes int32\n\t_ = passes\n"
              "\tfor zolvDo := true; zolvDo; zolvDo = 0 != 0 {\n\t\tpasses += 1\n"
              "\t\tif passes == 1 {\n\t\t\tcontinue\n\t\t}\n\t}\n\treturn passes\n}\n"},
             {"do_comma",
              "func do_comma() int32 {\n\tvar c int32\n\t_ = c\n\tvar n int32\n\t_ = n\n"
              "\tfor zolvDo := true; zolvDo; zolvDo = func() int32 {\n\t\tc = next()\n"
              "\t\treturn noarch.BoolToInt(c > 0)\n\t}() != 0 {\n\t\tn += 1\n\t}\n\treturn n\n}\n"},
             {"do_empty", "func do_empty(x int32) {\n\tfor zolvDo := true; zolvDo; zolvDo = x != 0 {\n\t}\n}\n"},
         });
}

// A condition's statements run at every test.
TEST_F(LoopsFixture, ConditionStatementsRunAtEveryTest) {
  TestTables tables(f.p);
  tables.expressions[ast::Kind::CallExpr] = [](ast::Node&, program::Program& p, bool) {
    golang::ast::Arena& arena = p.Arena();
    return ExprResult::Of(util::RawIdent(arena, "v"), "int")
        .WithStmts({util::NewExprStmt(arena, util::RawIdent(arena, "before"))},
                   {util::NewExprStmt(arena, util::RawIdent(arena, "after"))});
  };
  expectFunctions(f, {{"call_conditions",
                       "func call_conditions() int32 {\n\tvar n int32\n\t_ = n\n"
                       "\tfor func() bool {\n\t\tbefore\n\t\tdefer func() {\n\t\t\tafter\n\t\t}()\n"
                       "\t\treturn v > 0\n\t}() {\n\t\tn += 1\n\t}\n"
                       "\tfor zolvDo := true; zolvDo; zolvDo = func() bool {\n\t\tbefore\n"
                       "\t\tdefer func() {\n\t\t\tafter\n\t\t}()\n\t\treturn v != 0\n\t}() {\n\t\tn += 1\n\t}\n"
                       "\treturn n\n}\n"}});
}

// ++ of a variable whose type is a pointer through a typedef takes the
// general translation, here the stand-in's.
TEST_F(LoopsFixture, PointerIncrementsTakeTheGeneralPath) {
  LaterRows rows(f.p);
  f.p.TypedefType["str"] = "char *";
  auto* function = f.Find<ast::FunctionDecl>("pointer_increment");
  ASSERT_NE(function, nullptr);
  std::vector<ast::ForStmt*> loops = testing::NodesOf<ast::ForStmt>(function);
  ASSERT_EQ(loops.size(), 2u);
  for (ast::ForStmt* loop : loops) {
    StmtResult r = transpileForStmt(*loop, f.p);
    ASSERT_FALSE(r.err) << r.err.Text();
    auto* go = golang::ast::As<golang::ast::ForStmt>(r.stmt);
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(golang::ast::Is<golang::ast::IncDecStmt>(go->Post)) << GoText(go->Post);
  }
  EXPECT_EQ(GoText(golang::ast::As<golang::ast::ForStmt>(transpileForStmt(*loops[0], f.p).stmt)->Post), "s += 1");
}

TEST_F(LoopsFixture, FailuresAreWarningsAtTheLoop) {
  TestTables tables(f.p);
  tables.expressions[ast::Kind::CallExpr] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no call"));
  };
  auto* function = f.Find<ast::FunctionDecl>("call_conditions");
  ASSERT_NE(function, nullptr);
  // The while's rebuilt loop carries the while's place.
  auto* loop = testing::NodesOf<ast::WhileStmt>(function).at(0);
  size_t messages = f.p.Messages().size();
  StmtResult r = transpileWhileStmt(*loop, f.p);
  const std::string condition =
      "cannot transpileToExpr. err = cannot transpile BinaryOperator with type 'int' : result type = {unknown52}. "
      "Error: operator is `>`. cannot atomic for left part. cannot transpileToExpr. err = no call";
  EXPECT_EQ(r.err.Text(), "cannot transpile ForStmt: err = " + condition);
  EXPECT_EQ(r.stmt, nullptr);
  EXPECT_EQ(MessagesFrom(f.p, messages).back(),
            "// Warning (*ast.ForStmt): " + f.Location(117) + ":cannot transpile ForStmt: err = " + condition);

  auto* again = testing::NodesOf<ast::DoStmt>(function).at(0);
  messages = f.p.Messages().size();
  r = transpileDoStmt(*again, f.p);
  EXPECT_EQ(r.err.Text(), "cannot transpile DoStmt: err = cannot transpileToExpr. err = no call");
  EXPECT_EQ(MessagesFrom(f.p, messages),
            std::vector<std::string>{"// Warning (*ast.DoStmt): " + f.Location(118) + ":" + r.err.Text()});

  // A C++ condition variable, and a list of other than five places.
  ast::ForStmt declared;
  declared.ChildNodes = {nullptr, loop->ChildNodes[0], nullptr, nullptr, nullptr};
  EXPECT_EQ(transpileForStmt(declared, f.p).err.Text(), "cannot transpile ForStmt: err = non-nil child 1 in ForStmt");
  ast::ForStmt short_;
  short_.ChildNodes = {nullptr, nullptr};
  auto failure = base::Recover([&] { (void)transpileForStmt(short_, f.p); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(base::PanicText(*failure), "Expected 5 children in ForStmt, got []ast.Node{ast.Node(nil), ast.Node(nil)}");
}

// The text without its warning lines: a warning recorded again right
// after the same one is not placed again.
std::string withoutWarnings(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    const std::string line = text.substr(start, end + 1 - start);
    if (line.find("// Warning") == std::string::npos) out += line;
    start = end + 1;
  }
  return out;
}

// The operand translator may translate a node more than once (a
// statement expression inside an operand), so no translation may change
// the C tree: each function of each fixture gives the same Go twice.
TEST(ControlFlow, EveryFixtureTranslatesTwiceToTheSameText) {
  const std::vector<std::pair<std::string, std::string>> fixtures = {
      {"ifs", "ifs.c"}, {"loops", "loops.c"}, {"switches", "switches.c"},
      {"conditionals", "conditionals.c"}, {"conditionals", "free.c"},
  };
  for (const auto& [folder, name] : fixtures) {
    Fixture f(folder, name);
    ASSERT_EQ(f.error, "");
    f.p.DoNotAddComments = true;
    // Every function registered first, as a run has them.
    (void)transpileToNode(f.unit, f.p);
    for (ast::Node* child : f.unit->ChildNodes) {
      auto* function = ast::As<ast::FunctionDecl>(child);
      if (function == nullptr || function->ChildNodes.empty()) continue;
      if (ast::As<ast::CompoundStmt>(function->ChildNodes.back()) == nullptr) continue;
      const std::string first = withoutWarnings(FunctionText(f, function->Name));
      EXPECT_EQ(withoutWarnings(FunctionText(f, function->Name)), first) << name << ": " << function->Name;
    }
  }
}

}  // namespace
}  // namespace zolv::transpiler
