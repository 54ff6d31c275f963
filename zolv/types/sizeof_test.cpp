// SizeOf over the size tables, the texts clang 14 prints, records from
// committed clang 14 dumps (testdata/records.c, testdata/bools.c) and the
// guard stack.
#include "zolv/types/sizeof.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/panic.h"
#include "zolv/types/test_support.h"
#include "zolv/util/type_text.h"

namespace zolv::types {
namespace {

using program::NewProgram;
using program::Program;

struct SizeCase {
  std::string cType;
  int64_t size;
};

// All cases share one Program, so anything an earlier case registers is visible to later ones. A
// size of 0 must also come without an error, which separates an unknown text from a failed one.
void expectSizes(Program& p, const std::vector<SizeCase>& cases) {
  for (const SizeCase& c : cases) {
    auto [size, err] = SizeOf(p, c.cType);
    EXPECT_FALSE(err) << c.cType << ": " << err.Text();
    EXPECT_EQ(size, c.size) << c.cType;
    EXPECT_TRUE(SizeofStack().empty()) << c.cType;
  }
}

TEST(SizeOf, Tables) {
  Program p = NewProgram();
  // The spelling decides: "long" is 8 but "long int" is 4, and "short int" has no table row and
  // ends at 0. "int [2][3]" is 2 * 3 * 4 = 24. "struct tm" is 0 because no such record is
  // registered here.
  expectSizes(p, {
                     {"int", 4},
                     {"unsigned int", 4},
                     {"float", 4},
                     {"char", 1},
                     {"unsigned char", 1},
                     {"signed char", 1},
                     {"void", 1},
                     {"long", 8},
                     {"unsigned long", 8},
                     {"long long", 8},
                     {"unsigned long long", 8},
                     {"double", 8},
                     {"long int", 4},
                     {"long unsigned int", 4},
                     {"short", 2},
                     {"unsigned short", 2},
                     {"short int", 0},
                     {"unsigned short int", 0},
                     {"long double", 16},
                     {"size_t", 4},
                     {"_Bool", 4},
                     {"bool", 1},
                     {"char *", 8},
                     {"void *", 8},
                     {"FILE", 8},
                     {"FILE *", 8},
                     {"struct _IO_FILE *", 8},
                     {"int [10]", 40},
                     {"int [2][3]", 24},
                     {"char *[3]", 24},
                     {"int (int)", 1},
                     {"int (*)(int)", 1},
                     {"int (*)[3]", 1},
                     {"enum color", 4},
                     {"struct tm", 0},
                     {"int32", 4},
                     {"complex128", 16},
                     {"rune", 4},
                     {"string", 0},
                     {"nothing", 0},
                     {"", 0},
                 });
}

// The texts as clang 14 prints them, on a fresh Program.
TEST(SizeOf, ClangTexts) {
  Program p = NewProgram();
  // Pointers to unregistered records still give 8, while "struct stat" itself gives 0. A parameter
  // list makes the size 1 even when it contains a "*", and "double[]" has no count of at least 1,
  // so it ends at 0.
  expectSizes(p, {
                     {"ptrdiff_t", 8},
                     {"wchar_t", 4},
                     {"time_t", 4},
                     {"uint8_t", 1},
                     {"int64_t", 8},
                     {"locale_t", 0},
                     {"_Float64", 0},
                     {"FILE *restrict", 8},
                     {"const char *const", 8},
                     {"char **restrict", 8},
                     {"volatile int", 4},
                     {"const volatile int *", 8},
                     {"const void *", 8},
                     {"const unsigned short **", 8},
                     {"int[2][3]", 24},
                     {"int (*)[4]", 1},
                     {"char[10]", 10},
                     {"double[]", 0},
                     {"va_list", 0},
                     {"struct __va_list_tag *", 8},
                     {"struct tm *", 8},
                     {"div_t", 0},
                     {"struct stat", 0},
                     {"struct __locale_struct *", 8},
                     {"void (*)(int)", 1},
                     {"int (void)", 1},
                     {"unsigned long (const char *)", 1},
                     {"int (const char *, ...)", 1},
                 });
}

TEST(SizeOf, WordsAreRemovedWholeOnly) {
  Program p = NewProgram();
  p.TypedefType["assigned"] = "char";
  p.TypedefType["designed"] = "long";
  // "assigned [4]" contains "signed " at offset 2, after an "s", so it is kept and gives 4 * 1. A
  // bare "signed" lacks the trailing blank that the removed word includes, so it stays and matches
  // no rule. "long signed int" becomes "long int", hence 4.
  expectSizes(p, {
                     {"assigned [4]", 4},
                     {"designed", 8},
                     {"signed", 0},
                     {"unsigned", 0},
                     {"long signed int", 4},
                     {"signed long long", 8},
                 });
}

TEST(SizeOf, TypedefsAndEnums) {
  Program p = NewProgram();
  p.TypedefType["myint"] = "int";
  p.TypedefType["row_t"] = "myint [3]";
  p.TypedefType["fn_t"] = "int (int)";
  p.EnumTypedefName.insert("colour_t");
  // "row_t [2]" is 2 times row_t, which is "myint [3]", which is 3 times 4: 12 for the row and 24
  // for the array. The enum typedef is sized as int.
  expectSizes(p, {{"myint", 4}, {"row_t", 12}, {"row_t [2]", 24}, {"fn_t", 1}, {"colour_t", 4}, {"myint *", 8}});
}

// Loads one dump of C records and registers chosen ones in a Program. The test framework builds a
// new fixture object for each test, so names written into the tree and registered records do not
// carry over.
class RecordLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    dump_ = testing::TreeOfDump(testing::ReadTestdata("records.c.dump"));
    // The message is evaluated just on failure, so errs[0] is not read when the list is empty.
    ASSERT_TRUE(dump_.errs.empty()) << dump_.errs[0].Text();
  }

  zolv::ast::RecordDecl& record(std::string_view name) {
    auto* r = testing::FindDecl<zolv::ast::RecordDecl>(dump_, name);
    // Throws because the ASSERT macros return void and cannot be used in a function that returns a
    // reference.
    if (r == nullptr) throw std::runtime_error("no record " + std::string(name));
    return *r;
  }

  // Registers a record with the names the record translation gives: the
  // unnamed records inside get the name of their field's type.
  void add(std::string_view name) {
    // This is a reference into the tree, so the names given below change dump_ itself. They must
    // be set before NewStruct reads the record.
    zolv::ast::RecordDecl& r = record(name);
    for (size_t i = 0; i < r.ChildNodes.size(); i++) {
      auto* nested = zolv::ast::As<zolv::ast::RecordDecl>(r.ChildNodes[i]);
      // Named records keep their names, which also makes a second call for the same record leave
      // earlier names alone.
      if (nested == nullptr || !nested->Name.empty()) continue;
      // Searches forward from the nested record, since the field that uses it follows its
      // declaration; the first field found supplies the type.
      for (size_t j = i + 1; j < r.ChildNodes.size(); j++) {
        if (auto* field = zolv::ast::As<zolv::ast::FieldDecl>(r.ChildNodes[j])) {
          // Uses the same function that SizeOf applies to a text, so the registered name and the
          // later lookup agree: "union W::(unnamed at records.c:7:12)" becomes "union
          // _union_at_records_c_7_12".
          nested->Name = util::GenerateCorrectType(field->Type);
          break;
        }
      }
    }
    auto [s, err] = program::NewStruct(p_, r);
    // A failure here leaves add alone, not the test that called it, so the later checks still run.
    ASSERT_FALSE(err) << err.Text();
  }

  zolv::TreeResult dump_;
  Program p_ = NewProgram();
};

TEST_F(RecordLayouts, FromClangDumps) {
  for (std::string_view name : {"P", "Q", "R", "S", "V", "W", "L", "list", "Packed"}) add(name);
  // The record translation keeps named unions in Unions as well.
  p_.Unions["union V"] = p_.Structs.at("V");
  // Checks the generated names first, so a naming change shows up here rather than as a wrong size
  // below.
  ASSERT_TRUE(p_.Structs.contains("union _union_at_records_c_5_12"));
  ASSERT_TRUE(p_.Structs.contains("union _union_at_records_c_7_12"));
  // "struct list" is found once its prefix is stripped, "list" directly. "struct P *" is 8
  // although P is 16, and "struct Q [3]" is 3 * 8 = 24.
  expectSizes(p_, {
                      {"struct P", 16},
                      {"struct Q", 8},
                      {"struct R", 8},
                      // The anonymous union's members share its storage.
                      {"struct S", 16},
                      {"union V", 8},
                      // An unnamed union registered with the records keeps its kind.
                      {"union W::(unnamed at records.c:7:12)", 8},
                      {"struct W", 16},
                      {"struct L", 16},
                      {"struct list", 8},
                      {"list", 8},
                      {"struct Packed", 16},
                      {"struct P *", 8},
                      {"struct Q [3]", 24},
                  });
  // The places are positions in FieldNames. Counting 1 and 2 as well would add the union's storage
  // a second time.
  EXPECT_EQ(p_.Structs.at("S")->IndirectFieldPlaces, (std::set<size_t>{1, 2}));
}

// With stdbool.h clang prints 'bool' once it has printed a diagnostic.
TEST(SizeOf, BoolRecordFromClangDump) {
  auto dump = testing::TreeOfDump(testing::ReadTestdata("bools.c.dump"));
  ASSERT_TRUE(dump.errs.empty());
  auto* f = testing::FindDecl<zolv::ast::RecordDecl>(dump, "F");
  ASSERT_NE(f, nullptr);
  Program p = NewProgram();
  auto [s, err] = program::NewStruct(p, *f);
  ASSERT_FALSE(err);
  // The spelling matters for the size that follows: three fields of "bool" give 3, rounded to 8,
  // while three of "_Bool" at 4 each would give 12, rounded to 16.
  EXPECT_EQ(std::get<std::string>(s->Fields.at("a")), "bool");
  expectSizes(p, {{"struct F", 8}, {"bool", 1}});
}

TEST(SizeOf, RecordsByHand) {
  Program p = NewProgram();
  // Registers a record under its bare name and returns the same shared object, so changes made to
  // it afterwards are seen by SizeOf. Each field goes into both FieldNames, which gives the order,
  // and Fields, which gives the type.
  auto record = [&](std::string name, program::TypeOfStruct type,
                    std::vector<std::pair<std::string, std::string>> fields) {
    auto s = std::make_shared<program::Struct>();
    s->Name = name;
    s->Type = type;
    for (auto& [field, text] : fields) {
      s->FieldNames.push_back(field);
      s->Fields[field] = text;
    }
    p.Structs[name] = s;
    return s;
  };
  record("A1", program::TypeOfStruct::StructType, {{"p", "char *"}});
  record("A2", program::TypeOfStruct::StructType, {{"p", "char *"}, {"q", "char *"}});
  record("A3", program::TypeOfStruct::StructType, {{"c", "char"}});
  record("U1", program::TypeOfStruct::UnionType, {{"c", "char"}, {"d", "double"}});
  record("U2", program::TypeOfStruct::UnionType, {{"c", "char [3]"}});
  // A nested record is sized by its name and always aligned.
  auto outer = record("Outer", program::TypeOfStruct::StructType, {{"c", "char"}});
  outer->FieldNames.push_back("inner");
  outer->Fields["inner"] = p.Structs.at("A3");
  // A place without a field entry takes no room.
  outer->FieldNames.push_back("missing");
  // Outer is 1 for the char, rounded to 8 for the nested A3, plus 8, so 16. A2 is 8 + 8. U1 takes
  // the larger of 1 and 8, and U2 rounds 3 up to 8.
  expectSizes(p, {{"A1", 8}, {"struct A2", 16}, {"A3", 8}, {"U1", 8}, {"U2", 8}, {"Outer", 16}});
}

TEST(SizeOf, FieldErrorsAreWrapped) {
  Program p = NewProgram();
  // The two typedefs name each other, so sizing either one fails. This gives the record, the union
  // and the array below a failing part.
  p.TypedefType["A"] = "B";
  p.TypedefType["B"] = "A";
  auto bad = std::make_shared<program::Struct>();
  bad->Name = "Bad";
  bad->FieldNames = {"a"};
  bad->Fields["a"] = std::string("A");
  p.Structs["Bad"] = bad;
  // A separate copy, so changing its kind leaves Bad a struct.
  auto badUnion = std::make_shared<program::Struct>(*bad);
  badUnion->Type = program::TypeOfStruct::UnionType;
  // The lookup goes by this key; the copied Name is still "Bad" and plays no part in it.
  p.Unions["union BadU"] = badUnion;

  auto [size, err] = SizeOf(p, "struct Bad");
  EXPECT_EQ(size, 0);
  // One wrapper is added per level on the way out, and the stack list starts with the record
  // because it was pushed first. The "bytes" value is the failed field's size, which is 0 with any
  // error.
  EXPECT_EQ(err.Text(),
            "cannot determine sizeof : |struct Bad|. err = cannot calculate `struct` sizeof for `string`. bytes = "
            "'0'. cannot determine sizeof : |A|. err = cannot determine sizeof : |B|. err = cannot determine sizeof "
            ": |A|. err = sizeof stack loop : [struct Bad A B]");
  EXPECT_EQ(SizeOf(p, "union BadU").err.Text(),
            "cannot determine sizeof : |union BadU|. err = cannot canculate `union` sizeof for `string`. cannot "
            "determine sizeof : |A|. err = cannot determine sizeof : |B|. err = cannot determine sizeof : |A|. err "
            "= sizeof stack loop : [union BadU A B]");
  // The array rule names the element and drops its error, so the loop text does not appear here.
  EXPECT_EQ(SizeOf(p, "A [3]").err.Text(), "cannot determine sizeof : |A [3]|. err = error in sizeof baseSize for `A`");
  EXPECT_TRUE(SizeofStack().empty());
}

TEST(SizeOf, TypedefLoopAndTheStack) {
  Program p = NewProgram();
  p.TypedefType["A"] = "B";
  p.TypedefType["B"] = "A";
  // Both typedefs are entered once; the loop is noticed when "A" comes round again, with A and B
  // still on the stack.
  auto [size, err] = SizeOf(p, "A");
  EXPECT_EQ(size, 0);
  EXPECT_EQ(err.Text(),
            "cannot determine sizeof : |A|. err = cannot determine sizeof : |B|. err = cannot determine sizeof : "
            "|A|. err = sizeof stack loop : [A B]");
  EXPECT_TRUE(SizeofStack().empty());
}

// A panic leaves SizeOf without reaching its return statements, so this relies on the guard's
// destructor. An entry left behind would make the next call for that text fail as a loop.
TEST(SizeOf, StackIsEmptyAfterAPanic) {
  Program p = NewProgram();
  p.TypedefType["empty_t"] = "";
  p.TypedefType["self_t"] = "self_t";
  // Reaches the panic through a second typedef, so a nested call is covered too.
  p.TypedefType["outer_t"] = "empty_t";
  for (std::string text : {"empty_t", "outer_t", "self_t"}) {
    auto fault = base::Recover([&] { (void)SizeOf(p, text); });
    ASSERT_TRUE(fault.has_value()) << text;
    EXPECT_TRUE(SizeofStack().empty()) << text;
  }
  auto fault = base::Recover([&] { (void)SizeOf(p, "empty_t"); });
  EXPECT_EQ(base::PanicText(*fault), "type cannot be empty");
}

TEST(SizeOf, EachThreadHasItsOwnStack) {
  std::vector<std::thread> threads;
  // Sized before any thread starts and not resized, so the references stay valid, and each thread
  // writes just its own element. The -1 would reveal a thread that stored nothing.
  std::vector<int64_t> sizes(4, -1);
  for (size_t i = 0; i < sizes.size(); i++) {
    // The index is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&sizes, i] {
      Program p = NewProgram();
      p.TypedefType["row_t"] = "int [5]";
      int64_t total = 0;
      // Each round gives 2 * 5 * 4 = 40. With one stack for all threads, a "row_t" pushed by
      // another thread could be taken for a loop, and the failed call would add 0.
      for (int n = 0; n < 200; n++) total += SizeOf(p, "row_t [2]").value;
      sizes[i] = total;
    });
  }
  // All threads must finish before the results are read.
  for (std::thread& t : threads) t.join();
  for (int64_t size : sizes) EXPECT_EQ(size, 200 * 40);
}

TEST(SizeOf, HugeArraysWrapAsGoIntegersDo) {
  Program p = NewProgram();
  // The count fits in int64_t and is at least 1, so the array rule applies.
  auto [size, err] = SizeOf(p, "long [4611686018427387904]");
  EXPECT_FALSE(err);
  EXPECT_EQ(size, 0);  // 2^62 * 8 wraps to 0 in 64 bits
}

}  // namespace
}  // namespace zolv::types
