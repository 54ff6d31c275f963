// The library calls with a form of their own, on the clang 14 dump of
// testdata/libcalls/libcalls.c.
#include "zolv/transpiler/library_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/panic.h"
#include "zolv/program/library_tables.h"
#include "zolv/transpiler/calls.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::HasImport;
using testing::NodesOf;
using testing::TestTables;
using testing::TextOf;

// Every node of a subtree, in order: the same list before and after a
// translation tells that the translation left the tree as it was.
std::vector<ast::Node*> subtree(ast::Node* root) {
  std::vector<ast::Node*> nodes;
  std::vector<ast::Node*> pending{root};
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    nodes.push_back(node);
    if (node == nullptr) continue;
    pending.insert(pending.end(), node->Children().rbegin(), node->Children().rend());
  }
  return nodes;
}

class LibraryCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    // The program's records and functions, as the translation has them
    // when it reaches the bodies.
    for (ast::Node* child : f.unit->ChildNodes) {
      auto* function = ast::As<ast::FunctionDecl>(child);
      if (ast::As<ast::RecordDecl>(child) != nullptr ||
          (function != nullptr && f.p.PreprocessorFile.IsUserSource(function->Pos.File))) {
        transpileToNode(child, f.p);
      }
    }
    f.DropComments();
    from = f.p.Messages().size();
  }

  // The calls of `callee` in the function `function`, in order.
  std::vector<ast::CallExpr*> calls(std::string_view function, std::string_view callee) {
    std::vector<ast::CallExpr*> found;
    for (ast::CallExpr* call : NodesOf<ast::CallExpr>(f.Find<ast::FunctionDecl>(function))) {
      auto names = NodesOf<ast::DeclRefExpr>(call->ChildNodes.front());
      if (!names.empty() && names.front()->Name == callee) found.push_back(call);
    }
    return found;
  }

  Fixture f{"libcalls", "libcalls.c"};
  size_t from = 0;
};

// Each allocation gives its form, the same text when translated twice, and
// leaves the C tree as it was (every sizeof back in its place).
TEST_F(LibraryCalls, Allocations) {
  struct Case {
    std::string go, type;
  };
  const Case mallocs[] = {
      {"make([]int32, uint32(n)*uint32(1))", "int*"},  // n * sizeof(int)
      {"make([]float64, 1)", "double*"},               // a lone sizeof: one element
      {"make([]int32, uint32(n)*uint32(1))", "int*"},  // n * sizeof *p: the operand's type
      {"make([]byte, uint32(n))", "char*"},            // no sizeof: bytes
      {"make([]byte, 4+8)", "char*"},                  // two of them: bytes
      {"make([]int32, uint32(n)*uint32(1))", "int*"},  // inside if ((p = malloc(...)) == NULL)
  };
  const Case callocs[] = {
      {"make([]float64, uint32(n))", "double*"},
      // calloc(n, m) is malloc(n * m).
      {"make([]byte, uint32(n)*uint32(m))", "char*"},
  };
  auto check = [this](ast::CallExpr* call, const Case& c) {
    const std::vector<ast::Node*> before = subtree(call);
    for (int round = 0; round < 2; ++round) {
      ExprResult r = transpileCallExpr(*call, f.p, false);
      EXPECT_FALSE(r.err) << c.go << ": " << r.err.Text();
      EXPECT_EQ(TextOf(r), c.go);
      EXPECT_EQ(r.exprType, c.type) << c.go;
      EXPECT_EQ(subtree(call), before) << c.go;
    }
  };
  std::vector<ast::CallExpr*> found = calls("allocations", "malloc");
  ASSERT_EQ(found.size(), std::size(mallocs));
  for (size_t i = 0; i < found.size(); ++i) check(found[i], mallocs[i]);
  found = calls("allocations", "calloc");
  ASSERT_EQ(found.size(), std::size(callocs));
  for (size_t i = 0; i < found.size(); ++i) check(found[i], callocs[i]);
  EXPECT_EQ(f.p.Messages().size(), from);
}

// The allocation inside a condition: the operand translator translates the
// call more than once, and every translation counts elements of int.
TEST_F(LibraryCalls, AllocationTranslatedTwiceKeepsItsElementType) {
  auto* function = f.Find<ast::FunctionDecl>("allocations");
  std::vector<ast::BinaryOperator*> comparisons;
  for (ast::BinaryOperator* b : NodesOf<ast::BinaryOperator>(function)) {
    if (b->Operator == "==") comparisons.push_back(b);
  }
  ASSERT_EQ(comparisons.size(), 1u);
  const std::vector<ast::Node*> before = subtree(comparisons.front());
  ExprResult first = transpileToExpr(comparisons.front(), f.p, false);
  ExprResult second = transpileToExpr(comparisons.front(), f.p, false);
  EXPECT_FALSE(first.err) << first.err.Text();
  EXPECT_EQ(TextOf(first), TextOf(second));
  EXPECT_NE(TextOf(first).find("make([]int32, uint32(n)*uint32(1))"), std::string::npos) << TextOf(first);
  EXPECT_EQ(TextOf(first).find("[]byte"), std::string::npos) << TextOf(first);
  EXPECT_EQ(subtree(comparisons.front()), before);
}

// Every sizeof goes back to its slot, also when the translation fails by a
// panic; the found ones are counted and the last one kept.
TEST_F(LibraryCalls, SizeofReplacementRestoresOnEveryWayOut) {
  std::vector<ast::CallExpr*> found = calls("allocations", "malloc");
  ast::Node*& twoSizeofs = found[4]->ChildNodes[1];  // sizeof(int) + sizeof(double)
  ast::Node*& lone = found[1]->ChildNodes[1];        // sizeof(double) itself
  const std::vector<ast::Node*> before = subtree(twoSizeofs);
  ast::Node* loneSizeof = lone;
  {
    SizeofReplacement sizeofs(twoSizeofs, f.p);
    EXPECT_EQ(sizeofs.found(), 2u);
    EXPECT_EQ(sizeofs.last()->Type2, "double");
    std::vector<ast::IntegerLiteral*> ones = NodesOf<ast::IntegerLiteral>(twoSizeofs);
    ASSERT_EQ(ones.size(), 2u);
    EXPECT_EQ(ones[0], ones[1]);  // one shared literal
    EXPECT_EQ(ones[0]->Value, "1");
    EXPECT_EQ(ones[0]->Type, "int");
  }
  EXPECT_EQ(subtree(twoSizeofs), before);
  std::optional<base::PanicValue> failure = base::Recover([&] {
    SizeofReplacement sizeofs(lone, f.p);
    EXPECT_EQ(sizeofs.found(), 1u);
    EXPECT_NE(lone, loneSizeof);
    throw base::Panic(base::Error("inside"));
  });
  EXPECT_TRUE(failure.has_value());
  EXPECT_EQ(lone, loneSizeof);
}

TEST_F(LibraryCalls, SortAndSearch) {
  const std::vector<ast::Node*> statements = f.BodyStatements("sorting");
  const std::string view = "(*[1000000]int32)(unsafe.Pointer(&a[";
  const std::string entries = "(*[1000000]entry)(unsafe.Pointer(&e[";
  const std::string key = "zolvUnsafeConvert_int32(&key), ";
  const std::string expected[] = {
      "sort.SliceStable(a[:int32(uint32(n))], func(zolvA, zolvB int) bool {\n\treturn by_int(" + view + "zolvA]))[:], " +
          view + "zolvB]))[:]) <= 0\n})",
      "sort.SliceStable(e[:int32(uint32(n))], func(zolvA, zolvB int) bool {\n\treturn by_key(" + entries +
          "zolvA]))[:], " + entries + "zolvB]))[:]) <= 0\n})",
      // The comparator takes the key first, as in C.
      "noarch.BSearch(int(int32(uint32(n))), func(zolvA int) int {\n\treturn -int(by_int(" + key + view +
          "zolvA]))[:]))\n}, func(zolvIndex int) interface{} {\n\treturn " + view + "zolvIndex]))[:]\n})",
      "noarch.BSearch(int(int32(uint32(n))), func(zolvA int) int {\n\treturn -int(by_key(" + key + entries +
          "zolvA]))[:]))\n}, func(zolvIndex int) interface{} {\n\treturn " + entries + "zolvIndex]))[:]\n})",
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    auto& call = ast::Cast<ast::CallExpr>(*base::At(statements, i));
    ExprResult r = transpileCallExpr(call, f.p, true);
    EXPECT_FALSE(r.err) << i << ": " << r.err.Text();
    EXPECT_EQ(TextOf(r), expected[i]);
    EXPECT_EQ(r.exprType, i < 2 ? "void" : "void *");
  }
  EXPECT_EQ(f.p.Messages().size(), from);
  for (std::string_view import : {"\"sort\"", "\"unsafe\""}) EXPECT_TRUE(HasImport(f.p, import)) << import;
  EXPECT_TRUE(HasImport(f.p, "\"" + program::SupportPackagePath() + "\""));
}

TEST_F(LibraryCalls, SortAndSearchErrors) {
  const std::vector<ast::Node*> statements = f.BodyStatements("sorting");
  auto& qsort = ast::Cast<ast::CallExpr>(*statements[0]);
  auto& bsearch = ast::Cast<ast::CallExpr>(*statements[2]);
  auto error = [this](ast::CallExpr& call) { return transpileCallExpr(call, f.p, true).err.Text(); };
  const std::string qsortHead = "error in transpileCallExpr : name of call function is qsort. function: qsort. err = ";
  const std::string bsearchHead =
      "error in transpileCallExpr : name of call function is bsearch. function: bsearch. err = ";

  // The array's own type under its cast: none.
  ast::CallExpr bare = qsort;
  bare.ChildNodes[1] = bare.ChildNodes[1]->Children().front()->Children().front();  // a, without its casts
  EXPECT_EQ(error(bare), qsortHead + "cannot take type array node");

  // Operands that fail, each in the form's words.
  TestTables tables(f.p);
  const ExprTranslator reference = tables.expressions[ast::Kind::DeclRefExpr];
  std::string failing;
  tables.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    if (ast::Cast<ast::DeclRefExpr>(node).Name == failing) return ExprResult::Failed(base::Error("no " + failing));
    return reference(node, p, stmt);
  };
  tables.expressions[ast::Kind::UnaryOperator] = [&](ast::Node& node, program::Program&, bool) {
    if (failing.empty()) return ExprResult::Failed(base::Error("no key"));
    auto& n = ast::Cast<ast::UnaryOperator>(node);
    return ExprResult::Of(util::RawIdent(f.p.Arena(), "&key"), n.Type);
  };
  struct Case {
    ast::CallExpr* call;
    std::string failing;
    std::string error;
  };
  const Case cases[] = {
      {&qsort, "a", qsortHead + "cannot transpile array node: "},
      {&qsort, "n", qsortHead + "cannot transpile size node: "},
      {&qsort, "by_int", qsortHead + "cannot transpile function node: "},
      {&bsearch, "", bsearchHead + "cannot transpile key node: "},
      {&bsearch, "a", bsearchHead + "cannot transpile array node: "},
  };
  for (const Case& c : cases) {
    failing = c.failing;
    ExprResult r = transpileCallExpr(*c.call, f.p, true);
    EXPECT_TRUE(r.err.Text().starts_with(c.error)) << r.err.Text();
    EXPECT_EQ(r.expr, goast::EmptyCall());
  }
}

// printf of one literal is fmt.Printf in a statement, quoted as Go quotes
// and not rewritten; as a value, or with more arguments, it is the general
// call, whose result is the C int.
TEST_F(LibraryCalls, PrintfOfOneLiteral) {
  const std::vector<ast::Node*> statements = f.BodyStatements("printing");
  auto& statement = ast::Cast<ast::CallExpr>(*statements[0]);
  ExprResult r = transpileCallExpr(statement, f.p, true);
  EXPECT_EQ(TextOf(r), "fmt.Printf(\"a \\\"q\\\" \\\\ b\\n\")");
  EXPECT_EQ(r.exprType, "int");
  EXPECT_TRUE(HasImport(f.p, "\"fmt\""));
  // The same call as a value.
  EXPECT_EQ(TextOf(transpileCallExpr(statement, f.p, false)), "noarch.Printf([]byte(\"a \\\"q\\\" \\\\ b\\n\\x00\"))");
  std::vector<ast::CallExpr*> value = NodesOf<ast::CallExpr>(statements[1]);  // int n = printf("hi\n");
  ASSERT_EQ(value.size(), 1u);
  EXPECT_EQ(TextOf(transpileCallExpr(*value[0], f.p, false)), "noarch.Printf([]byte(\"hi\\n\\x00\"))");
  EXPECT_EQ(TextOf(transpileCallExpr(ast::Cast<ast::CallExpr>(*statements[2]), f.p, true)),
            "noarch.Printf([]byte(\"%d\\n\\x00\"), x)");
}

// setbuf and setvbuf change nothing: as statements nothing is left, and
// their arguments are not translated; setvbuf tested as a value is 0, its
// success.
TEST_F(LibraryCalls, BufferSettings) {
  TestTables tables(f.p);
  int references = 0;
  tables.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node&, program::Program&, bool) {
    ++references;
    return ExprResult{};
  };
  const std::vector<ast::Node*> statements = f.BodyStatements("buffers");
  for (size_t statement : {0, 1}) {
    ExprResult r = transpileCallExpr(ast::Cast<ast::CallExpr>(*statements[statement]), f.p, true);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(r.expr, goast::EmptyCall());
    EXPECT_TRUE(r.preStmts.empty() && r.postStmts.empty());
  }
  std::vector<ast::CallExpr*> tested = NodesOf<ast::CallExpr>(statements[2]);  // if (setvbuf(...) != 0)
  ASSERT_EQ(tested.size(), 1u);
  ExprResult r = transpileCallExpr(*tested[0], f.p, false);
  EXPECT_EQ(TextOf(r), "0");
  EXPECT_EQ(r.exprType, "int");
  EXPECT_EQ(references, 0);
}

}  // namespace
}  // namespace zolv::transpiler
