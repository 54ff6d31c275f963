// The pointer operations checked with the Go toolchain: the C program
// testdata/pointers/pointer_ops.c prints what C computes for address-of,
// pointer differences, comparisons and a bit cast; a Go program built from
// the translated expressions, over the slices the translator makes of the
// same variables, must print the same. Fails (never skips) when go or
// clang is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process.h"
#include "golang/token/token.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/transpiler.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
namespace token = golang::token;
using testing::Fixture;
using testing::GoText;
using testing::NodesOf;

// NAME[I]
goast::Expr* element(goast::Arena& arena, const std::string& name, int64_t i) {
  // The operand is a slice of slices, so the address code adds its own [0]: pointers[1] is
  // measured as &pointers[1][0], the first int32 it points at.
  auto* index = arena.New<goast::IndexExpr>();
  index->X = util::NewIdent(arena, name);
  index->Index = util::NewIntLit(arena, i);
  return index;
}

// X.F
goast::Expr* selector(goast::Arena& arena, const std::string& x, const std::string& field) {
  // A member holding a slice takes the same way as an element: h.m is measured through &h.m[0].
  auto* sel = arena.New<goast::SelectorExpr>();
  sel->X = util::NewIdent(arena, x);
  sel->Sel = util::NewIdent(arena, field);
  return sel;
}

// No expected numbers are stored here. The Go program's lines must come in the same order and
// format as those of the C program, since the two outputs are compared whole.
TEST(PointerOracle, TranslatedPointerOperationsComputeWhatCComputes) {
  Fixture f("pointers", "pointer_ops.c");
  ASSERT_EQ(f.error, "");
  program::Program& p = f.p;
  goast::Arena& arena = p.Arena();
  auto ident = [&](const std::string& name) -> goast::Expr* { return util::NewIdent(arena, name); };
  // A failed conversion is reported but does not stop the test. The text nil then takes its place,
  // so GoText is not called on a null expression.
  auto text = [&](const ExprResult& r) {
    EXPECT_FALSE(r.err) << r.err.Text();
    return r.expr == nullptr ? std::string("nil") : GoText(r.expr);
  };
  // Both addresses are divided by 4, the bytes of an int32, before they are subtracted. With q at
  // a[7] and p at a[2] the addresses lie 20 bytes apart, which gives 5, and -5 the other way
  // round.
  auto sub = [&](goast::Expr* left, goast::Expr* right) { return text(SubTwoPnts(p, left, "int *", right, "int *", 4)); };
  auto cmp = [&](goast::Expr* left, std::string_view leftType, token::Token op, goast::Expr* right,
                 std::string_view rightType) {
    // A C comparison yields an int, 0 or 1, while Go's yields a bool that %d does not print as a
    // number, so b2i converts it.
    return "b2i(" + text(PntCmpPnt(p, left, leftType, right, rightType, 4, op)) + ")";
  };
  // The literal needs its own C type beside it: PntCmpPnt chooses the len(p) form by the
  // null-pointer type.
  goast::Expr* null = util::NewNil(arena);
  const std::string_view nullType = types::NullPointer;

  // int *px = &x, through the generated function.
  ast::DeclRefExpr* x = nullptr;
  // ConvertValueToPointer reads the C type from the node, so the operand comes from clang's tree
  // and is not built by hand.
  for (ast::UnaryOperator* op : NodesOf<ast::UnaryOperator>(f.Find<ast::FunctionDecl>("main"))) {
    auto* operand = op->ChildNodes.empty() ? nullptr : ast::As<ast::DeclRefExpr>(op->ChildNodes[0]);
    if (op->Operator == "&" && operand != nullptr && operand->Name == "x") x = operand;
  }
  ASSERT_NE(x, nullptr);
  // Besides giving the call, this records int32 in p.UnsafeConvertValueToPointer, from which the
  // called function is generated further down.
  ConvertedPointer addressOfX = ConvertValueToPointer({x}, p);
  ASSERT_TRUE(addressOfX.ok);

  // The cast should view the bytes of p[0]. That is a[2] = 0x01020304 * 3 = 0x0306090C, four
  // different bytes, so a wrong offset or order shows in b[0] to b[3].
  ExprResult bytes = PntBitCast(ident("p"), "int *", "unsigned char *", p);
  ASSERT_FALSE(bytes.err) << bytes.err.Text();

  // A call result has no address in Go. This operand takes the path that holds it in
  // zolv_temp_name and reads the slice's data pointer; same(q) minus a is 7.
  goast::Expr* sameOfQ = util::NewCallExpr(arena, "same", {ident("q")});
  // Low without High makes this p moved by one, the form computed with unsafe.Add. As p starts at
  // a[2], its distance from a is 3.
  auto* pPlusOne = arena.New<goast::SliceExpr>();
  pPlusOne->X = ident("p");
  pPlusOne->Low = util::NewIntLit(arena, 1);

  // The translated expressions are pasted into handwritten Go whose variables bear the names used
  // above. Writing 7 through px must change x itself, which shows that the view copies nothing.
  // The nil slice n has length 0, so it equals the null pointer and makes n && p false. The
  // largest element, 0x01020304 * 10, still fits an int32.
  std::string main =
      "package main\n\n"
      "import (\n\t\"fmt\"\n\t\"unsafe\"\n)\n\n"
      "var _ = unsafe.Pointer(nil)\n\n"
      "func b2i(b bool) int {\n\tif b {\n\t\treturn 1\n\t}\n\treturn 0\n}\n\n"
      "type holder struct {\n\tm []int32\n}\n\n"
      "func same(v []int32) []int32 { return v }\n\n"
      "func main() {\n"
      "a := make([]int32, 10)\n"
      "for i := 0; i < 10; i++ {\n\ta[i] = int32(0x01020304 * (i + 1))\n}\n"
      "p := a[2:]\n"
      "q := a[7:]\n"
      "var n []int32\n"
      "x := int32(5)\n"
      "px := " + GoText(addressOfX.expr) + "\n"
      "px[0] = 7\n"
      "fmt.Printf(\"%d\\n\", x)\n"
      "fmt.Printf(\"%d %d\\n\", " + sub(ident("q"), ident("p")) + ", " + sub(ident("p"), ident("q")) + ")\n"
      "fmt.Printf(\"%d %d %d %d\\n\", " + cmp(ident("p"), "int *", token::LSS, ident("q"), "int *") + ", " +
      cmp(ident("p"), "int *", token::EQL, ident("q"), "int *") + ", " +
      cmp(ident("q"), "int *", token::GEQ, ident("p"), "int *") + ", " +
      cmp(ident("p"), "int *", token::NEQ, ident("q"), "int *") + ")\n"
      "fmt.Printf(\"%d %d %d\\n\", " + cmp(ident("n"), "int *", token::EQL, null, nullType) + ", " +
      cmp(ident("p"), "int *", token::NEQ, null, nullType) + ", " +
      cmp(null, nullType, token::NEQ, ident("p"), "int *") + ")\n"
      "fmt.Printf(\"%d %d %d\\n\", " + cmp(ident("p"), "int *", token::LAND, ident("q"), "int *") + ", " +
      cmp(ident("p"), "int *", token::LOR, ident("n"), "int *") + ", " +
      cmp(ident("n"), "int *", token::LAND, ident("p"), "int *") + ")\n"
      "b := " + GoText(bytes.expr) + "\n"
      "fmt.Printf(\"%d %d %d %d\\n\", b[0], b[1], b[2], b[3])\n"
      "pointers := [][]int32{p, q}\n"
      "fmt.Printf(\"%d\\n\", " + sub(element(arena, "pointers", 1), element(arena, "pointers", 0)) + ")\n"
      "h := holder{q}\n"
      "fmt.Printf(\"%d\\n\", " + sub(selector(arena, "h", "m"), ident("p")) + ")\n"
      "fmt.Printf(\"%d\\n\", " + sub(sameOfQ, ident("a")) + ")\n"
      "fmt.Printf(\"%d\\n\", " + sub(pPlusOne, ident("a")) + ")\n"
      "}\n";
  // This stands after the text is built because the conversions that could record a warning run
  // while it is put together.
  EXPECT_TRUE(p.Messages().empty());

  // The generated functions, as the end of a translated file holds them.
  program::Program out = program::NewProgram();
  ast::Arena treeArena;
  auto [converts, err] = TranspileAST(out, treeArena.New<ast::TranslationUnitDecl>(),
                                      [&](ast::Node*, program::Program& q) -> DeclResult {
                                        // The tree is empty, so the recorded types are handed over
                                        // here, before the functions are written at the end of the
                                        // translation.
                                        q.UnsafeConvertValueToPointer = p.UnsafeConvertValueToPointer;
                                        return {};
                                      });
  ASSERT_FALSE(err) << err.Text();

  tests::gosupport::GoModule module;
  // Both files lie in one directory and form one package, so main can call the generated function.
  module.Write("pointers/main.go", main);
  module.Write("pointers/converts.go", converts);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/pointer_ops", f.path});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  // Both programs run on this machine, so the bytes printed for the bit cast follow the same byte
  // order.
  base::ProcessResult c = base::Run({module.Path() + "/pointer_ops"});
  ASSERT_FALSE(c.err) << c.err.Text();

  base::ProcessResult go = module.Go({"run", "./pointers"});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stdout_text << "\n" << main << "\n" << converts;
  EXPECT_EQ(go.stdout_text, c.stdout_text) << main;

  // The bit cast turns a computed integer back into a pointer, which vet's
  // unsafeptr check reports by design; every other check must pass.
  base::ProcessResult vetted = module.Go({"vet", "-unsafeptr=false", "./pointers"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
}

}  // namespace
}  // namespace zolv::transpiler
