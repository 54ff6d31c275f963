// Pointer arithmetic: the two forms of a pointer moved by an integer, the
// support function's text, and dereferences on clang 14's dump of
// testdata/arith/arith.c.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/entry_points.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/operators_test_support.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
namespace token = golang::token;
using testing::FirstIn;
using testing::Fixture;
using testing::GoText;
using testing::ParseGoExpr;
using testing::TestTables;
using testing::TextOf;

// A Program with a record declared at file level (rec) and one inside a
// function (local), and a typedef of int.
program::Program withRecords() {
  program::Program p = program::NewProgram();
  for (auto [name, global] : {std::pair{"rec", true}, std::pair{"local", false}}) {
    auto record = std::make_shared<program::Struct>();
    record->Name = name;
    record->IsGlobal = global;
    p.Structs[name] = record;
    p.Structs[std::string("struct ") + name] = record;
    p.DefineType(name);
  }
  p.TypedefType["myint"] = "int";
  return p;
}

// The function literal of the inline form, as gofmt prints it.
std::string inlineForm(const std::string& name, const std::string& offset, const std::string& element) {
  return "func() []" + element + " {\n"
         "\tslice, position := " + name + ", int32(" + offset + ")\n"
         "\tif position < 0 {\n"
         "\t\tposition = -position\n"
         "\t\tstart := unsafe.Add(unsafe.Pointer(&slice[0]), -int(position)*int(unsafe.Sizeof(slice[0])))\n"
         "\t\treturn unsafe.Slice((*" + element + ")(start), len(slice)+int(position))\n"
         "\t}\n"
         "\treturn slice[position:]\n"
         "}()";
}

TEST(PointerArithmetic, SupportFunctionOrInlineFormByElementType) {
  struct Case {
    const char* pointer;
    const char* pointerType;
    token::Token op;
    std::string go;
    std::string recorded;  // "" for the inline form
  };
  const Case cases[] = {
      {"p", "int *", token::ADD, "zolvPointerArithInt32Slice(p, int(n))", "[]int32"},
      {"d", "double *", token::SUB, "zolvPointerArithFloat64Slice(d, int(-n))", "[]float64"},
      {"s", "char *", token::ADD, "zolvPointerArithByteSlice(s, int(n))", "[]byte"},
      {"rows", "char **", token::SUB, "zolvPointerArithByteSliceSlice(rows, int(-n))", "[][]byte"},
      {"r", "struct rec *", token::ADD, "zolvPointerArithRecSlice(r, int(n))", "[]rec"},
      // A typedef'd element, a record declared in a function and a void
      // pointer (which moves over bytes) go inline.
      {"m", "myint *", token::SUB, inlineForm("m", "-n", "myint"), ""},
      {"l", "struct local *", token::ADD, inlineForm("l", "n", "local"), ""},
      {"v", "void *", token::ADD, inlineForm("(v).([]byte)", "n", "byte"), ""},
  };
  for (const Case& c : cases) {
    program::Program p = withRecords();
    goast::Arena& arena = p.Arena();
    ExprResult r = pointerArithmetic(p, util::RawIdent(arena, c.pointer), c.pointerType, util::RawIdent(arena, "n"),
                                     "int", c.op);
    ASSERT_FALSE(r.err) << c.pointer << ": " << r.err.Text();
    EXPECT_EQ(GoText(r.expr), c.go) << c.pointer;
    EXPECT_EQ(r.exprType, c.pointerType);
    EXPECT_TRUE(r.preStmts.empty() && r.postStmts.empty());
    const std::set<std::string> recorded =
        c.recorded.empty() ? std::set<std::string>{} : std::set<std::string>{c.recorded};
    EXPECT_EQ(p.UnsafeConvertPointerArith, recorded) << c.pointer;
    EXPECT_EQ(p.Imports(), std::vector<std::string>{"\"unsafe\""}) << c.pointer;
    EXPECT_TRUE(p.Messages().empty());

    // The integer first gives the same.
    program::Program q = withRecords();
    ExprResult swapped = pointerArithmetic(q, util::RawIdent(q.Arena(), "n"), "int",
                                           util::RawIdent(q.Arena(), c.pointer), c.pointerType, token::ADD);
    ASSERT_FALSE(swapped.err) << swapped.err.Text();
    if (c.op == token::ADD) EXPECT_EQ(GoText(swapped.expr), c.go);
  }

  // The type is the end of the typedef chain, and the chain decides.
  program::Program p = withRecords();
  p.TypedefType["ints"] = "int *";
  ExprResult r = pointerArithmetic(p, util::RawIdent(p.Arena(), "q"), "ints", util::NewIntLit(p.Arena(), 2), "int",
                                   token::ADD);
  EXPECT_EQ(GoText(r.expr), "zolvPointerArithInt32Slice(q, int(2))");
  EXPECT_EQ(r.exprType, "int *");
  // A bool step and an unsigned one are converted to int.
  r = pointerArithmetic(p, util::RawIdent(p.Arena(), "q"), "int *", util::RawIdent(p.Arena(), "u"), "unsigned int",
                        token::SUB);
  EXPECT_EQ(GoText(r.expr), "zolvPointerArithInt32Slice(q, int(int32(-u)))");
}

// A pointer already moved forwards, X[I:], is stepped from X at once: an
// end pointer s + n lost its address in Go.
TEST(PointerArithmetic, AMovedPointerStepsFromItsStart) {
  program::Program p = withRecords();
  struct Case {
    std::string left;
    std::string type;
    std::string go;
  };
  const Case cases[] = {
      {"s[0+n:]", "char *", "zolvPointerArithByteSlice(s, int(0+n)+int(-1))"},
      {"s[:]", "char *", "zolvPointerArithByteSlice(s, int(0)+int(-1))"},
      {"m[k:]", "myint *", inlineForm("m", "int(k)+int(-1)", "myint")},
      // A slice with an upper bound is no moved pointer.
      {"s[1:3]", "char *", "zolvPointerArithByteSlice(s[1:3], int(-1))"},
  };
  for (const Case& c : cases) {
    ExprResult r = pointerArithmetic(p, ParseGoExpr(p, c.left), c.type, util::NewIntLit(p.Arena(), 1), "int",
                                     token::SUB);
    ASSERT_FALSE(r.err) << c.left << ": " << r.err.Text();
    EXPECT_EQ(GoText(r.expr), c.go) << c.left;
  }
}

TEST(PointerArithmetic, Failures) {
  program::Program p = withRecords();
  goast::Arena& arena = p.Arena();
  const std::string wrap = "cannot transpile pointerArithmetic. err = ";
  ExprResult r = pointerArithmetic(p, util::RawIdent(arena, "p"), "int *", util::RawIdent(arena, "d"), "double",
                                   token::ADD);
  EXPECT_EQ(r.err.Text(), wrap + "right type is not C integer type : 'double'");
  EXPECT_EQ(r.expr, nullptr);
  r = pointerArithmetic(p, util::RawIdent(arena, "i"), "int", util::RawIdent(arena, "n"), "int", token::ADD);
  EXPECT_EQ(r.err.Text(), wrap + "left type is not a pointer : 'int'");
  // A minus is done again as a plus, so its errors are wrapped twice.
  r = pointerArithmetic(p, util::RawIdent(arena, "i"), "int", util::RawIdent(arena, "n"), "int", token::SUB);
  EXPECT_EQ(r.err.Text(), wrap + wrap + "left type is not a pointer : 'int'");
  r = pointerArithmetic(p, util::RawIdent(arena, "p"), "__int128 *", util::RawIdent(arena, "n"), "int", token::ADD);
  EXPECT_TRUE(r.err.Text().starts_with(wrap + "cannot resolve type '__int128 *' : ")) << r.err.Text();
  EXPECT_TRUE(p.UnsafeConvertPointerArith.empty());

  // An operand whose Go text does not parse back.
  r = pointerArithmetic(p, util::RawIdent(arena, "1 +"), "myint *", util::RawIdent(arena, "n"), "int", token::ADD);
  EXPECT_TRUE(r.err.Text().starts_with(wrap + "cannot parse file. err = ")) << r.err.Text();
  EXPECT_NE(r.err.Text().find("body = `package mainfunc main() {\ta := func() []myint {\t\tslice, position := 1 +, "),
            std::string::npos)
      << r.err.Text();
}

// The operands go into the inline form as they print, escaping nothing.
TEST(PointerArithmetic, InlineFormHoldsTheOperandsAsTheyPrint) {
  program::Program p = withRecords();
  const std::string name = R"(pick([]byte("a&lt;b&#34;c\"'&+<>\x00"), '\'', a&b+c > d))";
  const std::string offset = R"(int32(len("&amp;<&gt;")))";
  ExprResult r = pointerArithmetic(p, ParseGoExpr(p, name), "myint *", ParseGoExpr(p, offset), "int", token::ADD);
  ASSERT_FALSE(r.err) << r.err.Text();
  EXPECT_EQ(GoText(r.expr), inlineForm(name, offset, "myint"));
}

TEST(PointerArithFunction, TheSupportFunctionsText) {
  EXPECT_EQ(getFunctionPointerArith("[]int32"), "zolvPointerArithInt32Slice");
  EXPECT_EQ(getFunctionPointerArith("[][]byte"), "zolvPointerArithByteSliceSlice");
  EXPECT_EQ(getFunctionPointerArith("[]interface{}"), "zolvPointerArithInterface");
  EXPECT_EQ(pointerArithFunction("[]int32"),
            "\n\n"
            "// zolvPointerArithInt32Slice - function of pointer arithmetic. generated by zolv \n"
            "func zolvPointerArithInt32Slice(slice []int32, position int)[]int32 {\n"
            "\tif position < 0 {\n"
            "\t\t// invert sign\n"
            "\t\tposition = -position\n"
            "\t\t// the slice is rebuilt from the address of its element 0\n"
            "\t\tstart := unsafe.Add(unsafe.Pointer(&slice[0]), -position*int(unsafe.Sizeof(slice[0])))\n"
            "\t\t// repair size of slice\n"
            "\t\treturn unsafe.Slice((*int32)(start), len(slice)+position)\n"
            "\t}\n"
            "\t// position >= 0:\n"
            "\treturn slice[position:]\n"
            "}\n"
            "\n");
  EXPECT_EQ(pointerArithFunction("[][]byte"),
            "\n\n"
            "// zolvPointerArithByteSliceSlice - function of pointer arithmetic. generated by zolv \n"
            "func zolvPointerArithByteSliceSlice(slice [][]byte, position int)[][]byte {\n"
            "\tif position < 0 {\n"
            "\t\t// invert sign\n"
            "\t\tposition = -position\n"
            "\t\t// the slice is rebuilt from the address of its element 0\n"
            "\t\tstart := unsafe.Add(unsafe.Pointer(&slice[0]), -position*int(unsafe.Sizeof(slice[0])))\n"
            "\t\t// repair size of slice\n"
            "\t\treturn unsafe.Slice((*[]byte)(start), len(slice)+position)\n"
            "\t}\n"
            "\t// position >= 0:\n"
            "\treturn slice[position:]\n"
            "}\n"
            "\n");
  // A slice type text shorter than "[]" is no pointer's: an internal failure.
  EXPECT_THROW(pointerArithFunction("["), base::Panic);
}

// The operand of a dereference as a text: each node's kind and type, its
// children indented below it.
std::string shape(ast::Node* node, int depth = 0) {
  std::string text(depth * 2, ' ');
  if (node == nullptr) return text + "<nil>\n";
  const std::string* type = ast::GetTypeIfExist(node);
  text += golang::fmt::Sprintf("%T", node) + " '" + (type == nullptr ? "" : *type) + "'\n";
  for (ast::Node* child : node->Children()) text += shape(child, depth + 1);
  return text;
}

// The first dereference in the function `name`.
ast::UnaryOperator* dereferenceIn(Fixture& f, const char* name) {
  for (ast::UnaryOperator* op : testing::NodesOf<ast::UnaryOperator>(f.Find<ast::FunctionDecl>(name))) {
    if (op->Operator == "*") return op;
  }
  return nullptr;
}

TEST(TranspilePointerArith, DereferencesAsIndexes) {
  Fixture f("arith", "arith.c");
  ASSERT_EQ(f.error, "");
  ASSERT_FALSE(transpileToNode(f.Find<ast::RecordDecl>("rec"), f.p).err);
  TestTables rows(f.p);
  // A call as the call translator will give it.
  rows.expressions[ast::Kind::CallExpr] = [](ast::Node& node, program::Program& p, bool) {
    return ExprResult::Of(util::NewCallExpr(p.Arena(), "f", {}), ast::Cast<ast::CallExpr>(node).Type);
  };
  struct Case {
    const char* function;
    std::string go;
  };
  const Case cases[] = {
      {"deref", "p[0]"},
      {"deref_sum", "p[0+2]"},
      {"deref_member", "s.q[0]"},
      {"deref_arrow", "r[0].q[0]"},
      {"deref_call", "(f())[0]"},
      {"deref_twice", "(pp[0])[0]"},
      {"deref_member_twice", "(s.pp[0])[0]"},
      {"deref_element", "(rows[i])[0]"},
      // A null void * reads as nil (then index 0 panics, as C faults).
      {"deref_cast",
       "(func(zolvValue interface{}) []int32 {\n\tif zolvValue == nil {\n\t\treturn nil\n\t}\n\treturn "
       "zolvValue.([]int32)\n}(v))[0]"},
      // The index keeps C's conversions of its integers.
      {"deref_chars", "p[0+(int32(c)+int32(c))]"},
      {"deref_short", "p[0+int32(s)*1000]"},
      {"deref_mixed", "p[0+i+int32(u)]"},
      {"deref_integer_first", "p[n+0]"},
      // Backwards: element 0 of the moved pointer.
      {"deref_back", "zolvPointerArithInt32Slice(p, int(-1))[0]"},
      {"deref_back_plus", "zolvPointerArithInt32Slice(zolvPointerArithInt32Slice(p, int(-1)), int(n))[0]"},
      {"deref_difference",
       "p[0+int32((int64(uintptr(unsafe.Pointer(&q[0])))/int64(4)-int64(uintptr(unsafe.Pointer(&r[0])))/int64(4)))]"},
  };
  for (const Case& c : cases) {
    ast::UnaryOperator* n = dereferenceIn(f, c.function);
    ASSERT_NE(n, nullptr) << c.function;
    const std::string before = shape(n);
    const size_t messages = f.p.Messages().size();
    ExprResult r = transpilePointerArith(*n, f.p);
    EXPECT_FALSE(r.err) << c.function << ": " << r.err.Text();
    EXPECT_EQ(TextOf(r), c.go) << c.function;
    EXPECT_EQ(r.exprType, "int") << c.function;
    EXPECT_EQ(testing::Joined(testing::MessagesFrom(f.p, messages)), "") << c.function;
    // The tree has its nodes and types back.
    EXPECT_EQ(shape(n), before) << c.function;
  }
}

// The binary operator's pointer steps on clang's trees: forwards as a
// slice, backwards through pointerArithmetic, an end pointer's address
// from element 0.
TEST(TranspilePointerArith, PointerStepsOfTheBinaryOperator) {
  Fixture f("arith", "arith.c");
  ASSERT_EQ(f.error, "");
  testing::ExpectTranslations(
      f,
      {
          {"minus", "zolvPointerArithInt32Slice(p, int(-n))", "int *"},
          {"end_back", "zolvPointerArithByteSlice(s, int(0+n)+int(-1))", "char *"},
          {"plus_difference", "zolvPointerArithInt32Slice(p, int(a-b))", "int *"},
          {"void_plus", "v.([]byte)[0+n:]", "void *"},
          {"void_minus", inlineForm("(v).([]byte)", "-n", "byte"), "void *"},
          {"compare_end",
           "(int64(uintptr(unsafe.Pointer(&p[0])))/int64(4) - "
           "int64(uintptr(unsafe.Add(unsafe.Pointer(&a[0]), int(0+n)*int(unsafe.Sizeof(a[0])))))/int64(4)) < 0",
           "bool"},
      },
      [&](const char* function) {
        return transpileBinaryOperator(*FirstIn<ast::BinaryOperator>(f, function), f.p, false);
      });
}

TEST(TranspilePointerArith, FailuresLeaveTheTreeAsItWas) {
  Fixture f("arith", "arith.c");
  ASSERT_EQ(f.error, "");
  const std::string wrap = "cannot transpilePointerArith: err = ";

  // A conditional is no pointer part the split knows.
  ast::UnaryOperator* conditional = dereferenceIn(f, "deref_conditional");
  std::string before = shape(conditional);
  ExprResult r = transpilePointerArith(*conditional, f.p);
  EXPECT_TRUE(r.err.Text().starts_with(wrap + "cannot found : &ast.ConditionalOperator{")) << r.err.Text();
  EXPECT_EQ(r.expr, nullptr);
  EXPECT_EQ(shape(conditional), before);

  // Another operator.
  ast::UnaryOperator plus = *conditional;
  plus.Operator = "+";
  EXPECT_EQ(transpilePointerArith(plus, f.p).err.Text(), wrap + "not valid operator : +");

  // Two pointer parts: the split is taken back.
  ast::UnaryOperator* sum = dereferenceIn(f, "deref_sum");
  ast::Node* operand = sum->ChildNodes.at(0);
  ast::UnaryOperator twoParts = *sum;
  ast::BinaryOperator* pointers =
      builtBinaryOperator(f.p, *sum, "int *", "+", {dereferenceIn(f, "deref")->ChildNodes.at(0), operand});
  twoParts.ChildNodes = {pointers};
  before = shape(&twoParts);
  r = transpilePointerArith(twoParts, f.p);
  EXPECT_EQ(r.err.Text(), wrap + "cannot pointerParts: err = counter is not 1: 2");
  EXPECT_EQ(shape(&twoParts), before);

  // An internal failure while the index is translated.
  TestTables rows(f.p);
  rows.expressions[ast::Kind::BinaryOperator] = [](ast::Node&, program::Program&, bool) -> ExprResult {
    throw base::Panic(std::string("injected"));
  };
  before = shape(sum);
  EXPECT_THROW(transpilePointerArith(*sum, f.p), base::Panic);
  EXPECT_EQ(shape(sum), before);
  EXPECT_EQ(sum->ChildNodes.at(0), operand);

  // A part of a kind without a type field.
  ast::UnaryOperator* deref = dereferenceIn(f, "deref");
  ast::UnaryOperator typeless = *deref;
  auto* label = f.p.BuiltNodes().New<ast::LabelStmt>();
  typeless.ChildNodes = {label};
  try {
    transpilePointerArith(typeless, f.p);
    ADD_FAILURE() << "no panic";
  } catch (const base::Panic& panic) {
    EXPECT_EQ(std::string(panic.what()), "not support parent type *ast.LabelStmt in pointer seaching");
  }
}

}  // namespace
}  // namespace zolv::transpiler
