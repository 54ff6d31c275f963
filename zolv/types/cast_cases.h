// The conversions that both the printed-text test and the Go toolchain test
// check: C types, the expected Go text for the expression x, and what the
// conversion leaves in the Program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "golang/ast/ast.h"
#include "golang/token/token.h"
#include "zolv/program/program.h"
#include "zolv/util/builders.h"

namespace zolv::types::testing {

struct CastCase {
  std::string from, to;
  std::string result;    // the conversion of the identifier x, in gofmt layout
  bool warns = false;    // records "cannot cast types ..."
  bool support = false;  // imports the support package
};

// The names the cases use: two typedefs, and records whose Go names reach
// the rules that C library types alone never reach.
inline void Register(program::Program& p) {
  p.TypedefType["myint"] = "int";
  p.TypedefType["mybool"] = "_Bool";
  auto record = [&](const std::string& key, const std::string& name) {
    auto s = std::make_shared<program::Struct>();
    s->Name = name;
    p.Structs[key] = s;
  };
  record("bytes", "bytes");
  record("zolv_bytes", "[]byte");
  record("zolv_struct arr", "[10]byte");
  record("zolv_struct str", "string");
  record("zolv_struct num", "int64");
}

// The assertion of x to the Go type T that gives T's nil for a nil x.
inline std::string NilSafe(const std::string& goType) {
  return "func(zolvValue interface{}) " + goType + " {\n\tif zolvValue == nil {\n\t\treturn nil\n\t}\n\treturn zolvValue.(" +
         goType + ")\n}(x)";
}

inline const std::vector<CastCase>& CastCases() {
  static const std::vector<CastCase> cases = {
      {"int", "int", "x"},
      {"int", "bool", "x != 0"},
      {"double", "bool", "x != 0"},
      {"char *", "bool", "x != nil"},
      {"void *", "bool", "x != nil"},
      {"int (int)", "bool", "x != nil"},
      {"int (int)", "int (*)(int)", "x"},
      {"double", "int", "int32(x)"},
      {"int", "char", "byte(x)"},
      {"float", "double", "float64(x)"},
      {"unsigned char", "int", "int32(x)"},
      {"size_t", "int", "int32(x)"},
      {"ssize_t", "int", "int32(x)", false, true},
      {"int", "ssize_t", "noarch.SsizeT(x)", false, true},
      {"long", "int", "x"},
      // _Bool is a typedef of int, whose Go type int32 comes first.
      {"_Bool", "int", "int32((x))"},
      {"_Bool", "bool", "int32((x)) != 0"},
      {"bool", "int", "noarch.BoolToInt(x)", false, true},
      {"bool", "char", "byte(noarch.BoolToInt(x))", false, true},
      // C's _Bool holds 0 or 1.
      {"int", "_Bool", "noarch.BoolToInt(x != 0)", false, true},
      {"double", "_Bool", "noarch.BoolToInt(x != 0)", false, true},
      {"char *", "_Bool", "noarch.BoolToInt(x != nil)", false, true},
      {"bool", "_Bool", "noarch.BoolToInt(x)", false, true},
      {"myint", "_Bool", "noarch.BoolToInt(int32((x)) != 0)", false, true},
      {"int", "mybool", "mybool((noarch.BoolToInt(x != 0)))", false, true},
      {"void *", "int *", NilSafe("[]int32")},
      {"void *", "void **", NilSafe("[]interface{}")},
      {"void *", "char *", NilSafe("[]byte")},
      {"void *", "FILE *", NilSafe("*noarch.File"), false, true},
      {"void *", "struct tm *", NilSafe("[]noarch.Tm"), false, true},
      {"char *", "void *", "x"},
      {"va_list", "struct __va_list_tag *", "x"},
      {"NullPointerType *", "char *", "nil"},
      {"enum color", "int", "int32((x))"},
      {"enum color", "char", "byte(int32((x)))"},
      {"int", "enum color", "color((x))"},
      {"myint", "long", "int32((x))"},
      {"int", "myint", "myint((x))"},
      {"null", "char **", "nil"},
      {"null", "double", "0"},
      {"null", "bool", "false"},
      {"null", "char *", "nil"},
      {"bytes", "bool", "!noarch.CStringIsNull(x)", false, true},
      {"struct arr", "struct str", "string(x[:9])"},
      {"struct num", "int", "int32(x)"},
      {"int", "struct num", "int64(x)"},
      // No Go conversion makes a slice of a number.
      {"int", "char *", "x", true},
      {"int", "struct s *", "x", true},
      {"struct a", "struct b", "x", true, true},
      {"int", "struct s", "x", true, true},
  };
  return cases;
}

// Constants converted between Go number types, as ConvertNumber makes
// them: the constant (built from Go syntax), the two Go types, the printed
// conversion, and the value C gives for it, as Go's fmt prints it.
struct ConstantCase {
  std::function<golang::ast::Expr*(golang::ast::Arena&)> constant;
  std::string from, to;
  std::string converted;
  std::string value;
};

inline const std::vector<ConstantCase>& ConstantCases() {
  namespace ast = golang::ast;
  namespace token = golang::token;
  using Arena = ast::Arena;
  auto lit = [](Arena& a, int64_t v) { return util::NewIntLit(a, v); };
  static const std::vector<ConstantCase> cases = {
      // One literal: folded, wrapped to the width of the target.
      {[=](Arena& a) { return util::NewUnaryExpr(a, lit(a, 1), token::SUB); }, "int32", "uint32", "uint32(4294967295)",
       "4294967295"},
      {[=](Arena& a) { return util::NewParenExpr(a, util::NewUnaryExpr(a, lit(a, 1), token::SUB)); }, "int32", "byte",
       "byte(255)", "255"},
      {[=](Arena& a) { return lit(a, 300); }, "int32", "uint8", "uint8(44)", "44"},
      {[=](Arena& a) { return util::NewUnaryExpr(a, lit(a, 129), token::SUB); }, "int32", "int8", "int8(127)", "127"},
      {[=](Arena& a) { return util::NewBasicLit(a, token::INT, "18446744073709551615"); }, "uint64", "int64",
       "int64(-1)", "-1"},
      {[=](Arena& a) { return util::NewBasicLit(a, token::INT, "65"); }, "int32", "byte", "byte(65)", "65"},
      // A floating one truncates toward zero.
      {[=](Arena& a) { return util::NewFloatLit(a, 1.5); }, "float64", "int32", "int32(1)", "1"},
      {[=](Arena& a) { return util::NewUnaryExpr(a, util::NewFloatLit(a, 2.75), token::SUB); }, "float64", "int32",
       "int32(-2)", "-2"},
      // A larger one, through a variable of its own type.
      {[=](Arena& a) { return util::NewBinaryExpr(a, lit(a, 0), token::SUB, lit(a, 1)); }, "int32", "uint32",
       "func() uint32 {\n\tvar zolv_temp_name int32 = 0 - 1\n\treturn uint32(zolv_temp_name)\n}()", "4294967295"},
      {[=](Arena& a) { return util::NewBinaryExpr(a, lit(a, 5), token::QUO, util::NewBasicLit(a, token::FLOAT, "2.0")); },
       "float64", "int32", "func() int32 {\n\tvar zolv_temp_name float64 = 5 / 2.0\n\treturn int32(zolv_temp_name)\n}()",
       "2"},
      {[=](Arena& a) { return util::NewBinaryExpr(a, lit(a, 3), token::MUL, lit(a, 100)); }, "int32", "int8",
       "func() int8 {\n\tvar zolv_temp_name int32 = 3 * 100\n\treturn int8(zolv_temp_name)\n}()", "44"},
      {[=](Arena& a) { return util::NewBinaryExpr(a, util::NewBasicLit(a, token::CHAR, "'a'"), token::ADD, lit(a, 200)); },
       "int32", "byte", "func() byte {\n\tvar zolv_temp_name int32 = 'a' + 200\n\treturn byte(zolv_temp_name)\n}()",
       "41"},
      // What Go accepts stays.
      {[=](Arena& a) { return util::NewBinaryExpr(a, lit(a, 1), token::ADD, lit(a, 2)); }, "int32", "float64",
       "float64(1 + 2)", "3"},
      {[=](Arena& a) { return util::NewBinaryExpr(a, lit(a, 1), token::ADD, lit(a, 2)); }, "int32", "int64",
       "int64(1 + 2)", "3"},
  };
  return cases;
}

}  // namespace zolv::types::testing
