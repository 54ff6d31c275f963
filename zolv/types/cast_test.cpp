// CastExpr: each result printed in gofmt layout and compared as text, the
// imports and warnings it leaves in the Program, and its error texts.
#include "zolv/types/cast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/ast/tree.h"
#include "zolv/program/library_tables.h"
#include "zolv/types/cast_cases.h"
#include "zolv/types/resolve.h"
#include "zolv/types/test_support.h"

namespace zolv::types {
namespace {

namespace ast = golang::ast;
using program::NewProgram;
using program::Program;
using testing::Print;

// The node is allocated in the Program's arena, so it must not be used after that Program is gone.
// The name is taken without any check, which lets a later test build an identifier spelled "0".
ast::Ident* ident(Program& p, std::string_view name) {
  auto* x = p.Arena().New<ast::Ident>();
  x->Name = std::string(name);
  return x;
}

// The value is Go source text, not the value it stands for: a string literal has to be passed with
// its own quotes and escapes, because the code under test does the parsing and unquoting.
ast::BasicLit* literal(Program& p, golang::token::Token kind, std::string_view value) {
  auto* n = p.Arena().New<ast::BasicLit>();
  n->Kind = kind;
  n->Value = std::string(value);
  return n;
}

// Imports are kept in the Program with their quotes, so the path has to be quoted before it is
// compared with them.
std::string support() { return "\"" + program::SupportPackagePath() + "\""; }

std::string warning(const std::string& from, const std::string& to) {
  return "// Warning cannot cast types `" + from + "`->`" + to + "`";
}

// Each row gets a new Program because messages and imports pile up in it. With a shared one, a
// warning or import from an earlier row would decide the checks of a later row.
TEST(CastExpr, Table) {
  for (const testing::CastCase& c : testing::CastCases()) {
    Program p = NewProgram();
    testing::Register(p);
    ast::Ident* x = ident(p, "x");
    auto [result, err] = CastExpr(p, x, c.from, c.to);
    EXPECT_FALSE(err) << c.from << " -> " << c.to << ": " << err.Text();
    EXPECT_EQ(Print(result), c.result) << c.from << " -> " << c.to;
    if (c.warns) {
      // The whole list is compared, so a second message fails the row as well as a wrong one. The
      // warning quotes the type texts as they were passed in, before any normalising.
      EXPECT_EQ(p.Messages(), std::vector<std::string>{warning(c.from, c.to)}) << c.from << " -> " << c.to;
    } else {
      EXPECT_TRUE(p.Messages().empty()) << c.from << " -> " << c.to;
    }
    // The support import is looked for among the others rather than compared with the whole list,
    // so a row may leave further imports. Both directions are checked: an import the row does not
    // expect fails too.
    const bool imports = std::find(p.Imports().begin(), p.Imports().end(), support()) != p.Imports().end();
    EXPECT_EQ(imports, c.support) << c.from << " -> " << c.to;
  }
}

// A constant whose value can be read is folded to its wrapped value inside the conversion call.
// For uint8, -1 leaves remainder -1 modulo 256, and adding 256 gives 255.
TEST(ConvertNumber, ConstantsAreConvertedAsCConvertsThem) {
  for (const testing::ConstantCase& c : testing::ConstantCases()) {
    Program p = NewProgram();
    ast::Expr* constant = c.constant(p.Arena());
    EXPECT_EQ(Print(ConvertNumber(p.Arena(), constant, c.from, c.to)), c.converted) << Print(constant);
  }
  // A variable is converted as it is.
  Program p = NewProgram();
  // An identifier has no value to fold, so even a float64 source gets the plain conversion call,
  // with no helper variable around it.
  EXPECT_EQ(Print(ConvertNumber(p.Arena(), ident(p, "x"), "float64", "uint8")), "uint8(x)");
  // And through CastExpr, for C types.
  auto [converted, err] = CastExpr(p, literal(p, golang::token::INT, "300"), "int", "unsigned char");
  EXPECT_FALSE(err) << err.Text();
  // 300 modulo 256 is 44. The literal is folded before it is wrapped in the call, since Go rejects
  // the constant conversion uint8(300).
  EXPECT_EQ(Print(converted), "uint8(44)");
}

// Unlike ConvertNumber, this gives the bare literal without a conversion call, and touches the
// expression only when its value is out of range.
TEST(FitIntegerConstant, ALiteralThatDoesNotFitIsWrapped) {
  Program p = NewProgram();
  ast::Arena& a = p.Arena();
  EXPECT_EQ(Print(FitIntegerConstant(a, literal(p, golang::token::INT, "300"), "uint8")), "44");
  // The value is below 2^32, so the remainder leaves it alone, but it is at least 2^31 and the
  // target is signed: subtracting 2^32 gives -1, built as a minus sign over the literal 1.
  EXPECT_EQ(Print(FitIntegerConstant(a, literal(p, golang::token::INT, "4294967295"), "int32")), "-1");
  ast::Expr* fits = literal(p, golang::token::INT, "255");
  // Pointers are compared here, not printed text. 255 is the largest uint8, so wrapping gives it
  // back and the same node is returned.
  EXPECT_EQ(FitIntegerConstant(a, fits, "uint8"), fits);
  // A floating-point target returns the node before its value is looked at, so no range applies.
  EXPECT_EQ(FitIntegerConstant(a, fits, "float64"), fits);
  EXPECT_EQ(FitIntegerConstant(a, ident(p, "x"), "uint8")->kind, ast::Kind::Ident);
}

TEST(CastExpr, EqualTextsGiveTheVeryNode) {
  Program p = NewProgram();
  ast::Ident* x = ident(p, "x");
  EXPECT_EQ(CastExpr(p, x, "int", "int").value, x);
  // Equal once normalised.
  EXPECT_EQ(CastExpr(p, x, "const char *", "char *").value, x);
  // Equal types are settled before the expression is looked at, so a null expression passes
  // without an error. With differing types it is an error, as the end of the Failures test shows.
  auto [none, err] = CastExpr(p, nullptr, "int", "int");
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(err);
  // Unchanged results are the node itself too, never a copy.
  EXPECT_EQ(CastExpr(p, x, "long", "int").value, x);
  // The value comes back unchanged, but this pair still records a warning; WarningIsRecordedOnce
  // checks that half.
  EXPECT_EQ(CastExpr(p, x, "struct a", "struct b").value, x);
  // Kept as they are whatever the target.
  EXPECT_EQ(CastExpr(p, x, "FILE *", "struct _IO_FILE *").value, x);
  EXPECT_EQ(CastExpr(p, x, "struct _IO_FILE *", "FILE *").value, x);
  EXPECT_EQ(CastExpr(p, x, "va_list", "int").value, x);
  EXPECT_EQ(CastExpr(p, x, "int (int)", "int").value, x);
}

// The exact texts matter because errors nest: when a cast calls itself with a resolved type, the
// "cannot casting" prefix appears once for each level.
TEST(CastExpr, Failures) {
  struct Case {
    std::string from, to;
    bool unchanged;  // x comes back, else no expression
    std::string err;
  };
  // How the node prints inside an error. It matches only while ident sets nothing but the name,
  // leaving the position zero and the object nil.
  const std::string xValue = "&ast.Ident{NamePos:0, Name:\"x\", Obj:(*ast.Object)(nil)}";
  // The typedef lists start from the type asked about, so the same cycle reads [A B] from A and [B
  // A] from B. The bad_t row has two prefixes: the typedef is replaced by its base "a:b" and the
  // cast starts again.
  const std::vector<Case> cases = {
      {"", "int", false, "cannot casting { -> int}. err = cFromType is empty"},
      {"int", "", false, "cannot casting {int -> }. err = cToType is empty"},
      {"a:b", "const int", false,
       "cannot casting {a:b -> const int}. err = found mistake `cFromType` `a:b` C type : " + xValue},
      {"const int", "a:b", false,
       "cannot casting {const int -> a:b}. err = found mistake `cToType` `a:b` C type: " + xValue},
      {"A", "int", true, "cannot casting {A -> int}. err = recursive typedef A in : [A B]"},
      {"int", "B", true, "cannot casting {int -> B}. err = recursive typedef B in : [B A]"},
      {"anonymous union", "int", true,
       "cannot casting {anonymous union -> int}. err = cannot resolve type '' : probably an incorrect type "
       "translation 1"},
      {"void *", "foo *", false,
       "cannot casting {void * -> foo *}. err = cannot resolve type 'foo' : I couldn't find an appropriate Go "
       "type for the C type 'foo'."},
      {"int", "bad_t", false,
       "cannot casting {int -> bad_t}. err = cannot casting {int -> a:b}. err = found mistake `cToType` `a:b` C "
       "type: " +
           xValue},
      {"foo_t", "int", true,
       "cannot casting {foo_t -> int}. err = cannot resolve type 'foo' : I couldn't find an appropriate Go type "
       "for the C type 'foo'."},
      {"int", "foo", true,
       "cannot casting {int -> foo}. err = cannot resolve type 'foo' : I couldn't find an appropriate Go type for "
       "the C type 'foo'."},
      {"foo", "_Bool", false,
       "cannot casting {foo -> _Bool}. err = cannot casting {foo -> bool}. err = cannot resolve type 'foo' : I "
       "couldn't find an appropriate Go type for the C type 'foo'."},
  };
  for (const Case& c : cases) {
    Program p = NewProgram();
    // A and B name each other to form a cycle, bad_t leads to a text refused as a C type, and
    // foo_t leads to a name with no Go type.
    p.TypedefType["A"] = "B";
    p.TypedefType["B"] = "A";
    p.TypedefType["bad_t"] = "a:b";
    p.TypedefType["foo_t"] = "foo";
    ast::Ident* x = ident(p, "x");
    auto [result, err] = CastExpr(p, x, c.from, c.to);
    EXPECT_EQ(err.Text(), c.err) << c.from << " -> " << c.to;
    if (c.unchanged) {
      EXPECT_EQ(result, x) << c.from << " -> " << c.to;
    } else {
      EXPECT_EQ(result, nullptr) << c.from << " -> " << c.to;
    }
  }
  Program p = NewProgram();
  auto [none, err] = CastExpr(p, nullptr, "int", "long");
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(err.Text(), "cannot casting {int -> long}. err = expr is nil");
  // A malformed source type is reported ahead of the null expression, which then prints as <nil>.
  EXPECT_EQ(CastExpr(p, nullptr, "a:b", "int").err.Text(),
            "cannot casting {a:b -> int}. err = found mistake `cFromType` `a:b` C type : <nil>");
}

// The casts of testdata/conversions.c as clang 14 marks them, with the C
// type of the cast's operand as the source type; a null pointer constant
// has the translation's own type for it.
TEST(CastExpr, ClangCasts) {
  // The dump must parse without errors, or a node lost on the way would show up only as a puzzling
  // difference in the final list.
  auto dump = testing::TreeOfDump(testing::ReadTestdata("conversions.c.dump"));
  ASSERT_TRUE(dump.errs.empty());
  std::vector<std::string> seen;
  for (zolv::ast::Node* node : testing::AllNodes(dump)) {
    std::string kind, to;
    if (auto* n = zolv::ast::As<zolv::ast::ImplicitCastExpr>(node)) {
      kind = n->Kind, to = n->Type;
    } else if (auto* n = zolv::ast::As<zolv::ast::CStyleCastExpr>(node)) {
      kind = n->Kind, to = n->Type;
    } else {
      continue;
    }
    // These two kinds read a variable's value or discard a result, so they are left out of the
    // list.
    if (kind == "LValueToRValue" || kind == "ToVoid") continue;
    const std::string* operandType = zolv::ast::GetTypeIfExist(base::At(node->Children(), 0));
    ASSERT_NE(operandType, nullptr);
    const std::string null(NullPointer);
    // A pointer is chosen here, so the string for the null type has to be a named local that
    // outlives the call below.
    const std::string* from = kind == "NullToPointer" ? &null : operandType;
    Program p = NewProgram();
    auto [result, err] = CastExpr(p, ident(p, "x"), *from, to);
    EXPECT_FALSE(err) << err.Text();
    std::string line = kind + ": " + *from + " -> " + to + " = " + Print(result);
    // The Program is new for this cast, so a message found here belongs to it. It is added to the
    // line to have the result and its warning compared together.
    if (!p.Messages().empty()) line += " " + p.Messages()[0];
    seen.push_back(line);
  }
  const std::vector<std::string> want = {
      "FloatingToBoolean: double -> _Bool = noarch.BoolToInt(x != 0)",
      "IntegralToBoolean: int -> _Bool = noarch.BoolToInt(x != 0)",
      "PointerToBoolean: char * -> _Bool = noarch.BoolToInt(x != nil)",
      "IntegralToPointer: long -> int * = x // Warning cannot cast types `long`->`int *`",
      "NullToPointer: NullPointerType * -> int * = nil",
      "NullToPointer: NullPointerType * -> int * = nil",
  };
  EXPECT_EQ(seen, want);
}

// A C integer becomes a pointer only when it is the literal 0.
TEST(CastExpr, ZeroLiteralToPointer) {
  // One Program serves all twelve combinations of zero and target, so the single check after the
  // loops proves that none of them left a warning.
  Program p = NewProgram();
  auto paren = [&](ast::Expr* x) {
    auto* n = p.Arena().New<ast::ParenExpr>();
    n->X = x;
    return n;
  };
  // An identifier spelled "0" counts as zero as well as a literal does, and two layers of
  // parentheses do not hide it.
  for (ast::Expr* zero : std::vector<ast::Expr*>{literal(p, golang::token::INT, "0"), ident(p, "0"),
                                                 paren(paren(literal(p, golang::token::INT, "0")))}) {
    for (std::string to : {"int *", "char *", "struct s *", "int [3]"}) {
      auto [result, err] = CastExpr(p, zero, "int", to);
      EXPECT_FALSE(err);
      EXPECT_EQ(Print(result), "nil") << Print(zero) << " -> " << to;
    }
  }
  EXPECT_TRUE(p.Messages().empty());
  ast::Expr* one = literal(p, golang::token::INT, "1");
  EXPECT_EQ(CastExpr(p, one, "long", "int *").value, one);
  EXPECT_EQ(p.Messages(), std::vector<std::string>{warning("long", "int *")});
}

TEST(CastExpr, StringLiteralToBytes) {
  Program p = NewProgram();
  p.Structs["string"] = std::make_shared<program::Struct>();
  p.Structs.at("string")->Name = "string";
  // The C++ raw string keeps the escapes as Go source, so CastExpr has to unquote them. Five bytes
  // result, then the terminating 0 that C expects; byte 0xe9 prints as the character 'é'.
  auto [result, err] = CastExpr(p, literal(p, golang::token::STRING, R"("a\n\"\x00\xe9")"), "struct string", "char *");
  EXPECT_FALSE(err) << err.Text();
  EXPECT_EQ(Print(result), R"([]byte{'a', '\n', '"', '\x00', 'é', 0})");
  // A raw literal unquotes as well.
  EXPECT_EQ(Print(CastExpr(p, literal(p, golang::token::STRING, "`a\\`"), "struct string", "char *").value),
            R"([]byte{'a', '\\', 0})");
  // A value that is not a literal is left to the later rules.
  ast::Ident* x = ident(p, "x");
  EXPECT_EQ(CastExpr(p, x, "struct string", "char *").value, x);

  // An unterminated literal panics instead of returning an error, so the call runs under Recover.
  // The ASSERT keeps the optional from being read when nothing was thrown.
  auto fault =
      base::Recover([&] { (void)CastExpr(p, literal(p, golang::token::STRING, "\"bad"), "struct string", "char *"); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(base::PanicText(*fault), "Failed to Unquote \"bad\n");
}

TEST(CastExpr, WarningIsRecordedOnce) {
  Program p = NewProgram();
  ast::Ident* x = ident(p, "x");
  EXPECT_EQ(CastExpr(p, x, "struct a", "struct b").value, x);
  EXPECT_EQ(p.Messages(), std::vector<std::string>{"// Warning cannot cast types `struct a`->`struct b`"});
  // The support import is added even though the expression is unchanged. Comparing the full list
  // also shows that a new Program starts without imports.
  EXPECT_EQ(p.Imports(), std::vector<std::string>{support()});
}

}  // namespace
}  // namespace zolv::types
