/*
 * Checks how C type texts are cleaned, how unnamed records get names from their source location,
 * and how function signatures are taken apart. Most tests run tables of inputs and exact expected
 * texts; one feeds random texts to the cleaner, and CheckDump runs over clang AST dumps. There,
 * DumpLocations completes the abbreviated locations line by line, GenerateCorrectType names each
 * unnamed record from them, and type texts that describe such a record must lead to a name already
 * collected. GOPATH is process-wide state that changes the generated names, so the tests that call
 * GenerateCorrectType pin it with a ScopedEnv first.
 */
#include "zolv/util/type_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/file.h"
#include "zolv/util/regex_cache.h"
#include "zolv/util/scoped_env_for_test.h"

namespace zolv::util {
namespace {

// ---- CleanCType --------------------------------------------------------------

TEST(CleanCType, NormalForms) {
  // Blanks count in the expected texts: a tab or line break before the star becomes one blank,
  // while the two blanks in "int  *" stay. After "(" a const survives but the volatile behind it
  // goes, so "void (const volatile int *)" gives "void (const int *)".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"const char *", "char *"},
      {"char *const", "char *"},
      {"const char *const *", "char **"},
      {"const volatile int", "int"},
      {"int *volatile*", "int **"},
      {"char *__restrict", "char *"},
      {"struct tm *restrict", "struct tm *"},
      {"_Nullable void *", "void *"},
      {"const", ""},
      {"int (int, const char *)", "int (int, char *)"},
      {"int (const char *, const char *)", "int (const char *, char *)"},  // right after "(" it stays
      {"void (const volatile int *)", "void (const int *)"},
      {"void (*)(const volatile int *)", "void (*)(const int *)"},
      {"int[3]", "int [3]"},
      {"char *[3]", "char * [3]"},
      {"int (*)[3]", "int (*) [3]"},
      {"int [2][3]", "int [2][3]"},
      {"int [2] [3]", "int [2] [3]"},
      {"int  *", "int  *"},
      {"char\t*", "char *"},
      {"char\r\n*", "char *"},
      {"unsigned long long", "unsigned long long"},
      {"constant *", "constant *"},  // only whole words go
      {"int (*)(int)", "int (*)(int)"},
      {"char * *", "char **"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(CleanCType(in), want) << "input: " << in;
}

// Each random text must settle in fewer passes than the guard allows, and cleaning the settled
// text again must change nothing.
TEST(CleanCType, RandomTextsSettleWellWithinThePassGuard) {
  // Pieces are joined without separators, so glued words such as "constint" turn up beside real
  // qualifiers. The single blank is listed twice to be drawn twice as often as any other piece.
  const std::vector<std::string> pieces = {
      "const", "volatile", "__restrict", "restrict", "_Nullable", "int", "char", "struct s", "*",  "**", "(", ")",
      "(*)",   "( *)",     "[",          "]",        "3",         ",",   " ",    " ",        "  ", "\t", "\n"};
  // The fixed seed makes a failure repeatable with one standard library. The distributions may map
  // the same generator output differently in another, so the texts can differ there.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 14);
  int most_passes = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += pieces[piece(rng)];
    const CleanCTypeTrace trace = CleanCTypeTraced(text);
    // The comparison is strict, so a run that uses up the whole limit counts as a failure.
    ASSERT_LT(trace.passes, kCleanCTypePassLimit) << "input: [" << text << "]";
    ASSERT_EQ(CleanCType(trace.text), trace.text) << "input: [" << text << "]";
    most_passes = std::max(most_passes, trace.passes);
  }
  // A tighter bound than the guard: a change to the cleaner that needs more rounds shows up here,
  // even if every text still settles.
  EXPECT_LE(most_passes, 8);
}

// ---- GenerateCorrectType -----------------------------------------------------

const std::vector<std::pair<std::string, std::string>>& UnnamedRecordCases() {
  // Two tests share this table, built once on the first call. The expected names assume that
  // GOPATH is unset. A run of characters that cannot stand in a name, underscores included,
  // becomes a single "_": "/p/c++/x-y.c:7:9" gives "p_c_x_y_c_7_9", and "/p/go_/src" and
  // "/p/go/src" give the same name part.
  static const std::vector<std::pair<std::string, std::string>> cases = {
      {"struct (anonymous struct at /p/a.c:3:5)", "struct _struct_at_p_a_c_3_5"},
      {"const struct (anonymous struct at /p/a.c:3:5) *", "struct _struct_at_p_a_c_3_5 *"},
      {"union (anonymous union at ./a.h:2:1)", "union _union_at_a_h_2_1"},
      {"struct ns::(anonymous struct at /a.c:1:2)", "struct _struct_at_a_c_1_2"},
      {"struct (unnamed struct at anon.c:1:1)", "struct _struct_at_anon_c_1_1"},
      {"struct (unnamed at anon.c:1:1)", "struct _struct_at_anon_c_1_1"},
      {"struct O::(unnamed at anon.c:2:12)", "struct _struct_at_anon_c_2_12"},
      {"union O::(anonymous at anon.c:2:34)", "union _union_at_anon_c_2_34"},
      {"enum (unnamed enum at anon.c:4:1)", "enum _enum_at_anon_c_4_1"},
      {"O::(anonymous union at anon.cpp:2:34)", "_union_at_anon_cpp_2_34"},
      {"ns::O::(anonymous union at anon.cpp:2:34)", "_union_at_anon_cpp_2_34"},
      {"const (unnamed struct at anon.cpp:3:1) &", "_struct_at_anon_cpp_3_1 &"},
      {"(anonymous at a.c:1:2)", "_at_a_c_1_2"},
      {"struct (unnamed struct at /p/c++/x-y.c:7:9) [4]", "struct _struct_at_p_c_x_y_c_7_9 [4]"},
      {"void (struct (unnamed struct at a.c:1:1) *, struct (unnamed struct at a.c:2:1) *)",
       "void (struct _struct_at_a_c_1_1 *, struct _struct_at_a_c_2_1 *)"},
      {"struct (unnamed struct at /p/go_/src/a.c:5:3)", "struct _struct_at_p_go_src_a_c_5_3"},
      {"struct (unnamed struct at /p/go/src/a.c:5:3)", "struct _struct_at_p_go_src_a_c_5_3"},
      // The file name may hold ")" and ":"; the location ends at ":L:C)".
      {"struct (unnamed struct at /t/a):b:c/x.c:10:2)", "struct _struct_at_t_a_b_c_x_c_10_2"},
      {"struct (unnamed struct at /t/\xc3\xbc/a.c:1:2)", "struct _struct_at_t_a_c_1_2"},
      // No description: cleaned without "anonymous", unchanged with it.
      {"struct anonymous_t", "struct anonymous_t"},
      {"const struct anonymous_t *", "const struct anonymous_t *"},
      {"struct (anonymous struct at /p/a.c:3", "struct (anonymous struct at /p/a.c:3"},
      {"struct (anonymous", "struct (anonymous"},
      {"struct (anonymous struct at a.c:3) *", "struct (anonymous struct at a.c:3) *"},
      {"const char *", "char *"},
      {"struct (unnamed struct at a.c:x:1)", "struct (unnamed struct at a.c:x:1)"},
  };
  return cases;
}

TEST(GenerateCorrectType, NamesUnnamedRecordsFromTheirLocation) {
  // Unset, so that a GOPATH from the surrounding environment cannot replace part of a path in the
  // table.
  ScopedEnv gopath("GOPATH", std::nullopt);
  for (const auto& [in, want] : UnnamedRecordCases()) EXPECT_EQ(GenerateCorrectType(in), want) << "input: " << in;
}

TEST(GenerateCorrectType, WritesGopathAsAWord) {
  const std::string text = "struct (unnamed struct at /p/go/src/a.c:5:3)";
  {
    // Each value has its own block, so one guard is destroyed before the next is created.
    ScopedEnv gopath("GOPATH", "/p/go");
    EXPECT_EQ(GenerateCorrectType(text), "struct _struct_at_GOPATH_src_a_c_5_3");
    EXPECT_EQ(GenerateCorrectType("const char *"), "char *");
  }
  {
    ScopedEnv gopath("GOPATH", "");
    EXPECT_EQ(GenerateCorrectType(text), "struct _struct_at_p_go_src_a_c_5_3");
  }
  {
    ScopedEnv gopath("GOPATH", std::nullopt);
    EXPECT_EQ(GenerateCorrectType(text), "struct _struct_at_p_go_src_a_c_5_3");
  }
}

// A generated name must pass through unchanged, as a text may be normalised more than once. The
// second value, "/p/go", occurs in some of the table's paths, so names holding the word GOPATH are
// covered too.
TEST(GenerateCorrectType, TwiceIsOnce) {
  for (const char* value : {"", "/p/go"}) {
    ScopedEnv gopath("GOPATH", value);
    // The expected column is ignored because it holds only without a GOPATH; the second result is
    // compared with the first instead.
    for (const auto& [in, ignored] : UnnamedRecordCases()) {
      const std::string once = GenerateCorrectType(in);
      EXPECT_EQ(GenerateCorrectType(once), once) << "input: " << in;
    }
  }
}

// Reads the locations of clang dump lines as clang abbreviates them: a
// location names only what changed since the last one ("col:22" keeps the
// file and line, "line:4:3" keeps the file).
class DumpLocations {
 public:
  struct Location {
    std::string file;
    std::string line;
    std::string column;
  };

  // Every location in the line's head (the text before its first quote),
  // in order, completed.
  std::vector<Location> Read(std::string_view dump_line) {
    // Type texts inside quotes can hold locations of their own, as in 'struct (unnamed struct at
    // anon.c:1:1)'. Reading those would overwrite the remembered position and spoil the completion
    // of later lines. A line without a quote is read whole.
    const std::string_view head = dump_line.substr(0, dump_line.find('\''));
    // The first pattern finds the locations and the second splits each one. The "line:" form comes
    // first because the file form would match it too, taking "line" for a file name.
    const Regex& any = GetRegex(R"(line:\d+:\d+|col:\d+|[\w./+-]+:\d+:\d+)");
    const Regex& parts = GetRegex(R"(^(?:line:(\d+):(\d+)|col:(\d+)|([\w./+-]+):(\d+):(\d+))$)");
    std::vector<Location> out;
    for (const std::string& text : any.FindAllString(head)) {
      const std::vector<std::string> m = parts.FindStringSubmatch(text);
      // Groups 1 and 2 belong to the "line:" form, 3 to "col:", and 4 to 6 to the full form; the
      // groups of the other forms are empty. For example, "<anon.c:4:1, line:6:3> col:5" gives
      // anon.c 4:1, anon.c 6:3 and anon.c 6:5.
      if (!m[1].empty()) {
        line_ = m[1];
        column_ = m[2];
      } else if (!m[3].empty()) {
        column_ = m[3];
      } else {
        file_ = m[4];
        line_ = m[5];
        column_ = m[6];
      }
      out.push_back({file_, line_, column_});
    }
    return out;
  }

 private:
  // The last position seen, carried from one Read call to the next. Lines must therefore be read
  // in dump order with none left out.
  std::string file_, line_, column_;
};

// The generated record names in a normalised type text.
std::set<std::string> RecordNamesIn(std::string_view text) {
  // Returning a set drops repeats and order, so two texts compare equal when they mention the same
  // records.
  const std::vector<std::string> found = GetRegex(R"(\b_(?:struct|union|enum|class)?_at_\w+)").FindAllString(text);
  return {found.begin(), found.end()};
}

// Goes through the dump once. Each line is first checked for an unnamed record, whose name is
// stored, and then for type texts, whose names are looked up; so a record has to come no later
// than the first text that describes it.
void CheckDump(const std::string& path, size_t want_records) {
  auto [dump, err] = base::ReadFile(path);
  ASSERT_FALSE(err) << err.Text();
  ScopedEnv gopath("GOPATH", std::nullopt);

  // The name each unnamed record gets from its own location, as the record
  // translation builds it.
  std::set<std::string> record_names;
  DumpLocations locations;
  int type_texts = 0;
  // In a named record the name stands between the keyword and "definition", so only unnamed
  // definitions match. The enum pattern works alike: nothing may follow the single word after the
  // source range.
  const Regex& record = GetRegex(R"((?:CXX)?RecordDecl 0x[0-9a-f]+ <[^>]*> \S+ (struct|union|class) definition$)");
  const Regex& unnamed_enum = GetRegex(R"(EnumDecl 0x[0-9a-f]+ <[^>]*> \S+$)");
  // Matches 'type' as well as the double form 'type':'type', whose second half lands in group 2.
  const Regex& quoted = GetRegex(R"('([^']*)'(?::'([^']*)')?)");
  size_t start = 0;
  while (start < dump.size()) {
    size_t end = dump.find('\n', start);
    if (end == std::string::npos) end = dump.size();
    const std::string_view line = std::string_view(dump).substr(start, end - start);
    start = end + 1;

    // Done for every line, even one without a record, because later lines may leave out a file or
    // line number given here.
    const std::vector<DumpLocations::Location> at = locations.Read(line);
    std::string kind;
    if (const auto m = record.FindStringSubmatch(line); !m.empty()) kind = m[1];
    if (unnamed_enum.MatchString(line)) kind = "enum";
    if (!kind.empty()) {
      ASSERT_FALSE(at.empty()) << line;
      // The first location is the start of the declaration's source range. A struct at anon.c:1:1
      // is described as "struct (anonymous struct at anon.c:1:1)" and named "struct
      // _struct_at_anon_c_1_1"; cutting kind.size() + 1 = 7 characters leaves the bare name.
      const std::string described =
          kind + " (anonymous " + kind + " at " + at[0].file + ":" + at[0].line + ":" + at[0].column + ")";
      const std::string named = GenerateCorrectType(described);
      ASSERT_TRUE(named.starts_with(kind + " ")) << named;
      const std::string name = named.substr(kind.size() + 1);
      // Makes sure RecordNamesIn picks out the complete name, as the lookups below depend on that
      // pattern.
      EXPECT_EQ(RecordNamesIn(name), std::set<std::string>{name}) << line;
      // A failed insert means that two declarations ended up with one name, which would merge
      // different types.
      EXPECT_TRUE(record_names.insert(name).second) << "two records named " << name;
    }

    for (const std::string& pair : quoted.FindAllString(line)) {
      if (pair.find("(unnamed") == std::string::npos && pair.find("(anonymous") == std::string::npos) continue;
      // A sugared text may name the record otherwise ('const typeof (w)');
      // where both sides describe it, they must give the same names.
      const std::vector<std::string> m = quoted.FindStringSubmatch(pair);
      // Gets one entry for each half of the pair that describes an unnamed record, so it holds one
      // or two sets.
      std::vector<std::set<std::string>> sides;
      for (const std::string& text : {m[1], m[2]}) {
        if (text.find("(unnamed") == std::string::npos && text.find("(anonymous") == std::string::npos) continue;
        sides.push_back(RecordNamesIn(GenerateCorrectType(text)));
        ++type_texts;
        EXPECT_FALSE(sides.back().empty()) << text;
        for (const std::string& name : sides.back()) {
          EXPECT_TRUE(record_names.count(name)) << name << " names no record; from " << pair;
        }
      }
      if (sides.size() == 2) {
        EXPECT_EQ(sides[0], sides[1]) << pair;
      }
    }
  }
  // The exact count catches a declaration pattern that no longer matches, and the count of type
  // texts keeps the lookups above from passing merely because nothing was looked up.
  EXPECT_EQ(record_names.size(), want_records);
  EXPECT_GT(type_texts, 10);
}

// The count belongs to the stored dump and has to follow it when the dump changes. The path is
// relative, so the test must run in the directory that holds testdata.
TEST(GenerateCorrectType, ClangCDumpNamesEveryRecordAlikeEverywhere) { CheckDump("testdata/anon.c.dump", 11); }

TEST(GenerateCorrectType, ClangCxxDumpNamesEveryRecordAlikeEverywhere) { CheckDump("testdata/anon.cpp.dump", 10); }

// ---- ParseFunction -----------------------------------------------------------

struct ParseCase {
  // The text to parse; the other fields are compared with the members of the same name in the
  // result.
  std::string in;
  std::string prefix;
  std::string funcname;
  std::vector<std::string> f;
  std::vector<std::string> r;
};

TEST(ParseFunction, TakesSignaturesApart) {
  // Blanks decide where a star goes: "char* strcpy" keeps it with the return type, "void *memcpy"
  // with the name. An empty list gives one empty text rather than no texts, unlike "(void)", which
  // gives "void". When a function returns a function pointer, the outer list is split up and the
  // inner one joins the return text, so "void (*fp(*)(int))(char)" gives "char" and "void (int)".
  const std::vector<ParseCase> cases = {
      {"int (int, float)", "", "", {"int", "float"}, {"int"}},
      {"int (*)(int, float)", "", "", {"int", "float"}, {"int"}},
      {"int (*)(int (*)(int))", "", "", {"int (*)(int)"}, {"int"}},
      {"char* strcpy(const char*, char*)", "", "strcpy", {"const char*", "char*"}, {"char*"}},
      {"void *memcpy(void *, const void *, size_t)", "", "*memcpy", {"void *", "const void *", "size_t"}, {"void"}},
      {"int printf(const char *, ...)", "", "printf", {"const char *", "..."}, {"int"}},
      {"void exit(int) __attribute__((noreturn))", "", "exit", {"int"}, {"void"}},
      {"int (*x)(int)", "x", "", {"int"}, {"int"}},
      {"void (*signal(int sig, void (*func)(int)))(int)", "signal", "", {"int"}, {"void (int sig, void (*func)(int))"}},
      {"void (*(*)(int *, void *, const char *))(void)", "*", "", {"void"}, {"void (int *, void *, const char *)"}},
      {"void (*fp(*)(int))(char)", "*", "fp", {"char"}, {"void (int)"}},
      {"int ()", "", "", {""}, {"int"}},
      {"int (void)", "", "", {"void"}, {"int"}},
      {"int foo_(int)", "", "", {"int"}, {"int foo_"}},
      {"  int f2( int a , long (*b)(int, int) )  ", "", "f2", {"int a", "long (*b)(int, int)"}, {"int"}},
  };
  for (const ParseCase& c : cases) {
    const ParsedFunction got = ParseFunction(c.in);
    EXPECT_FALSE(got.err) << c.in << ": " << got.err.Text();
    EXPECT_EQ(got.prefix, c.prefix) << c.in;
    EXPECT_EQ(got.funcname, c.funcname) << c.in;
    EXPECT_EQ(got.f, c.f) << c.in;
    EXPECT_EQ(got.r, c.r) << c.in;
  }
}

TEST(ParseFunction, Errors) {
  // The whole message is compared, including the quoted input. In the attribute case the message
  // quotes the text with the attribute already removed.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"int", "cannot parse function 'int' : is not function : int"},
      {"", "cannot parse function '' : is not function : "},
      {"int (int) const",
       "cannot parse function 'int (int) const' : function type |int (int) const| haven't last symbol ')'"},
      {"(int)", "cannot parse function '(int)' : don't found '(' in type : (int)"},
      {"int (int)) __attribute__((noreturn))",
       "cannot parse function 'int (int))' : don't found '(' in type : int (int))"},
      {"void (f(int))(char)", "cannot parse function 'void (f(int))(char)' : undefined situation"},
      {"(*)(x))(int)", "cannot parse function '(*)(x))(int)' : cannot found '(' in block"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(ParseFunction(in).err.Text(), want) << in;
}

TEST(ParseFunction, InputsOutsideTheFormsStillGetAnAnswer) {
  // A bare name before the list: the name is all there is, no return type.
  const ParsedFunction bare = ParseFunction("foo(int)");
  EXPECT_FALSE(bare.err);
  EXPECT_EQ(bare.funcname, "foo");
  EXPECT_EQ(bare.f, std::vector<std::string>{"int"});
  EXPECT_EQ(bare.r, std::vector<std::string>{""});

  // A pointer declarator whose inner list starts at once.
  const ParsedFunction empty_w = ParseFunction("void ((*)(int))(char)");
  EXPECT_FALSE(empty_w.err);
  EXPECT_EQ(empty_w.prefix, "");
  EXPECT_EQ(empty_w.r, std::vector<std::string>{"void (int)"});

  // Short and unbalanced texts.
  for (const char* text : {"()", "(", ")", "(()", "())", "a()", "((*)", "(*)()", ")(", " ( ) ", "x)(y)"}) {
    (void)ParseFunction(text);
  }
}

}  // namespace
}  // namespace zolv::util
