// switch statements on clang 14's dumps of testdata/switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/switches.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

using testing::FunctionText;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::ShortWarnings;
using testing::TestTables;

struct Case {
  const char* function;
  std::string go;
};

class SwitchesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    f.p.DoNotAddComments = true;
    // The functions registered, for their returns.
    (void)transpileToNode(f.unit, f.p);
    f.p.GetMessageComments();
  }

  // The Go text of the function's first switch, with its statements
  // before and after it.
  std::string switchText(std::string_view function) {
    auto* decl = f.Find<ast::FunctionDecl>(function);
    std::vector<ast::SwitchStmt*> switches = NodesOf<ast::SwitchStmt>(decl);
    if (switches.empty()) return "no switch";
    f.p.Function = decl;
    StmtResult r = transpileSwitchStmt(*switches.front(), f.p);
    f.p.Function = nullptr;
    if (r.err) return r.err.Text();
    std::string text;
    for (golang::ast::Stmt* stmt : combineStmts(r.preStmts, r.stmt, r.postStmts)) text += GoText(stmt) + "\n";
    return ShortWarnings(text);
  }

  void expectSwitches(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const size_t messages = f.p.Messages().size();
      EXPECT_EQ(switchText(c.function), c.go) << c.function;
      EXPECT_EQ(MessagesFrom(f.p, messages), std::vector<std::string>{}) << c.function;
    }
  }

  Fixture f{"switches", "switches.c"};
};

// The body read as labels with their statements, the C tree unchanged.
TEST_F(SwitchesFixture, LabelsAndTheirStatements) {
  auto kinds = [](const std::vector<ast::Node*>& nodes) {
    std::vector<ast::Kind> out;
    for (ast::Node* node : nodes) out.push_back(node->kind());
    return out;
  };
  auto bodyOf = [&](std::string_view function) {
    auto* s = NodesOf<ast::SwitchStmt>(f.Find<ast::FunctionDecl>(function)).at(0);
    return ast::Cast<ast::CompoundStmt>(*s->ChildNodes.back()).ChildNodes;
  };
  // Stacked labels nest in clang's tree; a compound holding a label is
  // opened, one holding none stays.
  std::vector<ast::Node*> stacked = bodyOf("default_stacked");
  std::vector<ast::Node*> flat = caseSplitter(stacked);
  EXPECT_EQ(kinds(flat),
            (std::vector<ast::Kind>{ast::Kind::DefaultStmt, ast::Kind::CaseStmt, ast::Kind::CompoundStmt}));
  MergedCases merged = caseMerge(flat);
  EXPECT_TRUE(merged.pre.empty());
  ASSERT_EQ(merged.cases.size(), 2u);
  EXPECT_TRUE(merged.cases[0].body.empty());
  EXPECT_EQ(kinds(merged.cases[1].body), std::vector<ast::Kind>{ast::Kind::CompoundStmt});
  EXPECT_EQ(bodyOf("default_stacked"), stacked);
  EXPECT_EQ(kinds(stacked), std::vector<ast::Kind>{ast::Kind::DefaultStmt});

  merged = caseMerge(caseSplitter(bodyOf("before_label")));
  EXPECT_EQ(kinds(merged.pre), (std::vector<ast::Kind>{ast::Kind::DeclStmt, ast::Kind::CallExpr}));
  ASSERT_EQ(merged.cases.size(), 2u);
  EXPECT_EQ(kinds(merged.cases[0].body), (std::vector<ast::Kind>{ast::Kind::BinaryOperator, ast::Kind::ReturnStmt}));

  // A label inside a loop stays there; a nested switch's labels are its own.
  merged = caseMerge(caseSplitter(bodyOf("label_in_loop")));
  ASSERT_EQ(merged.cases.size(), 1u);
  EXPECT_EQ(kinds(merged.cases[0].body), std::vector<ast::Kind>{ast::Kind::WhileStmt});
  std::vector<ast::Node*> nested = bodyOf("nested");
  EXPECT_TRUE(compountWithCase(nested.at(0)));
  auto* inner = NodesOf<ast::SwitchStmt>(nested.at(0)).at(0);
  ast::CompoundStmt holder;
  holder.ChildNodes = {inner};
  EXPECT_FALSE(compountWithCase(&holder));
}

TEST_F(SwitchesFixture, FallThroughLabelsAndTheCleanUp) {
  expectSwitches({
      {"basic", "switch x {\ncase 1:\n\ta()\n\tfallthrough\ncase 2:\n\tb()\ndefault:\n\tc()\n}\n"},
      {"stacked", "switch x {\ncase 1:\n\tfallthrough\ncase 2:\n\ta()\n}\n"},
      // Braces with a break inside or after them come out of their block.
      {"braces", "switch x {\ncase 1:\n\ta()\ncase 2:\n\tb()\ncase 3:\n\tc()\n}\n"},
      {"returns", "switch x {\ncase 1:\n\treturn 10\ncase 2:\n\ta()\n\treturn 20\n}\n"},
      // The last clause keeps its break.
      {"last_break", "switch x {\ncase 1:\n\ta()\n\tbreak\n}\n"},
      // Go's default runs only when no case matches, wherever it stands,
      // and fallthrough passes into and out of it.
      {"default_middle",
       "switch x {\ncase 1:\n\tr += 1\n\tfallthrough\ndefault:\n\tr += 10\n\tfallthrough\ncase 2:\n\tr += 100\n"
       "case 3:\n\tr += 1000\n}\n"},
      {"default_stacked", "switch x {\ndefault:\n\tfallthrough\ncase 3:\n\ta()\n}\n"},
      {"single", "switch x {\ncase 1:\n\ta()\n}\n"},
      {"nested",
       "switch x {\ncase 1:\n\tswitch y {\n\tcase 1:\n\t\ta()\n\tcase 2:\n\t\tb()\n\t}\ncase 2:\n\tc()\n}\n"},
  });
}

// No fallthrough follows a jump out of the clause: go vet reports it.
TEST_F(SwitchesFixture, NoFallthroughAfterContinueOrGoto) {
  expectSwitches({
      {"in_loop",
       "switch i {\ncase 1:\n\tcontinue\ncase 2:\ncase 4:\n\ts += 1000\n\tfallthrough\ndefault:\n\ts += i\n}\n"},
      {"jumps", "switch x {\ncase 1:\n\tgoto out\ncase 2:\n\ta()\n}\n"},
  });
}

TEST_F(SwitchesFixture, Tags) {
  expectSwitches({
      // A comparison is a Go bool, which C switches on as an int.
      {"comparison", "switch noarch.BoolToInt(x > 0) {\ncase 1:\n\treturn 1\ndefault:\n\treturn 0\n}\n"},
      // The char promoted to int, and the case the rune of the char's byte.
      {"char_tag", "switch int32(ch) {\ncase '\\xe9':\n\treturn 1\ncase 'a':\n\treturn 2\n}\n"},
  });
}

// Control enters a switch at a label: a declaration before the first one
// stands before the switch, in a block with it; anything else never runs.
TEST_F(SwitchesFixture, StatementsBeforeTheFirstLabel) {
  Fixture fresh("switches", "switches.c");
  fresh.p.DoNotAddComments = true;
  EXPECT_EQ(FunctionText(fresh, "before_label"),
            "func before_label(x int32) int32 {\n"
            "\t{\n"
            "\t\tvar t int32\n"
            "\t\t_ = t\n"
            "\t\tswitch x {\n"
            "\t\tcase 1:\n"
            "\t\t\t// Warning (*ast.CallExpr): the statement before the first case label never runs and is left "
            "out\n"
            "\t\t\tt = 1\n"
            "\t\t\treturn t\n"
            "\t\tcase 2:\n"
            "\t\t\tb()\n"
            "\t\t}\n"
            "\t}\n"
            "\treturn 0\n"
            "}\n");
}

// A case range makes the switch test a temporary.
TEST_F(SwitchesFixture, CaseRanges) {
  expectSwitches({
      {"kind",
       "switch zolvTag := c; {\ncase zolvTag >= '0' && zolvTag <= '9':\n\treturn 1\n"
       "case zolvTag >= 'a' && zolvTag <= 'z':\n\tfallthrough\ncase zolvTag >= 'A' && zolvTag <= 'Z':\n\treturn 2\n"
       "case zolvTag == ' ':\n\treturn 3\ndefault:\n\treturn 0\n}\n"},
      {"range_fallthrough",
       "switch zolvTag := f(x); {\ncase zolvTag >= 1 && zolvTag <= 3:\n\tr += 1\n\tfallthrough\ncase zolvTag == 4:\n"
       "\tr += 10\ndefault:\n\tr += 100\n}\n"},
  });
  // A function that ends in a switch whose every clause returns needs no
  // return after it.
  const std::string kind = FunctionText(f, "kind");
  EXPECT_TRUE(kind.ends_with("\tdefault:\n\t\treturn 0\n\t}\n}\n")) << kind;
}

// A label inside a loop stays there: the statement dispatcher meets it as
// a node it cannot translate.
TEST_F(SwitchesFixture, LabelInsideALoopStaysThere) {
  const size_t messages = f.p.Messages().size();
  EXPECT_EQ(switchText("label_in_loop"),
            "switch x {\ncase 1:\n\tfor x != 0 {\n"
            "\t\t// Warning (*ast.CaseStmt): cannot transpile to expr in transpileToExpr : *ast.CaseStmt\n"
            "\t\tnil\n\t\tx = 0\n\t}\n}\n");
  EXPECT_EQ(MessagesFrom(f.p, messages).size(), 1u);
}

TEST_F(SwitchesFixture, FailuresLeaveTheWholeSwitchOut) {
  // A case value that fails, and with it the declaration before the first
  // label.
  {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::IntegerLiteral] = [](ast::Node&, program::Program&, bool) {
      return ExprResult::Failed(base::Error("no literal"));
    };
    EXPECT_EQ(switchText("before_label"),
              "cannot transpileSwitchStmt : err = cannot transpileCaseStmt: cannot transpileToExpr. err = cannot "
              "transpileToExpr. err = no literal");
  }
  // An internal failure inside is caught, with the translators it passed.
  {
    TestTables tables(f.p);
    tables.expressions[ast::Kind::CallExpr] = [](ast::Node&, program::Program&, bool) -> ExprResult {
      throw base::Panic(base::Error("broken call"));
    };
    auto at = [&](int line) { return f.Location(line).substr(1, f.Location(line).size() - 2); };
    EXPECT_EQ(switchText("basic"),
              "cannot transpileSwitchStmt : err = transpileSwitchStmt: error - panic: translator stack:\n"
              "\ttranspileToExpr (*ast.CallExpr) " + at(11) + "\n"
              "\ttranspileToStmt (*ast.CallExpr) " + at(11) + "\n"
              "\ttranspileCaseStmt (*ast.CaseStmt) " + at(10) + "\n"
              "\ttranspileSwitchStmt (*ast.SwitchStmt) " + at(9));
  }
  // A switch without its tag and body.
  ast::SwitchStmt bare;
  bare.Pos = NodesOf<ast::SwitchStmt>(f.Find<ast::FunctionDecl>("basic")).at(0)->Pos;
  StmtResult r = transpileSwitchStmt(bare, f.p);
  EXPECT_EQ(r.err.Text(), "cannot transpileSwitchStmt : err = transpileSwitchStmt: error - panic: translator stack:\n"
                          "\ttranspileSwitchStmt (*ast.SwitchStmt) " +
                              f.Location(9).substr(1, f.Location(9).size() - 2));
}

}  // namespace
}  // namespace zolv::transpiler
