// The union declarations compiled, vetted and run by Debian's Go, beside
// clang's build of a C program that does the same with the same unions of
// testdata/unions/unions.c. Fails (never skips) when go or clang is missing.
#include <gtest/gtest.h>

#include <string>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/unions.h"
#include "zolv/transpiler/unions_test_support.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::unionInputs;

// Reads and writes through the members, fresh unions and copies; each line
// of output is one C fact.
constexpr const char* kCProgram = R"(#include <stdio.h>
#include <string.h>
union number { int i; float f; };
union wide { double d; char bytes[8]; long l; };
union keywords { int type; float range; };
int main() {
  union number n;
  memset(&n, 0, sizeof n);
  printf("fresh %d %g\n", n.i, n.f);
  n.f = 1.0f;
  printf("bits %d\n", n.i);
  union number c = n;
  c.i = 7;
  printf("copy %d %d\n", n.i, c.i);
  n.i = 9;
  printf("copy %d %d\n", n.i, c.i);
  union wide w;
  w.d = 1.5;
  for (int k = 0; k < 8; k++) printf(" %d", (unsigned char)w.bytes[k]);
  printf("\n");
  w.bytes[7] = 0x40;
  printf("double %g\n", w.d);
  union keywords k;
  k.range = -2.0f;
  printf("keywords %d\n", k.type);
  return 0;
}
)";

constexpr const char* kGoMain = R"(
func main() {
	var n number
	fmt.Printf("fresh %d %v\n", *n.i(), *n.f())
	var fresh number
	copied := fresh.copy()
	fmt.Printf("copy of fresh %d\n", *copied.i())
	*n.f() = 1.0
	fmt.Printf("bits %d\n", *n.i())
	c := n.copy()
	*c.i() = 7
	fmt.Printf("copy %d %d\n", *n.i(), *c.i())
	*n.i() = 9
	fmt.Printf("copy %d %d\n", *n.i(), *c.i())
	var w wide
	*w.d() = 1.5
	for k := 0; k < 8; k++ {
		fmt.Printf(" %d", (*w.bytes())[k])
	}
	fmt.Printf("\n")
	(*w.bytes())[7] = 0x40
	fmt.Printf("double %v\n", *w.d())
	var k keywords
	*k.range_() = -2.0
	fmt.Printf("keywords %d\n", *k.type_())
	// Go values larger than their C members (a slice for a C pointer).
	var h holder
	*h.p() = []int32{1, 2, 3}
	fmt.Printf("slice %d %d\n", len(*h.p()), (*h.p())[2])
	*h.v() = "text"
	fmt.Printf("interface %v\n", *h.v())
}
)";

TEST(UnionOracle, MembersShareTheBytesAsInC) {
  Fixture f("unions", "unions.c");
  ASSERT_EQ(f.error, "");
  std::string source = "package main\n\nimport (\n\t\"fmt\"\n\t\"unsafe\"\n)\n\n";
  for (const char* name : {"number", "wide", "keywords", "holder"}) {
    testing::UnionInputs in = unionInputs(f, name);
    auto [decls, err] = transpileUnion(f.p.Arena(), name, in.size, in.fields);
    ASSERT_FALSE(err) << name << ": " << err.Text();
    source += GoText(decls) + "\n";
  }
  source += kGoMain;

  tests::gosupport::GoModule module;
  module.Write("unions/main.go", source);
  module.Write("c/unions.c", kCProgram);
  ASSERT_FALSE(module.Error()) << module.Error().Text();

  base::ProcessResult clang = base::Run({ZOLV_CLANG, "-w", "-o", module.Path() + "/unions_c", module.Path() + "/c/unions.c"});
  ASSERT_FALSE(clang.err) << clang.stderr_text;
  base::ProcessResult c = base::Run({module.Path() + "/unions_c"});
  ASSERT_FALSE(c.err) << c.err.Text();

  base::ProcessResult go = module.Go({"run", "./unions"});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stdout_text << "\n" << source;
  // C's memset stands for the fresh union, and Go's %v prints 0 as C's %g.
  std::string want = c.stdout_text;
  want.insert(want.find('\n') + 1, "copy of fresh 0\n");
  want += "slice 3 3\ninterface text\n";
  EXPECT_EQ(go.stdout_text, want) << source;

  base::ProcessResult vetted = module.Go({"vet", "./unions"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
}

}  // namespace
}  // namespace zolv::transpiler
