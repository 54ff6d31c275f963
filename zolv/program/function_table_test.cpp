// The function table: library rows, their loading by include list, the
// signature lookup and the functions that need a binding to C.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/panic.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/program/cstd.h"
#include "zolv/program/library_tables.h"
#include "zolv/program/program.h"
#include "zolv/version/settings.h"

namespace zolv::program {

// Gives direct access to the live table without starting the load, which GetFunctionDefinition and
// AddFunctionDefinition would do.
struct FunctionTablePeer {
  static std::map<std::string, DefinitionFunction>& table(Program& p) { return p.functionDefinitions; }
};

namespace {

// The path that the loader puts in place of the "noarch" prefix of a row's target.
const std::string& noarch() { return SupportPackagePath(); }

// A Program whose input is /p/m.c, including `headers` (absolute paths).
Program programIncluding(const std::vector<std::string>& headers) {
  std::vector<std::string> all = {"/p/m.c"};
  all.insert(all.end(), headers.begin(), headers.end());
  // The headers are given in the include list and not in the preprocessed text, which holds just
  // one declaration. That list is what decides which rows load.
  auto [pp, err] = zolv::preprocessor::buildFilePP("# 1 \"/p/m.c\"\nint a;\n", {"/p/m.c"}, all, {}, "/p");
  // This function returns a value, so an ASSERT macro, which returns without one, would not
  // compile here.
  EXPECT_FALSE(err) << err.Text();
  Program p = NewProgram();
  p.PreprocessorFile = pp;
  return p;
}

// A Program of a real clang run over testdata/cstd/NAME.
Program programOfFixture(const std::string& name) {
  // The fixture path is relative to the working directory, so these tests must run from the
  // directory that holds testdata.
  auto [path, absErr] = base::Abs("testdata/cstd/" + name);
  EXPECT_FALSE(absErr) << absErr.Text();
  std::vector<std::string> inputs = {path};
  auto [pp, err] = zolv::preprocessor::NewFilePP(inputs, {}, false);
  EXPECT_FALSE(err) << err.Text();
  Program p = NewProgram();
  p.PreprocessorFile = pp;
  return p;
}

TEST(FunctionTable, HoldsTheHeadersAndRowsInOrder) {
  const std::vector<HeaderRows>& table = builtInFunctionDefinitions();
  std::vector<std::string> headers;
  size_t rows = 0;
  for (const HeaderRows& header : table) {
    headers.push_back(header.header);
    rows += header.rows.size();
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"signal.h", "errno.h", "math.h", "stdio.h", "wchar.h", "string.h",
                                               "stdlib.h", "time.h", "locale.h", "termios.h", "sys/ioctl.h",
                                               "sys/time.h", "fcntl.h", "unistd.h", "sys/stat.h"}));
  EXPECT_EQ(rows, 177u);

  std::vector<std::string> loadOrder;
  for (const HeaderRows* header : headersInLoadOrder()) loadOrder.push_back(header->header);
  // stdlib.h is seventh in the table but is loaded last. Since a later record replaces an earlier
  // one, its rows win over those of other headers, which settles which exit is used.
  EXPECT_EQ(loadOrder.back(), "stdlib.h");
  // Together with the fifteen headers above, this shows that reordering neither drops nor repeats
  // one.
  EXPECT_EQ(loadOrder.size(), 15u);
}

TEST(FunctionTable, EveryRowLoadsWhenEveryHeaderIsIncluded) {
  std::vector<std::string> headers;
  for (const HeaderRows& header : builtInFunctionDefinitions()) headers.push_back("/usr/include/" + header.header);
  Program p = programIncluding(headers);
  // A broken row panics during the load; catching it here lets the test print the panic's text.
  const auto panic = base::Recover([&] { p.loadFunctionDefinitions(); });
  ASSERT_FALSE(panic.has_value()) << base::PanicText(*panic);

  // Every row's function is known, under the name the row declares.
  for (const HeaderRows& header : builtInFunctionDefinitions()) {
    for (const std::string& row : header.rows) {
      const size_t open = row.find('(');
      // The name lies between the first "(" and the last blank before it. In "double acos(double)"
      // these are at 11 and 6, so four characters from index 7 give "acos". For signal the first
      // "(" comes right after a blank and the name is empty.
      const size_t blank = row.rfind(' ', open);
      std::string name = row.substr(blank + 1, open - blank - 1);
      if (name.empty()) name = "signal";  // "void (*signal(int , ...)))(int)"
      EXPECT_TRUE(p.GetFunctionDefinition(name).has_value()) << header.header << ": " << row;
    }
  }
  // 177 rows less four repeats, plus the 81 snippets.
  EXPECT_EQ(FunctionTablePeer::table(p).size(), 177u - 3 - 1 - 1 + 81);
}

TEST(FunctionTable, RecordsOfRows) {
  // string.h is left out on purpose, so that the strcmp lookup at the end finds no row.
  Program p = programIncluding({"/usr/include/stdio.h", "/usr/include/stdlib.h", "/usr/include/signal.h",
                                "/usr/include/errno.h", "/usr/include/math.h"});
  struct Case {
    std::string name;
    std::string returnType;
    std::vector<std::string> arguments;
    std::string substitution;
    std::optional<std::vector<int>> returnParameters;
    std::optional<std::vector<int>> parameters;
  };
  // fread is written in the mapping form and carries both lists, where -1 marks the first argument
  // with "&". The other rows leave the lists absent. An empty argument list parses to one empty
  // string, as for rand, while an explicit void stays "void", as for __errno_location.
  const std::vector<Case> cases = {
      {"printf", "int", {"const char*", "..."}, noarch() + ".Printf", std::nullopt, std::nullopt},
      {"fread",
       "int",
       {"void*", "int", "int", "FILE*"},
       noarch() + ".Fread",
       std::vector<int>{0},
       std::vector<int>{-1, 2, 3, 4}},
      {"free", "void", {"void*"}, "_", std::nullopt, std::nullopt},
      {"srand", "void", {"long long"}, "math/rand.Seed", std::nullopt, std::nullopt},
      {"rand", "int", {""}, noarch() + ".Int32", std::nullopt, std::nullopt},
      // A function returning a function pointer: the argument list is the
      // outer one, the rest of the text is the return type.
      {"signal", "void (int , void (int))", {"int"}, noarch() + ".Signal", std::nullopt, std::nullopt},
      {"__errno_location", "int *", {"void"}, noarch() + ".ErrnoLocation", std::nullopt, std::nullopt},
      {"exit", "void", {"int"}, noarch() + ".Exit", std::nullopt, std::nullopt},
      // The exponent is a C int, which the support package's Ldexp takes.
      {"ldexp", "double", {"double", "int"}, noarch() + ".Ldexp", std::nullopt, std::nullopt},
      {"acos", "double", {"double"}, "math.Acos", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<DefinitionFunction> got = p.GetFunctionDefinition(c.name);
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(got->Name, c.name);
    EXPECT_EQ(got->ReturnType, c.returnType) << c.name;
    EXPECT_EQ(got->ArgumentTypes, c.arguments) << c.name;
    EXPECT_EQ(got->Substitution, c.substitution) << c.name;
    // An absent list and an empty one compare as different, so this also checks which form the row
    // was written in.
    EXPECT_EQ(got->ReturnParameters, c.returnParameters) << c.name;
    EXPECT_EQ(got->Parameters, c.parameters) << c.name;
    EXPECT_EQ(got->IncludeFile, "") << c.name;
    // Loading a row sets no flags; they change later through SetCalled and SetHaveBody, or by
    // adding a new record.
    EXPECT_FALSE(got->IsCalled || got->HaveBody || got->IsCstdFunction) << c.name;
    EXPECT_EQ(got->pntCstd, nullptr) << c.name;
  }
  EXPECT_FALSE(p.GetFunctionDefinition("strcmp").has_value()) << "string.h is not included";
}

TEST(FunctionTable, UnistdExitIsTheSystemCallPackagesWithoutStdlib) {
  // unistd.h has its own row for exit. With stdlib.h left out nothing overwrites it, so the target
  // is the unix package and not the support package.
  Program p = programIncluding({"/usr/include/unistd.h"});
  const std::optional<DefinitionFunction> exit = p.GetFunctionDefinition("exit");
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->Substitution, std::string(version::kUnixPath) + ".Exit");
}

TEST(FunctionTable, SnippetsAreLoadedWhateverTheInputIncludes) {
  // This Program has no input and so no include list; the table then holds the snippets and no
  // rows, as the size check at the end confirms.
  Program p = NewProgram();
  const std::optional<DefinitionFunction> fmax = p.GetFunctionDefinition("fmax");
  ASSERT_TRUE(fmax.has_value());
  EXPECT_TRUE(fmax->IsCstdFunction);
  ASSERT_NE(fmax->pntCstd, nullptr);
  // The address is compared, not the content: the record must refer to the list entry itself.
  EXPECT_EQ(fmax->pntCstd, &std()[0]);
  EXPECT_EQ(fmax->ReturnType, "double");
  EXPECT_EQ(fmax->ArgumentTypes, (std::vector<std::string>{"double", "double"}));
  // An empty substitution keeps the C name, which is also the name of the Go function in the
  // snippet.
  EXPECT_EQ(fmax->Substitution, "");
  EXPECT_EQ(fmax->IncludeFile, "");
  EXPECT_FALSE(p.GetFunctionDefinition("printf").has_value());
  EXPECT_EQ(FunctionTablePeer::table(p).size(), std().size());
}

TEST(FunctionTable, CopiesAndFlags) {
  Program p = NewProgram();
  std::optional<DefinitionFunction> copy = p.GetFunctionDefinition("fmin");
  ASSERT_TRUE(copy.has_value());
  copy->IsCalled = true;
  copy->Substitution = "changed";
  // Changing the copy must not reach the table, so a second lookup still shows the loaded values.
  EXPECT_FALSE(p.GetFunctionDefinition("fmin")->IsCalled);
  EXPECT_EQ(p.GetFunctionDefinition("fmin")->Substitution, "");

  p.SetCalled("fmin");
  p.SetHaveBody("fmin");
  EXPECT_TRUE(p.GetFunctionDefinition("fmin")->IsCalled);
  EXPECT_TRUE(p.GetFunctionDefinition("fmin")->HaveBody);
  // Marking an unknown name must not create a record; a lookup that inserted on a miss would make
  // the check below fail.
  p.SetCalled("no_such_function");
  p.SetHaveBody("no_such_function");
  EXPECT_FALSE(p.GetFunctionDefinition("no_such_function").has_value());

  DefinitionFunction mine;
  mine.Name = "fmin";
  // The blanks around the type check that AddFunctionDefinition trims it.
  mine.ReturnType = " int ";
  mine.IncludeFile = "/p/m.c";
  p.AddFunctionDefinition(mine);
  const std::optional<DefinitionFunction> stored = p.GetFunctionDefinition("fmin");
  EXPECT_EQ(stored->ReturnType, "int");
  EXPECT_EQ(stored->IncludeFile, "/p/m.c");
  EXPECT_FALSE(stored->IsCstdFunction) << "the input's own fmin replaces the snippet";
}

TEST(FunctionTable, FirstLoadDropsEarlierRecordsAndHappensOnce) {
  Program p = NewProgram();
  DefinitionFunction early;
  early.Name = "early";
  // Written through the peer because AddFunctionDefinition would load the table first, and the
  // record would then survive.
  FunctionTablePeer::table(p)["early"] = early;
  p.SetCalled("early");
  EXPECT_TRUE(FunctionTablePeer::table(p).at("early").IsCalled) << "SetCalled does not load";

  // This lookup causes the first load, which clears the table before filling it.
  EXPECT_FALSE(p.GetFunctionDefinition("early").has_value());

  DefinitionFunction late;
  late.Name = "late";
  p.AddFunctionDefinition(late);
  // The table was loaded by the lookup above, so this call returns at once. If it cleared the
  // table again, "late" would be gone.
  p.loadFunctionDefinitions();
  EXPECT_TRUE(p.GetFunctionDefinition("late").has_value()) << "a second load changes nothing";
}

// Real include lists of clang 14 decide which headers count.
TEST(FunctionTable, LoadingFromRealIncludeLists) {
  {
    Program p = programOfFixture("stdio.c");
    EXPECT_EQ(p.GetFunctionDefinition("printf")->Substitution, noarch() + ".Printf");
    // The fixture does not bring in math.h, so acos is unknown, while the snippet fmax is there
    // regardless.
    EXPECT_FALSE(p.GetFunctionDefinition("acos").has_value());
    EXPECT_TRUE(p.GetFunctionDefinition("fmax")->IsCstdFunction);
  }
  {
    Program p = programOfFixture("stdio_stdlib.c");
    EXPECT_TRUE(p.GetFunctionDefinition("printf").has_value());
    EXPECT_TRUE(p.GetFunctionDefinition("abs").has_value());
    // Nothing of the other headers, though the list holds sys/types.h and
    // bits/types/time_t.h.
    for (const char* other : {"acos", "strcmp", "time", "raise", "pipe", "open", "gettimeofday"}) {
      EXPECT_FALSE(p.GetFunctionDefinition(other).has_value()) << other;
    }
  }
  {
    // stdlib.h's exit wins over unistd.h's, in every run.
    for (int run = 0; run < 3; run++) {
      // Each run builds a new Program and so loads the table afresh.
      Program p = programOfFixture("stdlib_unistd.c");
      EXPECT_EQ(p.GetFunctionDefinition("exit")->Substitution, noarch() + ".Exit") << "run " << run;
      // pipe shows that the rows of unistd.h were loaded too, so both exit rows were in play and
      // the result above comes from the load order.
      EXPECT_EQ(p.GetFunctionDefinition("pipe")->Substitution, noarch() + ".Pipe");
    }
  }
  {
    // sys/time.h also ends with "time.h".
    Program p = programOfFixture("sys_time.c");
    EXPECT_EQ(p.GetFunctionDefinition("gettimeofday")->Substitution, noarch() + ".Gettimeofday");
    EXPECT_EQ(p.GetFunctionDefinition("time")->Substitution, noarch() + ".Time");
    EXPECT_TRUE(p.GetFunctionDefinition("mktime").has_value());
    EXPECT_FALSE(p.GetFunctionDefinition("printf").has_value());
  }
  {
    Program p = programOfFixture("math.c");
    // Two rows of one header can go to different packages: ldexp to the support package, acos
    // straight to Go's math.
    EXPECT_EQ(p.GetFunctionDefinition("ldexp")->Substitution, noarch() + ".Ldexp");
    EXPECT_EQ(p.GetFunctionDefinition("acos")->Substitution, "math.Acos");
  }
}

// The function types are those clang 14 prints for glibc 2.36's
// declarations; builtins keep their builtin type after the header's
// prototype.
TEST(FunctionTable, IncludeFileOfClangTypes) {
  struct Case {
    std::string name;
    std::string type;
    std::string header;
  };
  // An empty header means no row matches, since the comparison is textual apart from blanks. The
  // row of fread says int where clang prints unsigned long, fgets has restrict qualifiers, exit
  // has an attribute, and signal uses a typedef name. acos appears twice to show that the type
  // must match as well as the name. fmax is a snippet, and this lookup reads just the rows. cos
  // must find its own row although "acos" contains its name.
  const std::vector<Case> cases = {
      {"acos", "double (double)", "math.h"},
      {"ldexp", "double (double, int)", "math.h"},
      {"abs", "int (int)", "stdlib.h"},
      {"printf", "int (const char *, ...)", "stdio.h"},
      {"fprintf", "int (FILE *, const char *, ...)", "stdio.h"},
      {"fopen", "FILE *(const char *, const char *)", "stdio.h"},
      {"strcmp", "int (const char *, const char *)", "string.h"},
      {"getenv", "char *(const char *)", "stdlib.h"},
      {"strtol", "long (const char *, char **, int)", "stdlib.h"},
      {"time", "time_t (time_t *)", "time.h"},
      {"localtime", "struct tm *(const time_t *)", "time.h"},
      {"__errno_location", "int *(void)", "errno.h"},
      {"strlen", "unsigned long (const char *)", ""},
      {"strcpy", "char *(char *, const char *)", ""},
      {"fread", "unsigned long (void *, unsigned long, unsigned long, FILE *)", ""},
      {"fgets", "char *(char *restrict, int, FILE *restrict)", ""},
      {"exit", "void (int) __attribute__((noreturn))", ""},
      {"signal", "__sighandler_t (int, __sighandler_t)", ""},
      {"acos", "float (float)", ""},
      {"fmax", "double (double, double)", ""},
      {"cos", "double (double)", "math.h"},
  };
  // The rows are read whatever the input includes.
  Program p = NewProgram();
  for (const Case& c : cases) {
    auto [header, err] = p.GetIncludeFileNameByFunctionSignature(c.name, c.type);
    // Holds for the cases without a header as well: finding nothing is reported by an empty name
    // and not by an error.
    EXPECT_FALSE(err) << c.name << ": " << err.Text();
    EXPECT_EQ(header, c.header) << c.name << " '" << c.type << "'";
  }
}

TEST(FunctionTable, OutsideCalledFunctions) {
  // IncludeFile: none, a system header, a user source.
  const std::vector<std::string> files = {"", "/usr/include/stdio.h", "/p/m.c"};
  // For each file, whether the record is kept, by (IsCalled, HaveBody,
  // IsCstdFunction) counted in binary from 000 to 111.
  const std::vector<std::string> kept = {"00000000", "00001110", "00001100"};
  // stdio.h is included so that printf has a row for SetCalled to mark below.
  Program p = programIncluding({"/usr/include/stdio.h"});
  std::set<std::string> expected;
  for (size_t file = 0; file < files.size(); file++) {
    for (int bits = 0; bits < 8; bits++) {
      DefinitionFunction d;
      // File index, then flags, so "f16" is the system header with flags 110.
      d.Name = "f" + std::to_string(file) + std::to_string(bits);
      d.IncludeFile = files[file];
      d.IsCalled = (bits & 4) != 0;
      d.HaveBody = (bits & 2) != 0;
      d.IsCstdFunction = (bits & 1) != 0;
      p.AddFunctionDefinition(d);
      if (kept[file][static_cast<size_t>(bits)] == '1') expected.insert(d.Name);
    }
  }
  // Called rows and snippets have no IncludeFile.
  p.SetCalled("printf");
  // Both records are now called and have no body, so the empty IncludeFile is what keeps them out
  // of the result.
  p.SetCalled("fmax");

  std::vector<std::string> names;
  for (const DefinitionFunction& d : p.GetOutsideCalledFunctions()) names.push_back(d.Name);
  // The result follows the table's order by name, and the set sorts its names the same way, so the
  // two lists can be compared directly.
  EXPECT_EQ(names, std::vector<std::string>(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace zolv::program
