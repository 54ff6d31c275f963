// Pointers as slices: the address-of conversions on clang's dump of
// testdata/pointers/address_of.c, the generated functions, pointer
// addresses, differences, comparisons and bit casts of Go expressions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "golang/token/token.h"
#include "zolv/transpiler/entry_points.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/transpiler.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
namespace token = golang::token;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;

// A Go expression parsed from its text, in the program's arena.
goast::Expr* parse(program::Program& p, const std::string& text) {
  // EXPECT is used because the function returns a value, and ASSERT works only in functions
  // returning void.
  goast::Expr* expr = testing::ParseGoExpr(p, text);
  EXPECT_NE(expr, nullptr) << text;
  return expr;
}

// The records of the fixture registered as the record translator
// registers them: file_rec at file level, local_rec inside main.
void registerRecords(Fixture& f) {
  // Other records in the dump are passed over, so only these two names are found in Structs.
  for (ast::RecordDecl* record : NodesOf<ast::RecordDecl>(f.unit)) {
    if (record->Name != "file_rec" && record->Name != "local_rec") continue;
    // Function has to be set before NewStruct, as it is what tells the local record from the
    // file-level one. ConvertValueToPointer accepts a record only when its IsGlobal is set.
    f.p.Function = record->Name == "local_rec" ? f.Find<ast::FunctionDecl>("main") : nullptr;
    auto [s, err] = program::NewStruct(f.p, *record);
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_FALSE(err) << err.Text();
    // The key is the C spelling of the type, because ConvertValueToPointer looks a record up by
    // the variable's type text as written.
    f.p.Structs["struct " + record->Name] = s;
  }
  f.p.Function = nullptr;
  // Following this typedef leads to the record, yet the lookup in Structs uses the name file_rec_t
  // and finds nothing, so no generated function applies. For myint the chain ends at int, whose Go
  // type int32 is a base type and needs no lookup.
  f.p.TypedefType["file_rec_t"] = "struct file_rec";
  f.p.TypedefType["myint"] = "int";
}

// The expected texts are matched by position with the & operators of main, in the order NodesOf
// lists them. Adding an address-of to the C file means adding an entry at the same place.
TEST(ConvertValueToPointer, AddressOfOperandsOfClang) {
  Fixture f("pointers", "address_of.c");
  ASSERT_EQ(f.error, "");
  registerRecords(f);

  std::vector<ast::UnaryOperator*> addresses;
  for (ast::UnaryOperator* op : NodesOf<ast::UnaryOperator>(f.Find<ast::FunctionDecl>("main"))) {
    if (op->Operator == "&") addresses.push_back(op);
  }
  // "" where the caller builds the slice view itself.
  const std::vector<std::string> expected = {
      "zolvUnsafeConvert_int32(&x)",        // int *ptr = &x
      "zolvUnsafeConvert_int32(&x)",        // g(&x) twice
      "zolvUnsafeConvert_int32(&x)",
      "zolvUnsafeConvert_float64(&d)",
      "",                                   // a pointer variable
      "zolvUnsafeConvert_file_rec(&fr)",    // a file-level record
      "",                                   // its typedef name is no record name
      "",                                   // a record declared inside main
      "zolvUnsafeConvert_int32(&mi)",       // a typedef of int
      "",                                   // an array
      "",                                   // not a plain variable
  };
  // The loop indexes both lists with i, so unequal lengths must stop the test here.
  ASSERT_EQ(addresses.size(), expected.size());
  for (size_t i = 0; i < addresses.size(); ++i) {
    ConvertedPointer r = ConvertValueToPointer(addresses[i]->ChildNodes, f.p);
    // The flag and the expression have to agree: where the form does not apply, ok is false and
    // the expression is null.
    EXPECT_EQ(r.ok, !expected[i].empty()) << i;
    EXPECT_EQ(r.expr == nullptr ? "" : GoText(r.expr), expected[i]) << i;
  }
  // Six operands are converted but three types remain, as the set drops duplicates: x three times
  // and mi all give int32. The record stands under its Go name, without the word struct.
  EXPECT_EQ(f.p.UnsafeConvertValueToPointer, (std::set<std::string>{"file_rec", "float64", "int32"}));
  // A form that does not apply is an ordinary answer, so the five empty entries leave no warning.
  EXPECT_TRUE(f.p.Messages().empty());

  // No child, or two.
  EXPECT_FALSE(ConvertValueToPointer({}, f.p).ok);
  // Either node alone would be converted; it is the count of two that rules the form out.
  std::vector<ast::Node*> two = {addresses[0]->ChildNodes[0], addresses[0]->ChildNodes[0]};
  EXPECT_FALSE(ConvertValueToPointer(two, f.p).ok);
}

TEST(ConvertValueToPointer, UnresolvedTypeWarnsAndIsNotConverted) {
  program::Program p = program::NewProgram();
  ast::Arena arena;
  auto* var = arena.New<ast::DeclRefExpr>();
  var->Name = "v";
  // The keyword without a record name is a type text that does not resolve, which leads into the
  // error branch.
  var->Type = "struct";
  ConvertedPointer r = ConvertValueToPointer({var}, p);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.expr, nullptr);
  ASSERT_EQ(p.Messages().size(), 1u);
  // The warning names the kind of node it was recorded at, so this also checks that the variable
  // was passed along.
  EXPECT_NE(p.Messages()[0].find("// Warning (*ast.DeclRefExpr)"), std::string::npos) << p.Messages()[0];
  // The type is recorded only after it has resolved, so a failed one cannot lead to a generated
  // function.
  EXPECT_TRUE(p.UnsafeConvertValueToPointer.empty());
}

TEST(CreateSliceFromReference, ViewOfTheValue) {
  program::Program p = program::NewProgram();
  // The & applies to the whole operand, so the view starts at element i and not at the start of a.
  EXPECT_EQ(GoText(CreateSliceFromReference(p.Arena(), "int32", parse(p, "a[i]"))),
            "(*[1000000]int32)(unsafe.Pointer(&a[i]))[:]");
  EXPECT_EQ(GoText(CreateSliceFromReference(p.Arena(), "", parse(p, "v"))),
            "(*[1000000]interface{})(unsafe.Pointer(&v))[:]");
  // An absent operand still gives a complete expression, with a placeholder identifier where the
  // operand would stand.
  EXPECT_EQ(GoText(CreateSliceFromReference(p.Arena(), "noarch.Tm", nullptr)),
            "(*[1000000]noarch.Tm)(unsafe.Pointer(&ZOLV_RECOVER_EXPR_NIL))[:]");
  // Whoever uses the view has to add the unsafe import, since building it records none.
  EXPECT_TRUE(p.Imports().empty());
}

// TranspileAST with a dispatcher that records conversions of its own.
base::Result<std::string> transpileWith(program::Program& p, std::set<std::string> recorded) {
  // The tree may end with this function because the result is text and holds no nodes.
  ast::Arena arena;
  auto* root = arena.New<ast::TranslationUnitDecl>();
  return TranspileAST(p, root, [&](ast::Node*, program::Program& q) -> DeclResult {
    // The set is filled while the tree is dispatched, since GetUnsafeConvertDecls reads it
    // afterwards. The empty result adds no declaration, so the generated functions stand alone.
    q.UnsafeConvertValueToPointer = recorded;
    return {};
  });
}

TEST(GetUnsafeConvertDecls, OneSortedFunctionPerTypeAndTheUnsafeImport) {
  program::Program p = program::NewProgram();
  // The types are given out of order on purpose. The package prefix of noarch.Tm is dropped from
  // the function name but kept in the parameter and result types. Sorting goes by the full type,
  // so noarch.Tm comes after int32.
  auto [text, err] = transpileWith(p, {"int32", "float64", "noarch.Tm"});
  ASSERT_FALSE(err) << err.Text();
  const std::string functions =
      "import \"unsafe\"\n"
      "// zolvUnsafeConvert_float64 : created by zolv\n"
      "func zolvUnsafeConvert_float64(zolv_name *float64) []float64 {\n"
      "\treturn (*[1000000]float64)(unsafe.Pointer(zolv_name))[:]\n"
      "}\n"
      "// zolvUnsafeConvert_int32 : created by zolv\n"
      "func zolvUnsafeConvert_int32(zolv_name *int32) []int32 {\n"
      "\treturn (*[1000000]int32)(unsafe.Pointer(zolv_name))[:]\n"
      "}\n"
      "// zolvUnsafeConvert_Tm : created by zolv\n"
      "func zolvUnsafeConvert_Tm(zolv_name *noarch.Tm) []noarch.Tm {\n"
      "\treturn (*[1000000]noarch.Tm)(unsafe.Pointer(zolv_name))[:]\n"
      "}\n";
  // The expected functions are one unbroken piece of text, so their order and the import directly
  // before them are checked as well, while the rest of the file is left open.
  EXPECT_NE(text.find(functions), std::string::npos) << text;
}

// Go refuses to compile a file with an unused import, so with no type recorded the unsafe import
// must stay out too.
TEST(GetUnsafeConvertDecls, NothingRecordedAddsNothing) {
  program::Program p = program::NewProgram();
  auto [text, err] = transpileWith(p, {});
  ASSERT_FALSE(err) << err.Text();
  EXPECT_EQ(text.find("unsafe"), std::string::npos) << text;
  EXPECT_EQ(text.find("zolvUnsafeConvert_"), std::string::npos) << text;
}

TEST(GetPointerAddress, Forms) {
  struct Case {
    std::string expr, cType;
    int64_t size;
    std::string want;
  };
  // Each row reaches one branch of the address code. The nil rows pass with size 0 because nil is
  // answered before the size is checked. An upper bound, as in p[1:3], keeps the plain &p[1];
  // without one, p[2:] adds 2 times the element size to the address of p[0], which is 8 bytes for
  // an int32.
  const std::vector<Case> cases = {
      {"nil", "int *", 0, "0"},
      {"(nil)", "int *", 0, "0"},
      {"p", "int *", 4, "int64(uintptr(unsafe.Pointer(&p[0]))) / int64(4)"},
      {"(p)", "int *", 4, "int64(uintptr(unsafe.Pointer(&p[0]))) / int64(4)"},
      {"f", "FILE *", 8, "int64(uintptr(unsafe.Pointer(f))) / int64(8)"},
      {"f", "struct _IO_FILE *", 1, "int64(uintptr(unsafe.Pointer(f))) / int64(1)"},
      {"s.q", "int *", 4, "int64(uintptr(unsafe.Pointer(&s.q[0]))) / int64(4)"},
      // A FILE member is a Go pointer: indexing it would not compile.
      {"s.f", "FILE *", 1, "int64(uintptr(unsafe.Pointer(s.f))) / int64(1)"},
      // An element of an array of pointers holds a slice: its element 0 is
      // the object, the element itself only the slice's header.
      {"a[1]", "int *", 4, "int64(uintptr(unsafe.Pointer(&a[1][0]))) / int64(4)"},
      // p[2:] is p moved by 2: its address is worked out from element 0,
      // so a pointer moved to the end still has one.
      {"p[2:]", "int *", 4,
       "int64(uintptr(unsafe.Add(unsafe.Pointer(&p[0]), int(2)*int(unsafe.Sizeof(p[0]))))) / int64(4)"},
      {"p[1:3]", "int *", 4, "int64(uintptr(unsafe.Pointer(&p[1]))) / int64(4)"},
      {"p[:n]", "int *", 4, "int64(uintptr(unsafe.Pointer(&p[0]))) / int64(4)"},
      {"f()", "int *", 4,
       "func() int64 {\n\tzolv_temp_name := f()\n"
       "\treturn int64(uintptr(unsafe.Pointer(*(**byte)(unsafe.Pointer(&zolv_temp_name))))) / int64(4)\n}()"},
  };
  for (const Case& c : cases) {
    // A new program for each row keeps the check for warnings free of what earlier rows recorded.
    program::Program p = program::NewProgram();
    goast::Expr* expr = parse(p, c.expr);
    ExprResult r = GetPointerAddress(p, expr, c.cType, c.size);
    ASSERT_FALSE(r.err) << c.expr << ": " << r.err.Text();
    EXPECT_EQ(GoText(r.expr), c.want) << c.expr;
    EXPECT_TRUE(r.postStmts.empty());
    EXPECT_TRUE(p.Messages().empty()) << c.expr;
    // The missing low bound is put into the slice expression itself.
    if (c.expr == "p[:n]") {
      // The change is made in the node the caller passed in, so the same expression prints
      // differently after the call.
      EXPECT_EQ(GoText(expr), "p[0:n]");
    }
  }
}

TEST(GetPointerAddress, Errors) {
  program::Program p = program::NewProgram();
  ExprResult absent = GetPointerAddress(p, nullptr, "int *", 4);
  EXPECT_EQ(absent.err.Text(), "GetPointerAddress:sizeof:4. cannot get pointer address for nil expr");
  EXPECT_EQ(absent.expr, nullptr);
  // A missing expression is reported to the caller only, while an invalid size is also recorded as
  // a warning.
  EXPECT_TRUE(p.Messages().empty());

  ExprResult zero = GetPointerAddress(p, parse(p, "p"), "int *", 0);
  EXPECT_EQ(zero.err.Text(), "GetPointerAddress:sizeof:0. not valid sizeof `int *`: 0");
  EXPECT_EQ(zero.expr, nullptr);
  ASSERT_EQ(p.Messages().size(), 1u);
  EXPECT_NE(p.Messages()[0].find("not valid sizeof `int *`: 0"), std::string::npos) << p.Messages()[0];

  // Each parenthesis wraps once more; the warning is recorded once.
  const size_t from = p.Messages().size();
  ExprResult paren = GetPointerAddress(p, parse(p, "(q)"), "char *", -1);
  EXPECT_EQ(paren.err.Text(),
            "GetPointerAddress:sizeof:-1. GetPointerAddress:sizeof:-1. not valid sizeof `char *`: -1");
  EXPECT_EQ(MessagesFrom(p, from).size(), 1u);

  // A new slice expression has no operand. It panics even though the size of 4 is valid, as the
  // operand is looked at before the size.
  auto* bare = p.Arena().New<goast::SliceExpr>();
  try {
    base::IgnoreError(GetPointerAddress(p, bare, "int *", 4).err);
    // Reached only when nothing was thrown; without it a missing panic would pass unnoticed.
    ADD_FAILURE() << "no panic";
  } catch (const base::Panic& panic) {
    EXPECT_STREQ(panic.what(), "slice is nil");
  }
}

TEST(SubTwoPnts, DifferenceOfAddresses) {
  program::Program p = program::NewProgram();
  ExprResult r = SubTwoPnts(p, parse(p, "p"), "int *", parse(p, "q"), "int *", 4);
  ASSERT_FALSE(r.err) << r.err.Text();
  // Each address is divided before the subtraction. Go's printer leaves out the spaces around the
  // slash inside the larger expression, so the text differs from that of a single address.
  EXPECT_EQ(GoText(r.expr),
            "(int64(uintptr(unsafe.Pointer(&p[0])))/int64(4) - int64(uintptr(unsafe.Pointer(&q[0])))/int64(4))");

  // The left operand is valid, so the error comes from the right one. Its prefixes show the path
  // it took, with the outermost function first.
  EXPECT_EQ(SubTwoPnts(p, parse(p, "p"), "int *", nullptr, "int *", 4).err.Text(),
            "SubTwoPnts:GetPointerAddress:sizeof:4. cannot get pointer address for nil expr");
}

TEST(PntCmpPnt, Forms) {
  struct Case {
    std::string left, leftType;
    token::Token op;
    std::string right, rightType;
    std::string want;
    bool unsafeImport;
  };
  // These are the addresses of p and q as the printer writes them inside a larger expression; the
  // rows that compare two pointers are built from them.
  const std::string a = "int64(uintptr(unsafe.Pointer(&p[0])))/int64(4)";
  const std::string b = "int64(uintptr(unsafe.Pointer(&q[0])))/int64(4)";
  // Two pointers are compared through the sign of their difference, so the operator stays and 0
  // becomes its right side: with p five elements before q, p < q is tested as -5 < 0. Against nil
  // the operands keep their places, so a nil on the left gives 0 != len(p) with the operator
  // unchanged. Types that are not slices are compared with nil itself, as len does not apply to
  // them.
  const std::vector<Case> cases = {
      {"p", "int *", token::EQL, "nil", "NullPointerType *", "len(p) == 0", false},
      {"p", "void *", token::EQL, "nil", "NullPointerType *", "p == nil", false},
      {"f", "FILE *", token::NEQ, "nil", "NullPointerType *", "f != nil", false},
      {"f", "struct _IO_FILE *", token::EQL, "nil", "NullPointerType *", "f == nil", false},
      {"fn", "int (*)(int)", token::EQL, "nil", "NullPointerType *", "fn == nil", false},
      {"nil", "NullPointerType *", token::NEQ, "p", "int *", "0 != len(p)", false},
      {"nil", "NullPointerType *", token::NEQ, "vp", "void *", "nil != vp", false},
      {"p", "int *", token::LSS, "q", "int *", "(" + a + " - " + b + ") < 0", true},
      {"p", "int *", token::GEQ, "q", "int *", "(" + a + " - " + b + ") >= 0", true},
      {"p", "int *", token::SUB, "q", "int *", "(" + a + " - " + b + ")", true},
      {"p", "int *", token::LAND, "q", "int *", "len(p) != 0 && len(q) != 0", true},
      {"p", "int *", token::LOR, "vp", "void *", "len(p) != 0 || vp != nil", true},
      {"nil", "NullPointerType *", token::EQL, "nil", "NullPointerType *", "(0 - 0) == 0", true},
  };
  for (const Case& c : cases) {
    // Imports are collected in the program, so one shared by the rows would carry unsafe from one
    // row into the next.
    program::Program p = program::NewProgram();
    ExprResult r = PntCmpPnt(p, parse(p, c.left), c.leftType, parse(p, c.right), c.rightType, 4, c.op);
    ASSERT_FALSE(r.err) << c.want << ": " << r.err.Text();
    EXPECT_EQ(GoText(r.expr), c.want);
    // The whole import list is compared, so a true row also requires that nothing else was
    // imported.
    EXPECT_EQ(p.Imports() == std::vector<std::string>{"\"unsafe\""}, c.unsafeImport) << c.want;
  }

  program::Program p = program::NewProgram();
  // A size of 0 is refused while the first address is built, and each function on the way out adds
  // its own prefix.
  ExprResult failed = PntCmpPnt(p, parse(p, "p"), "int *", parse(p, "q"), "int *", 0, token::LSS);
  EXPECT_EQ(failed.err.Text(), "PntCmpPnt:SubTwoPnts:GetPointerAddress:sizeof:0. not valid sizeof `int *`: 0");
  EXPECT_EQ(failed.expr, nullptr);
}

TEST(PntBitCast, UnchangedConvertedOrReinterpreted) {
  program::Program p = program::NewProgram();
  // With this typedef, int * and intp are different texts for one type, so the cast has to follow
  // the name before it can leave the value unchanged.
  p.TypedefType["intp"] = "int *";
  goast::Expr* x = parse(p, "p");

  struct Case {
    std::string from, to;
    std::string want;  // "" for x itself
    std::string cType;
  };
  // The reinterpreting rows divide by 1 because the number becomes a pointer again and must stay a
  // byte address. Divided by 4, the address 4096 would come back as 1024 and point elsewhere.
  const std::vector<Case> cases = {
      {"int *", "int *", "", "int *"},
      {"int *", "intp", "", "intp"},
      {"int *", "void *", "", "void *"},
      {"long *", "int *", "", "int *"},  // both int32 slices
      {"int (*)(int)", "char *", "", "char *"},
      {"int *", "char *",
       "(*[1000000]byte)(unsafe.Pointer(uintptr(int64(uintptr(unsafe.Pointer(&p[0]))) / int64(1))))[:]", "char *"},
      // char is byte, signed char int8: another Go type.
      {"char *", "signed char *",
       "(*[1000000]int8)(unsafe.Pointer(uintptr(int64(uintptr(unsafe.Pointer(&p[0]))) / int64(1))))[:]",
       "signed char *"},
  };
  for (const Case& c : cases) {
    ExprResult r = PntBitCast(x, c.from, c.to, p);
    ASSERT_FALSE(r.err) << c.from << " -> " << c.to << ": " << r.err.Text();
    if (c.want.empty()) {
      // The nodes themselves are compared, not their text, so a rebuilt copy of the expression
      // would fail.
      EXPECT_EQ(r.expr, x) << c.from << " -> " << c.to;
    } else {
      EXPECT_EQ(GoText(r.expr), c.want);
    }
    // The result carries the target's C type even where the expression is unchanged, and a typedef
    // name is kept as written.
    EXPECT_EQ(r.exprType, c.cType);
  }
  EXPECT_TRUE(p.Messages().empty());

  // From void * the general converter decides.
  ExprResult fromVoid = PntBitCast(x, "void *", "int *", p);
  ASSERT_FALSE(fromVoid.err) << fromVoid.err.Text();
  // Only the fact that a new expression was built is checked here; its form is left to the
  // converter.
  EXPECT_NE(fromVoid.expr, x);

  ExprResult notPointer = PntBitCast(x, "int", "char *", p);
  EXPECT_EQ(notPointer.err.Text(), "cannot PntBitCast : some type is not pointer `int` or `char *`");
  EXPECT_EQ(notPointer.expr, nullptr);
  // The program is shared by all the casts above, so a count of one also shows that the cast from
  // void * recorded nothing.
  ASSERT_EQ(p.Messages().size(), 1u);
  EXPECT_NE(p.Messages()[0].find("some type is not pointer `int` or `char *`"), std::string::npos);
}

}  // namespace
}  // namespace zolv::transpiler
