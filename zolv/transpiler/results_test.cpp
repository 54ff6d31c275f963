// The list helpers and the frame trail.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/ast/ast.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/results.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;

// Runs f and gives the text of the panic it raised, or an empty string when f returned normally,
// so a test can state "no panic" as "".
std::string panicText(const std::function<void()>& f) {
  auto failure = base::Recover(f);
  return failure ? base::PanicText(*failure) : "";
}

// The named results hold exactly what their names say, nothing else.
TEST(Results, NamedConstructors) {
  goast::Arena arena;
  goast::Expr* x = arena.New<goast::Ident>();
  // Nodes are compared by address below, so a and b must be two separate nodes although both are
  // empty statements.
  goast::Stmt* a = arena.New<goast::EmptyStmt>();
  goast::Stmt* b = arena.New<goast::EmptyStmt>();

  ExprResult of = ExprResult::Of(x, "int");
  EXPECT_EQ(of.expr, x);
  EXPECT_EQ(of.exprType, "int");
  EXPECT_TRUE(of.preStmts.empty() && of.postStmts.empty() && !of.err);
  ExprResult failed = ExprResult::Failed(base::Error("boom"), "unknown50");
  EXPECT_EQ(failed.expr, nullptr);
  EXPECT_EQ(failed.exprType, "unknown50");
  EXPECT_EQ(failed.err.Text(), "boom");
  EXPECT_EQ(ExprResult::Failed(base::Error("boom")).exprType, "");
  // WithStmts can only be called on an rvalue, so it is chained onto the temporary that Of
  // returns; a named result would need std::move.
  ExprResult around = ExprResult::Of(x, "int").WithStmts({a}, {b});
  EXPECT_EQ(around.preStmts, Stmts{a});
  EXPECT_EQ(around.postStmts, Stmts{b});
  EXPECT_EQ(around.expr, x);

  StmtResult stmt = StmtResult::Of(a).WithStmts({b}, {});
  EXPECT_EQ(stmt.stmt, a);
  EXPECT_EQ(stmt.preStmts, Stmts{b});
  EXPECT_FALSE(stmt.err);
  EXPECT_EQ(StmtResult::Failed(base::Error("no")).stmt, nullptr);
  EXPECT_EQ(StmtResult::Failed(base::Error("no")).err.Text(), "no");

  auto* block = arena.New<goast::BlockStmt>();
  EXPECT_EQ(BlockResult::Of(block).block, block);
  EXPECT_EQ(BlockResult::Failed(base::Error("no")).block, nullptr);
}

TEST(StatementLists, CombineTable) {
  goast::Arena arena;
  goast::Stmt* a = arena.New<goast::EmptyStmt>();
  goast::Stmt* b = arena.New<goast::EmptyStmt>();
  goast::Stmt* c = arena.New<goast::EmptyStmt>();
  struct Case {
    std::string name;
    Stmts pre;
    goast::Stmt* stmt;
    Stmts post;
    Stmts combined;     // combineStmts(pre, stmt, post)
    Stmts mergedPre;    // combinePreAndPostStmts({c}, {c}, pre, post)
    Stmts mergedPost;
    std::string panic;  // both raise it
  };
  // c plays two parts: it is the statement of some rows and, in each merge, the one entry of both
  // starting lists. In "all three", combineStmts gives {a, b} + c + {b} = {a, b, c, b}, while the
  // merge gives {c} + {a, b} and {c} + {b}.
  const Case cases[] = {
      {"all empty", {}, nullptr, {}, {}, {c}, {c}, ""},
      {"only the statement", {}, a, {}, {a}, {c}, {c}, ""},
      {"empty statement between lists", {a}, nullptr, {b}, {a, b}, {c, a}, {c, b}, ""},
      {"all three", {a, b}, c, {b}, {a, b, c, b}, {c, a, b}, {c, b}, ""},
      {"null before", {a, nullptr}, c, {}, {}, {}, {}, "Found nil stmt"},
      {"null after", {}, c, {nullptr}, {}, {}, {}, "Found nil stmt"},
  };
  for (const Case& k : cases) {
    if (!k.panic.empty()) {
      EXPECT_EQ(panicText([&] { combineStmts(k.pre, k.stmt, k.post); }), k.panic) << k.name;
      EXPECT_EQ(panicText([&] { combinePreAndPostStmts({c}, {c}, k.pre, k.post); }), k.panic) << k.name;
      // A row that panics has no lists to compare; its expected lists are left empty and mean
      // nothing.
      continue;
    }
    EXPECT_EQ(combineStmts(k.pre, k.stmt, k.post), k.combined) << k.name;
    auto [pre, post] = combinePreAndPostStmts({c}, {c}, k.pre, k.post);
    EXPECT_EQ(pre, k.mergedPre) << k.name;
    EXPECT_EQ(post, k.mergedPost) << k.name;
  }
  // The lists merged into are not checked.
  auto [pre, post] = combinePreAndPostStmts({nullptr}, {}, {a}, {});
  EXPECT_EQ(pre, (Stmts{nullptr, a}));
}

TEST(StatementLists, NilChecks) {
  goast::Arena arena;
  EXPECT_TRUE(isNil(nullptr));
  // EmptyCall is a real node, not a null pointer, so a plain null comparison would miss it.
  EXPECT_TRUE(isNil(goast::EmptyCall()));
  EXPECT_FALSE(isNil(arena.New<goast::EmptyStmt>()));

  const Stmts ok = {arena.New<goast::EmptyStmt>()};
  // Comparing addresses proves that the argument itself comes back and not a copy; a result taken
  // from a temporary list must therefore not be kept.
  EXPECT_EQ(&nilFilterStmts(ok), &ok);
  // The valid first entry shows that the check walks on past good entries.
  EXPECT_EQ(panicText([&] { nilFilterStmts({ok[0], nullptr}); }), "Found nil stmt");
  EXPECT_EQ(panicText([&] { nilFilterDecl({arena.New<goast::FuncDecl>()}); }), "");
  EXPECT_EQ(panicText([&] { nilFilterDecl({arena.New<goast::FuncDecl>(), nullptr}); }), "Found nil decl");
}

// A frame adds its line to the trail when an exception destroys it, so the innermost frame,
// destroyed first, is listed first.
TEST(FrameTrail, InnermostFirstAndOnlyWhileUnwinding) {
  ast::FunctionDecl function;
  function.Pos.File = "/p/decls.c";
  function.Pos.Line = 7;
  ast::CompoundStmt body;
  body.Pos.File = "/p/decls.c";
  body.Pos.Line = 8;
  // The trail outlives the frames that fill it, so entries left by earlier failures would spoil
  // the check for emptiness below.
  ClearTrail();

  {
    Frame quiet("transpileFunctionDecl", &function);
  }
  EXPECT_TRUE(TakeTrail().empty());

  auto failure = base::Recover([&] {
    Frame outer("transpileFunctionDecl", &function);
    {
      // This frame closes by a normal return, so no transpileToStmt line may appear in the
      // expected text.
      Frame done("transpileToStmt", &body);  // returned before the failure
    }
    Frame inner("transpileCompoundStmt", &body);
    // A standard exception instead of base::Panic: the trail depends on the unwinding, not on the
    // type thrown.
    throw std::out_of_range("vector");
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(StackText("transpileToNode", &function),
            "translator stack:\n"
            "\ttranspileCompoundStmt (*ast.CompoundStmt) /p/decls.c:8\n"
            "\ttranspileFunctionDecl (*ast.FunctionDecl) /p/decls.c:7\n"
            "\ttranspileToNode (*ast.FunctionDecl) /p/decls.c:7");
  // StackText empties the trail, so the next failure starts with no lines from this one.
  EXPECT_TRUE(TakeTrail().empty());  // taken
  EXPECT_EQ(FrameLine("transpileToNode", nullptr), "\ttranspileToNode (<nil>)");
}

}  // namespace
}  // namespace zolv::transpiler
