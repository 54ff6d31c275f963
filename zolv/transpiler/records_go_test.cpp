// The record declarations of testdata/records/records.c compiled, vetted and
// run by Debian's Go. Fails (never skips) when go is missing.
#include <gtest/gtest.h>

#include <string>

#include "base/process.h"
#include "tests/gosupport/go_module.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;

// Uses every record: the zero record holds every dimension of its arrays,
// as C's does.
constexpr const char* kGoMain = R"(
func main() {
	var a arrays
	a.m[3][4] = 7
	a.tail[2] = 'z'
	fmt.Println(a.m[3][4], len(a.m), len(a.m[0]), string(a.tail[2]))
	var h holder
	*h.implicit_unionS_union_at_testdata_records_records_c_13_3.i() = 5
	h.tag = 1
	fmt.Println(*h.implicit_unionS_union_at_testdata_records_records_c_13_3.i(), h.tag)
	var u U
	*u.d() = 1.5
	fmt.Println(*u.d())
	o := outer{after: 2}
	o.in.a = 3
	fmt.Println(o.in.a, o.after)
	c := callbacks{f: func(x int32) int32 { return x + 1 }}
	fmt.Println(c.f(41))
	p := plain{x: 1, y: 2.5, name: []byte("n"), type_: 4}
	b := bits{implicit_int: 1, implicit_int1: 2}
	w := withenum{color: GREEN}
	l := lastchild{x: 1}
	l.implicit_structS_struct_at_testdata_records_records_c_23_27.y = 2
	fmt.Println(p.x, p.y, string(p.name), p.type_, b.implicit_int1, w.color, l.implicit_structS_struct_at_testdata_records_records_c_23_27.y)
}
)";

// Joins the Go text of all listed records with kGoMain into one program, so a wrong field name,
// type or array length shows up as a compile error or different output.
TEST(RecordOracle, DeclarationsCompileVetAndRun) {
  Fixture f("records", "records.c");
  ASSERT_EQ(f.error, "");
  // Go refuses unused imports, so both must be needed: fmt by kGoMain and unsafe by the union
  // declarations.
  std::string source = "package main\n\nimport (\n\t\"fmt\"\n\t\"unsafe\"\n)\n\n";
  for (const char* name :
       {"Point", "plain", "bits", "outer", "holder", "U", "arrays", "callbacks", "lastchild", "withenum"}) {
    // All records share the fixture's program, so what one registers is visible to those after it.
    auto [decls, err] = transpileRecordDecl(*f.Find<ast::RecordDecl>(name), f.p);
    ASSERT_FALSE(err) << name << ": " << err.Text();
    source += GoText(decls) + "\n";
  }
  source += kGoMain;

  tests::gosupport::GoModule module;
  module.Write("records/main.go", source);
  ASSERT_FALSE(module.Error()) << module.Error().Text();
  base::ProcessResult go = module.Go({"run", "./records"});
  ASSERT_FALSE(go.err) << go.err.Text() << "\n" << go.stdout_text << "\n" << source;
  EXPECT_EQ(go.stdout_text, "7 4 5 z\n5 1\n1.5\n3 2\n42\n1 2.5 n 4 2 1 2\n") << source;
  // A separate step, because go run compiles without vetting.
  base::ProcessResult vetted = module.Go({"vet", "./records"});
  EXPECT_FALSE(vetted.err) << vetted.stdout_text;
}

}  // namespace
}  // namespace zolv::transpiler
