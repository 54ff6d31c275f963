#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/calls.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/statements.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/version/settings.h"
#include "base/panic.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::HasImport;
using testing::MessagesFrom;
using testing::ShortWarnings;
using testing::TestTables;

// Registers the fixture's own functions as their declarations do, without
// translating any body.
void registerUserFunctions(Fixture& f) {
  for (ast::Node* child : f.unit->ChildNodes) {
    auto* decl = ast::As<ast::FunctionDecl>(child);
    if (decl == nullptr || !f.p.PreprocessorFile.IsUserSource(decl->Pos.File)) continue;
    util::ParsedFunction parsed = util::ParseFunction(decl->Type);
    program::DefinitionFunction d;
    d.Name = util::ConvertFunctionNameFromCtoGo(decl->Name);
    d.ReturnType = parsed.r.empty() ? "" : parsed.r[0];
    d.ArgumentTypes = parsed.f;
    d.IncludeFile = decl->Pos.File;
    f.p.AddFunctionDefinition(d);
  }
}

// --- Callee names -----------------------------------------------------------------

class CalleeNames : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(f.error, ""); }

  // The callee of the call that is statement `index` of callees().
  ast::Node* callee(size_t index) {
    const std::vector<ast::Node*> statements = f.BodyStatements("callees");
    auto* call = ast::As<ast::CallExpr>(base::At(statements, index));
    EXPECT_NE(call, nullptr) << index;
    return call == nullptr ? nullptr : call->ChildNodes.front();
  }

  Fixture f{"calls", "callees.c"};
};

TEST_F(CalleeNames, ByShape) {
  struct Case {
    size_t statement;
    std::string name;
    std::string error;
  };
  const Case cases[] = {
      {0, "twice", ""},  // twice(x)
      {1, "twice", ""},  // (twice)(x)
      {2, "fp", ""},     // (*fp)(x)
      // _Generic(x, int: twice)(x): the first child's name, as it stands.
      {3, "x", ""},
      {4, "fp", ""},  // ((int (*)(int))fp)(x)
      {5, "", "no name for NullToPointer"},  // ((int (*)(int))0)(x)
  };
  for (const Case& c : cases) {
    auto [name, err] = getName(f.p, callee(c.statement));
    EXPECT_EQ(name, c.name) << c.statement;
    EXPECT_EQ(err ? err.Text() : "", c.error) << c.statement;
  }
  EXPECT_EQ(f.p.Messages(), std::vector<std::string>{});
}

TEST_F(CalleeNames, TranslatedCalleesArePrinted) {
  // table[0](x), s.fn(x), ps->fn(x): through the expression dispatcher,
  // whose translation is printed; its statements are dropped.
  TestTables tables(f.p);
  goast::Arena& arena = f.p.Arena();
  tables.expressions[ast::Kind::ArraySubscriptExpr] = [&arena](ast::Node&, program::Program&, bool) {
    return ExprResult::Of(util::NewIndexExpr(arena, util::RawIdent(arena, "table"), util::NewIntLit(arena, 0)));
  };
  tables.expressions[ast::Kind::MemberExpr] = [&arena](ast::Node& n, program::Program&, bool) {
    auto& member = ast::Cast<ast::MemberExpr>(n);
    goast::Expr* record = util::RawIdent(arena, member.IsPointer ? "ps" : "s");
    if (member.IsPointer) record = util::NewIndexZero(arena, record);
    return ExprResult::Of(util::NewSelectorExpr(arena, record, member.Name))
        .WithStmts({util::NewExprStmt(arena, util::RawIdent(arena, "dropped"))}, {});
  };
  EXPECT_EQ(getName(f.p, callee(6)).value, "table[0]");
  EXPECT_EQ(getName(f.p, callee(7)).value, "s.fn");
  EXPECT_EQ(getName(f.p, callee(8)).value, "ps[0].fn");

  // Without its row a member is nil, with the dispatcher's warning; a
  // subscript is translated by its own translator.
  TestTables builtIn(f.p);
  builtIn.expressions.erase(ast::Kind::MemberExpr);
  builtIn.expressions.erase(ast::Kind::ArraySubscriptExpr);
  const size_t from = f.p.Messages().size();
  EXPECT_EQ(getName(f.p, callee(7)).value, "nil");
  const std::vector<std::string> warnings = MessagesFrom(f.p, from);
  EXPECT_EQ(ShortWarnings(base::At(warnings, 0)),
            "// Warning (*ast.MemberExpr): cannot transpile to expr in transpileToExpr : *ast.MemberExpr");
  EXPECT_EQ(getName(f.p, callee(6)).value, "table[0]");
}

TEST_F(CalleeNames, ACallAsCalleeIsMade) {
  Fixture calls("calls", "calls.c");
  ASSERT_EQ(calls.error, "");
  registerUserFunctions(calls);
  // return lookup(1)(21);
  auto* ret = ast::As<ast::ReturnStmt>(calls.BodyStatements("pointer_calls").back());
  ASSERT_NE(ret, nullptr);
  auto& outer = ast::Cast<ast::CallExpr>(*ret->ChildNodes.front());
  EXPECT_EQ(getName(calls.p, outer.ChildNodes.front()).value, "lookup(1)");
  EXPECT_TRUE(calls.p.GetFunctionDefinition("lookup")->IsCalled);
}

TEST_F(CalleeNames, NoName) {
  ast::ImplicitCastExpr bare;
  EXPECT_EQ(getName(f.p, &bare).value, "ZOLV_UNDEFINE_NAME");
  ast::CStyleCastExpr bareCast;
  bareCast.Kind = "NullToPointer";
  EXPECT_EQ(getName(f.p, &bareCast).value, "ZOLV_UNDEFINE_NAME");

  auto [none, noneErr] = getName(f.p, nullptr);
  EXPECT_EQ(noneErr.Text(), "cannot getName for: <nil>");
  ast::IntegerLiteral literal;
  literal.Value = "0";
  auto [other, otherErr] = getName(f.p, &literal);
  EXPECT_TRUE(otherErr.Text().starts_with("cannot getName for: &ast.IntegerLiteral{")) << otherErr.Text();
  // An empty entry inside a cast is no name either.
  bare.ChildNodes = {nullptr};
  EXPECT_EQ(getName(f.p, &bare).err.Text(), "cannot getName for: <nil>");
}

// --- Calls ---------------------------------------------------------------------------

class Calls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(f.error, "");
    registerUserFunctions(f);
  }

  // The call that is statement `index` of `function`, or the value of that
  // statement when it is a return.
  ast::CallExpr& call(std::string_view function, size_t index) {
    const std::vector<ast::Node*> statements = f.BodyStatements(function);
    ast::Node* node = base::At(statements, index);
    if (auto* ret = ast::As<ast::ReturnStmt>(node)) node = ret->ChildNodes.front();
    return ast::Cast<ast::CallExpr>(*node);
  }

  // The Go text of a call's translation: its statements, the expression
  // ("" for the empty call), the C type.
  std::string text(const ExprResult& r) {
    std::string out;
    for (goast::Stmt* stmt : r.preStmts) out += GoText(stmt) + "; ";
    out += r.expr == goast::EmptyCall() ? "" : GoText(r.expr);
    for (goast::Stmt* stmt : r.postStmts) out += "; " + GoText(stmt);
    return out + " [" + r.exprType + "]";
  }

  Fixture f{"calls", "calls.c"};
};

TEST_F(Calls, ByShape) {
  const std::string noarch = "\"" + std::string(version::kModulePath) + "/noarch\"";
  struct Case {
    std::string function;
    size_t statement;
    std::string go;      // text(): statements; expression [C type]
    std::string import;  // an import the call records; "" for none
    std::string called;  // the function it marks as called; "" for none
  };
  const Case cases[] = {
      // The program's own functions: arguments converted to the declared
      // types, an int to a double, a union by value copied, by pointer not.
      {"user_calls", 0, "half(float64(n)) [double]", "", "half"},
      {"user_calls", 1, "add(twice(n), 1) [int]", "", "add"},
      {"user_calls", 2, "take_union(u.copy()) [int]", "", "take_union"},
      {"user_calls", 3, "take_union_pointer(up) [int]", "", "take_union_pointer"},
      {"user_calls", 4, "__(n) [int]", "", "__"},
      // printf on the general path: the format rewritten for Go (one NUL);
      // the variadic arguments have the Go types of their C types (7u is
      // uint32(7), an untyped 1 serves for an int); more than declared
      // pass too.
      {"library_calls", 0, "noarch.Printf([]byte(\"%d|%5d|%f|%%u\\n\\x00\"), uint32(7), uint32(8), x) [int]", noarch,
       "printf"},
      {"library_calls", 1, "noarch.Printf([]byte(\"%d %d %d\\n\\x00\"), 1, 2, 3) [int]", noarch, "printf"},
      // puts takes no format: its data string stays.
      {"library_calls", 2, "noarch.Puts([]byte(\"50%u\\x00\")) [int]", noarch, "puts"},
      {"library_calls", 3, "noarch.Fprintf(noarch.Stdout, []byte(\"%d\\n\\x00\"), n) [int]", noarch, "fprintf"},
      {"library_calls", 4, "noarch.Fprintf(noarch.Stderr, []byte(\"%s\\n\\x00\"), buf) [int]", noarch, "fprintf"},
      {"library_calls", 5, "math.Sqrt(x) [double]", "\"math\"", "sqrt"},
      {"library_calls", 6, "math.Acos(x) [double]", "\"math\"", "acos"},
      {"library_calls", 7, "rand.Seed(int64(1)) [void]", "\"math/rand\"", "srand"},
      // fread's mapping: the buffer's address, or a temporary's for a value
      // Go cannot address.
      {"library_calls", 8, "noarch.Fread(&buf, 1, n, f) [int]", noarch, "fread"},
      {"library_calls", 9,
       "func() int32 {\n\tzolv_temp_name := next_block()\n\treturn noarch.Fread(&zolv_temp_name, 1, n, f)\n}() [int]",
       noarch, "next_block"},
      // free is its argument evaluated; setbuf and setvbuf leave nothing.
      {"library_calls", 10, "_ = mem;  [void]", "", "free"},
      {"library_calls", 11, " [void]", "", ""},
      {"library_calls", 12, " [int]", "", ""},
      // Through a function pointer: the name of the variable, the types of
      // its C type; a typedef'd pointer type offers its desugared text; a
      // call as the callee is made.
      {"pointer_calls", 0, "op(n, 1) [int]", "", ""},
      {"pointer_calls", 2, "compare(nil, nil) [int]", "", ""},
      {"pointer_calls", 3, "lookup(1)(21) [int]", "", "lookup"},
      // An assignment to a plain variable passes the variable.
      {"assignment_arguments", 0, "twice(func() int32 {\n\tn = 3\n\treturn n\n}()) [int]", "", "twice"},
      {"assignment_arguments", 1, "twice(func() int32 {\n\tn += 2\n\treturn n\n}()) [int]", "", "twice"},
      // The builtins of va_start and va_end are the va_list runtime's.
      {"sum", 1, "va_start(ap, n) [void]", "", ""},
      {"sum", 2, "va_end(ap) [void]", "", ""},
  };
  for (const Case& c : cases) {
    const size_t from = f.p.Messages().size();
    ExprResult r = transpileCallExpr(call(c.function, c.statement), f.p, true);
    EXPECT_FALSE(r.err) << c.function << " " << c.statement << ": " << r.err.Text();
    EXPECT_EQ(text(r), c.go) << c.function << " " << c.statement;
    if (!c.import.empty()) EXPECT_TRUE(HasImport(f.p, c.import)) << c.function << " " << c.statement;
    if (!c.called.empty()) EXPECT_TRUE(f.p.GetFunctionDefinition(c.called)->IsCalled) << c.called;
    EXPECT_EQ(MessagesFrom(f.p, from), std::vector<std::string>{}) << c.function << " " << c.statement;
  }
}

TEST_F(Calls, TranslatedTwiceTheSame) {
  // The declared types the first translation sets in the C tree, and the
  // rewritten format, change nothing the second time.
  for (size_t statement : {0, 8}) {
    ast::CallExpr& c = call("library_calls", statement);
    const std::string first = text(transpileCallExpr(c, f.p, true));
    EXPECT_EQ(text(transpileCallExpr(c, f.p, true)), first) << statement;
  }
}

TEST_F(Calls, OnlyLookedUpFunctionsAreCalled) {
  transpileCallExpr(call("library_calls", 5), f.p, true);  // sqrt(x)
  EXPECT_TRUE(f.p.GetFunctionDefinition("sqrt")->IsCalled);
  for (const char* name : {"acos", "pow", "printf", "fmax", "half"}) {
    EXPECT_FALSE(f.p.GetFunctionDefinition(name)->IsCalled) << name;
  }
  // A call of an unknown function through a variable marks nothing.
  transpileCallExpr(call("pointer_calls", 0), f.p, true);  // op(n, 1)
  EXPECT_FALSE(f.p.GetFunctionDefinition("op"));
}

// An assignment to a target other than a plain variable is made through the
// target's address, so the target is translated, and evaluated, once.
TEST_F(Calls, AssignmentArgumentsEvaluateTheirTargetOnce) {
  testing::LaterRows rows(f.p);
  int subscripts = 0;
  const ExprTranslator subscript = rows.expressions[ast::Kind::ArraySubscriptExpr];
  rows.expressions[ast::Kind::ArraySubscriptExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    ++subscripts;
    return subscript(node, p, stmt);
  };
  const std::string expected[] = {
      "twice(func() int32 {\n\ttempVar2 := &a[n]\n\t*tempVar2 = 3\n\treturn *tempVar2\n}()) [int]",
      "twice(func() int32 {\n\ttempVar2 := &a[n]\n\t*tempVar2 += 2\n\treturn *tempVar2\n}()) [int]",
  };
  for (size_t i = 0; i < 2; ++i) {
    subscripts = 0;
    ExprResult r = transpileCallExpr(call("assignment_arguments", 2 + i), f.p, true);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(text(r), expected[i]);
    EXPECT_EQ(subscripts, 1) << i;
  }
}

TEST_F(Calls, LibraryFormsWhenHeaderAndChildCountMatch) {
  struct Case {
    size_t statement;
    std::string form;  // the beginning of the form's text (library_calls_test has them whole)
  };
  const Case cases[] = {
      {0, "make([]byte, "},
      {1, "make([]int32, "},
      {2, "sort.SliceStable("},
      {3, "noarch.BSearch("},
  };
  for (const Case& c : cases) {
    ast::CallExpr& n = call("special_forms", c.statement);
    ExprResult r = transpileCallExpr(n, f.p, true);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_TRUE(text(r).starts_with(c.form)) << text(r);

    // One child more (or less): the general path.
    ast::CallExpr other = n;
    if (c.statement == 0) {
      other.ChildNodes.push_back(other.ChildNodes.back());
    } else {
      other.ChildNodes.pop_back();
    }
    EXPECT_FALSE(text(transpileCallExpr(other, f.p, true)).starts_with(c.form)) << c.statement;
  }
  // setbuf and setvbuf leave nothing, and their arguments are not
  // translated.
  {
    TestTables tables(f.p);
    int references = 0;
    tables.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node&, program::Program&, bool) {
      ++references;
      return ExprResult{};
    };
    for (size_t statement : {11, 12}) {
      ExprResult r = transpileCallExpr(call("library_calls", statement), f.p, true);
      EXPECT_FALSE(r.err) << r.err.Text();
      EXPECT_EQ(r.expr, goast::EmptyCall());
      EXPECT_TRUE(r.preStmts.empty() && r.postStmts.empty());
    }
    EXPECT_EQ(references, 0);
  }
  // printf of one literal in a statement is fmt.Printf; of a variable, the
  // format is not rewritten.
  EXPECT_EQ(text(transpileCallExpr(call("special_forms", 4), f.p, true)), "fmt.Printf(\"one literal\\n\") [int]");
  EXPECT_EQ(text(transpileCallExpr(call("special_forms", 5), f.p, true)), "noarch.Printf(s) [int]");
}

TEST_F(Calls, LibraryFormsNeedTheirHeader) {
  Fixture bare("calls", "nolib.c");
  ASSERT_EQ(bare.error, "");
  registerUserFunctions(bare);
  const std::vector<ast::Node*> statements = bare.BodyStatements("without_headers");
  const std::string expected[] = {"malloc(uint32(n))", "qsort(a, uint32(n), 4, compare)",
                                  "printf([]byte(\"one literal\\n\\x00\"))"};
  for (size_t i = 0; i < 3; ++i) {
    ExprResult r = transpileCallExpr(ast::Cast<ast::CallExpr>(*statements[i]), bare.p, true);
    EXPECT_FALSE(r.err) << r.err.Text();
    EXPECT_EQ(GoText(r.expr), expected[i]);
  }
}

TEST_F(Calls, Failures) {
  // An argument that fails: its warning at the argument, no expression,
  // "unknown2", the error wrapped twice.
  TestTables tables(f.p);
  const ExprTranslator reference = tables.expressions[ast::Kind::DeclRefExpr];
  tables.expressions[ast::Kind::DeclRefExpr] = [&](ast::Node& node, program::Program& p, bool stmt) {
    if (ast::Cast<ast::DeclRefExpr>(node).Name == "up") return ExprResult::Failed(base::Error("no up"));
    return reference(node, p, stmt);
  };
  size_t from = f.p.Messages().size();
  ExprResult r = transpileCallExpr(call("user_calls", 3), f.p, true);  // take_union_pointer(up)
  EXPECT_EQ(r.err.Text(),
            "error in transpileCallExpr : name of call function is take_union_pointer. argument position is 0. "
            "cannot create atomicOperation |*ast.ImplicitCastExpr|. err = cannot transpileToExpr. err = no up");
  EXPECT_EQ(r.expr, goast::EmptyCall());
  EXPECT_EQ(r.exprType, "unknown2");
  std::vector<std::string> warnings = MessagesFrom(f.p, from);
  ASSERT_FALSE(warnings.empty());
  EXPECT_TRUE(ShortWarnings(warnings.back())
                  .starts_with("// Warning (*ast.ImplicitCastExpr): argument position is 0. cannot create"))
      << warnings.back();

  // What the table's rows never meet: free without an argument leaves
  // nothing; fread without the arguments its mapping names fails.
  ast::CallExpr bareFree = call("library_calls", 10);
  bareFree.ChildNodes.resize(1);
  r = transpileCallExpr(bareFree, f.p, true);
  EXPECT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(text(r), " [void]");
  ast::CallExpr shortRead = call("library_calls", 8);
  shortRead.ChildNodes.resize(3);
  r = transpileCallExpr(shortRead, f.p, true);
  EXPECT_EQ(r.err.Text(),
            "error in transpileCallExpr : name of call function is fread. argument 3 is missing in function fread");
  EXPECT_EQ(r.expr, goast::EmptyCall());

  // A callee without a name: ZOLV_UNDEFINE_NAME is called, with the
  // warning; a callee whose C type is no function type: the arguments
  // pass as they are, with the warning.
  ast::CStyleCastExpr null;
  null.Kind = "NullToPointer";
  null.Type = "int (*)(int)";
  ast::IntegerLiteral zero;
  zero.Type = "int";
  zero.Value = "0";
  null.ChildNodes = {&zero};
  ast::DeclRefExpr mystery;
  mystery.Name = "mystery";
  mystery.Type = "int";
  for (ast::Node* callee : std::vector<ast::Node*>{&null, &mystery}) {
    ast::CallExpr made;
    made.Type = "int";
    made.ChildNodes = {callee, &zero};
    from = f.p.Messages().size();
    r = transpileCallExpr(made, f.p, false);
    EXPECT_FALSE(r.err) << r.err.Text();
    warnings = MessagesFrom(f.p, from);
    ASSERT_EQ(warnings.size(), 1u);
    if (callee == &null) {
      EXPECT_EQ(GoText(r.expr), "ZOLV_UNDEFINE_NAME(0)");
      EXPECT_EQ(ShortWarnings(warnings[0]), "// Warning (*ast.CallExpr): no name for NullToPointer");
    } else {
      EXPECT_EQ(GoText(r.expr), "mystery(0)");
      EXPECT_EQ(ShortWarnings(warnings[0]),
                "// Warning (*ast.CallExpr): cannot find the C function type of `mystery`: its arguments are passed "
                "as they are");
    }
  }
}

}  // namespace
}  // namespace zolv::transpiler
