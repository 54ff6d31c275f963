// The conversions that both the printed-text test and the Go toolchain test
// check: C types, the expected Go text for the expression x, and what the
// conversion leaves in the Program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zolv/program/program.h"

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
      {"void *", "int *", "x.([]int32)"},
      {"void *", "void **", "x.([]interface{})"},
      {"void *", "char *", "x.([]byte)"},
      {"void *", "FILE *", "x.(*noarch.File)", false, true},
      {"void *", "struct tm *", "x.([]noarch.Tm)", false, true},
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

}  // namespace zolv::types::testing
