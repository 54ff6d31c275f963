// The predicates and shape helpers on the texts clang 14 prints and on
// typedef chains, cycles included.
#include "zolv/types/predicates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/panic.h"

namespace zolv::types {
namespace {

using program::NewProgram;
using program::Program;

// Each row runs on its own new Program, so the answers rest on what NewProgram sets up and on no
// typedef added here. The isSigned column is false just where the text holds the word "unsigned";
// "size_t", "char *[3]" and even the empty text count as signed.
TEST(Predicates, ClangTextsOnAFreshProgram) {
  struct Case {
    std::string text;
    // The integer column follows exact spellings: "int" and "unsigned short int" count, while
    // "short int", "const int", "volatile int" and both char types do not, so a qualifier has to
    // be removed before asking.
    bool integer, floating, isSigned, pointer, array;
  };
  const std::vector<Case> cases = {
      {"int", true, false, true, false, false},          {"unsigned long", true, false, false, false, false},
      {"size_t", true, false, true, false, false},       {"char", false, false, true, false, false},
      {"signed char", false, false, true, false, false}, {"_Bool", true, false, true, false, false},
      {"long double", false, true, true, false, false},  {"volatile int", false, false, true, false, false},
      {"char *[3]", false, false, true, true, true},     {"int (*)(int)", false, false, true, true, false},
      {"int[2][3]", false, false, true, false, true},    {"const int", false, false, true, false, false},
      {"float", false, true, true, false, false},        {"unsigned short int", true, false, false, false, false},
      {"short int", false, false, true, false, false},   {"", false, false, true, false, false},
  };
  for (const Case& c : cases) {
    Program p = NewProgram();
    EXPECT_EQ(IsCInteger(p, c.text), c.integer) << c.text;
    EXPECT_EQ(IsCFloat(p, c.text), c.floating) << c.text;
    EXPECT_EQ(IsSigned(p, c.text), c.isSigned) << c.text;
    EXPECT_EQ(IsCPointer(c.text, &p), c.pointer) << c.text;
    EXPECT_EQ(IsCArray(c.text, &p), c.array) << c.text;
    // IsPointer is the wider question: it also holds for arrays, so "int[2][3]" passes here
    // although IsCPointer is false for it.
    EXPECT_EQ(IsPointer(c.text, &p), c.pointer || c.array) << c.text;
  }
}

// All names share one Program and reach their type in one or two steps: "name_t" goes through
// "str" to "char *", and "count_t" through "myint" to "int".
TEST(Predicates, TypedefChains) {
  Program p = NewProgram();
  p.TypedefType["str"] = "char *";
  p.TypedefType["name_t"] = "str";
  p.TypedefType["buf_t"] = "char [8]";
  p.TypedefType["myint"] = "int";
  p.TypedefType["count_t"] = "myint";
  p.TypedefType["real"] = "long double";
  p.TypedefType["uint"] = "unsigned int";
  // These two names pull the name and the type apart: "unsigned_t" holds the word and is unsigned,
  // "unsigned_int_t" holds the word but stands for a signed type.
  p.TypedefType["unsigned_t"] = "unsigned int";
  p.TypedefType["unsigned_int_t"] = "int";

  EXPECT_TRUE(IsCPointer("str", &p));
  // Without a Program there are no typedefs to follow, so the name is judged by its own text,
  // which has no star.
  EXPECT_FALSE(IsCPointer("str", nullptr));
  EXPECT_TRUE(IsPointer("str", &p));
  EXPECT_TRUE(IsCPointer("name_t", &p));
  EXPECT_TRUE(IsCArray("buf_t", &p));
  EXPECT_FALSE(IsCArray("buf_t", nullptr));
  // "str" ends in a pointer, and the array test must not accept that in place of a bracket.
  EXPECT_FALSE(IsCArray("str", &p));
  EXPECT_TRUE(IsCInteger(p, "count_t"));
  EXPECT_TRUE(IsCFloat(p, "real"));
  EXPECT_FALSE(IsCInteger(p, "real"));
  // A typedef is followed only when its name holds "unsigned".
  EXPECT_TRUE(IsSigned(p, "uint"));
  EXPECT_FALSE(IsSigned(p, "unsigned_t"));
  // The word in the name only starts the walk; the answer comes from the type at its end, here
  // "int".
  EXPECT_TRUE(IsSigned(p, "unsigned_int_t"));
  EXPECT_FALSE(IsSigned(p, "unsigned long"));
}

// A → B → A never ends in C input; here it ends the walk with false.
TEST(Predicates, TypedefCycleIsFalse) {
  Program p = NewProgram();
  p.TypedefType["A"] = "B";
  p.TypedefType["B"] = "A";
  // The sign test does not follow a name without "unsigned", so A and B alone would never bring it
  // into a cycle. This second pair does.
  p.TypedefType["unsigned A"] = "unsigned B";
  p.TypedefType["unsigned B"] = "unsigned A";
  EXPECT_FALSE(IsCArray("A", &p));
  EXPECT_FALSE(IsCPointer("A", &p));
  EXPECT_FALSE(IsPointer("B", &p));
  EXPECT_FALSE(IsCInteger(p, "A"));
  EXPECT_FALSE(IsCFloat(p, "A"));
  // Here false is the answer of a walk that found no type, and a caller cannot tell it from that
  // of a really unsigned type.
  EXPECT_FALSE(IsSigned(p, "unsigned A"));
  // The shortest cycle, a name that stands for itself, has to stop after a single step.
  p.TypedefType["self"] = "self";
  EXPECT_FALSE(IsCInteger(p, "self"));
}

// Every spelling of the FILE pointer that the translation meets, as clang
// writes it: the others, FILE itself among them, are no Go pointer.
TEST(Predicates, FilePointer) {
  // The rejected rows differ from the accepted ones by a space, a star, a qualifier or the
  // "struct" keyword, which pins a match on the whole text.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"FILE *", true},  {"struct _IO_FILE *", true}, {"FILE", false},     {"FILE **", false},
      {"FILE*", false},  {"const FILE *", false},    {"_IO_FILE *", false}, {"", false},
  };
  for (const auto& [text, file] : cases) EXPECT_EQ(IsFilePointer(text), file) << text;
}

// The Go type texts ResolveType gives, and those it leaves of C types Go
// has no form of, which no declaration can hold.
TEST(Predicates, GoTypeText) {
  // The whole text has to be one type. "int32; var x int" begins with a valid type and is still
  // rejected, because the rest would become code of its own in a declaration. "* va_list" is
  // accepted with its space, as ResolveType returns it that way.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"int32", true},
      {"[][]byte", true},
      {"*noarch.File", true},
      {"noarch.PtrdiffT", true},
      {"* va_list", true},
      {"interface{}", true},
      {"func(int32 , []byte)(int32)", true},
      {"func(interface{})()", true},
      {"[]func()(float64)", true},
      {"", false},
      {"_Complex float", false},
      {"unsigned __int128", false},
      {"__attribute__((__vector_size__(4 * sizeof(float)))) float", false},
      {"struct s", false},
      {"[]", false},
      {"int32; var x int", false},
      {"int32 = 1", false},
      {"int32 // a comment", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(IsGoTypeText(text), valid) << text;
}

TEST(Predicates, TypedefChainEnd) {
  Program p = NewProgram();
  p.TypedefType["name_t"] = "str";
  p.TypedefType["str"] = "char *";
  p.TypedefType["A"] = "B";
  p.TypedefType["B"] = "A";
  EXPECT_EQ(TypedefChainEnd(p, "name_t"), "char *");
  // A text that is no typedef name is its own end and comes back unchanged.
  EXPECT_EQ(TypedefChainEnd(p, "char *"), "char *");
  EXPECT_EQ(TypedefChainEnd(p, "_Bool"), "int");
  // A cycle stops at the name met again.
  EXPECT_EQ(TypedefChainEnd(p, "A"), "A");
  // The result depends on where the walk begins: from B it visits A and meets B again, so the
  // answer is B and not A.
  EXPECT_EQ(TypedefChainEnd(p, "B"), "B");
}

TEST(Predicates, SmallOnes) {
  EXPECT_TRUE(IsCUnsignedType("unsigned int"));
  // The bare word gives false although C reads it as "unsigned int", so the base type has to be
  // spelled out.
  EXPECT_FALSE(IsCUnsignedType("unsigned"));
  EXPECT_TRUE(IsDereferenceType("char *"));
  EXPECT_TRUE(IsDereferenceType("int [3]"));
  // An unmatched bracket passes too, so a true answer does not mean the text is well formed.
  EXPECT_TRUE(IsDereferenceType("x]"));
  EXPECT_FALSE(IsDereferenceType("int"));
  EXPECT_TRUE(IsGoBaseType("rune"));
  EXPECT_TRUE(IsGoBaseType("complex128"));
  EXPECT_FALSE(IsGoBaseType("noarch.File"));
  // One trailing space is enough to miss the name, so the text has to be trimmed beforehand.
  EXPECT_FALSE(IsGoBaseType("int32 "));

  Program p = NewProgram();
  for (std::string op : {"==", "!=", ">", ">=", "<", "<="}) {
    EXPECT_EQ(ResolveTypeForBinaryOperator(p, op, "int", "double"), "bool") << op;
  }
  // Outside the comparisons the left operand's type is the answer: "int" + "double" gives "int",
  // without C's usual conversion to double, and "&&" gives "char *" and not "bool".
  EXPECT_EQ(ResolveTypeForBinaryOperator(p, "+", "int", "double"), "int");
  EXPECT_EQ(ResolveTypeForBinaryOperator(p, "&&", "char *", "int"), "char *");
}

TEST(Predicates, NullExpr) {
  // The helpers below return raw pointers to nodes allocated here, so the arena has to outlive
  // every use of them.
  golang::ast::Arena arena;
  auto literal = [&](golang::token::Token kind, const char* value) {
    auto* n = arena.New<golang::ast::BasicLit>();
    n->Kind = kind;
    n->Value = value;
    return n;
  };
  auto paren = [&](golang::ast::Expr* x) {
    auto* n = arena.New<golang::ast::ParenExpr>();
    n->X = x;
    return n;
  };
  auto* zeroIdent = arena.New<golang::ast::Ident>();
  zeroIdent->Name = "0";
  EXPECT_TRUE(IsNullExpr(paren(literal(golang::token::INT, "0"))));
  // The literal's kind plays no part: a STRING whose Value is "0" passes like an INT. The
  // parentheses do matter, since the bare literal fails on the next line.
  EXPECT_TRUE(IsNullExpr(paren(literal(golang::token::STRING, "0"))));
  EXPECT_FALSE(IsNullExpr(literal(golang::token::INT, "0")));
  EXPECT_FALSE(IsNullExpr(paren(literal(golang::token::FLOAT, "0.0"))));
  // An identifier spelled "0" has the right text but is no BasicLit, so the node type is tested as
  // well.
  EXPECT_FALSE(IsNullExpr(paren(zeroIdent)));
  // Parentheses around nothing, and no expression at all, have to give false without being
  // dereferenced.
  EXPECT_FALSE(IsNullExpr(paren(nullptr)));
  EXPECT_FALSE(IsNullExpr(nullptr));
}

TEST(GetDereferenceType, NormalForms) {
  // An array loses its leftmost dimension, as indexing does in C, so "int [2][3]" leaves "int
  // [3]"; a pointer loses its last star. "int (*) [4]" gives an empty text without an error, so a
  // caller has to look at both.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"int [2][3]", "int [3]"}, {"int [2][3][4]", "int [3][4]"}, {"char * [3]", "char *"},
      {"int [5]", "int"},        {"char **", "char *"},           {"int *", "int"},
      {"int (*) [4]", ""},       {"struct s *", "struct s"},
  };
  for (const auto& [text, want] : cases) {
    auto [got, err] = GetDereferenceType(text);
    EXPECT_FALSE(err) << text << ": " << err.Text();
    EXPECT_EQ(got, want) << text;
  }
  // "int" has no level left to remove, which is an error that names the text.
  auto [got, err] = GetDereferenceType("int");
  EXPECT_EQ(got, "");
  EXPECT_EQ(err.Text(), "error in GetDereferenceType : int");
}

TEST(GetArrayTypeAndSize, NormalForms) {
  struct Case {
    std::string text;
    std::string element;
    int64_t size;
  };
  // A size of -1 means that no sized dimension was found. The text may be changed even then, as
  // "int *int" shows, so it is the size that tells a caller whether to use the element. With a
  // size, the element keeps the remaining dimensions.
  const std::vector<Case> cases = {
      {"int [2][3]", "int [3]", 2},
      {"char * [3]", "char *", 3},
      {"char [10]", "char", 10},
      {"int (*) [4]", "int *", 4},
      {"char *(*)[5]", "char **", 5},
      {"double []", "double []", -1},
      {"int (*)(int)", "int *int", -1},
      {"int", "int", -1},
      {"int\t[2]", "", 2},
  };
  for (const Case& c : cases) {
    ArrayTypeAndSize got = GetArrayTypeAndSize(c.text);
    EXPECT_EQ(got.text, c.element) << c.text;
    EXPECT_EQ(got.size, c.size) << c.text;
  }
  // A size too large for 64 bits is raised as a panic, not returned, so Recover is needed to look
  // at its text.
  auto fault = base::Recover([] { (void)GetArrayTypeAndSize("int [99999999999999999999]"); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_TRUE(base::PanicText(*fault).starts_with("bad integer")) << base::PanicText(*fault);
}

TEST(GetAmountArraySize, Sizes) {
  Program p = NewProgram();
  p.TypedefType["buf_t"] = "char [8]";
  auto [six, err] = GetAmountArraySize("char [6]", p);
  EXPECT_FALSE(err);
  EXPECT_EQ(six, 6);
  // Only the outermost dimension counts: 2, not 3 and not the product 6.
  EXPECT_EQ(GetAmountArraySize("int [2][3]", p).value, 2);
  EXPECT_EQ(GetAmountArraySize("char *", p).err.Text(), "is not array: `char *`");
  // An array reached only through a typedef has no bracket of its own.
  auto viaTypedef = GetAmountArraySize("buf_t", p);
  // "buf_t" gets past the array test through its typedef, unlike "char *" above, and fails only
  // when the size is looked for in its own text.
  EXPECT_EQ(viaTypedef.value, 0);
  EXPECT_EQ(viaTypedef.err.Text(), "cannot found size of array in type : buf_t");
  EXPECT_EQ(GetAmountArraySize("double []", p).err.Text(), "cannot found size of array in type : double []");
  auto huge = GetAmountArraySize("char [99999999999999999999]", p);
  // The same oversized number that panics in GetArrayTypeAndSize is an ordinary error here, with
  // the value held at the largest int64_t.
  EXPECT_EQ(huge.value, INT64_MAX);
  EXPECT_EQ(huge.err.Text(), "strconv.Atoi: parsing \"99999999999999999999\": value out of range");
}

}  // namespace
}  // namespace zolv::types
