// Test data of golang/flag: the four flag sets of the zolv command line, a
// sample set for the listing rules the command line does not use, and a
// table of argument vectors with Go 1.19's answers. The unit tests check the
// C++ parser against the table; the go-oracle tests check the table and the
// parser against Go's flag package with the same sets.
#pragma once

#include <algorithm>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "golang/flag/flag.h"
#include "golang/fmt/fmt.h"

namespace golang::flag::cases {

// The repeatable -clang-flag list: each use splits its value at single
// blanks and appends every piece.
class InputDataFlags : public Value {
 public:
  // Numbers the pieces from 0, one line each: {"a", "b"} gives "Flag 0. a\nFlag 1. b\n". With no
  // pieces the text is empty, which is why the table expects "clang-flag=" when the flag is not
  // used.
  std::string String() const override {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += fmt::Sprintf("Flag %d. %s\n", i, items[i]);
    return text;
  }
  // Accepts every value and returns a success. Empty pieces are kept: "a  b" with two blanks
  // appends "a", "" and "b", and an empty value appends one empty piece, so each use of the flag
  // adds at least one item.
  base::Error Set(std::string_view value) override {
    size_t start = 0;
    for (;;) {
      const size_t blank = value.find(' ', start);
      // In the last round blank is npos, and npos - start is still larger than what remains, so
      // substr cuts it at the end of the value. After a trailing blank, start equals the size,
      // which substr accepts and answers with an empty piece.
      items.emplace_back(value.substr(start, blank - start));
      // The test must come after the append, or the tail would be lost, and before the step below:
      // npos + 1 wraps to 0 and the loop would start over for ever.
      if (blank == std::string_view::npos) break;
      start = blank + 1;
    }
    return base::Error();
  }
  // Set appends and does not clear, so the pieces of repeated flags stay in command line order.
  std::vector<std::string> items;
};

// Refuses every value; its text is fixed and not empty.
class FailingValue : public Value {
 public:
  // The sample listing shows this text as "(default fixed)", without the quotes a string flag's
  // default gets.
  std::string String() const override { return "fixed"; }
  // The message repeats the value, so "x" gives "cannot take x"; the table expects it at the end
  // of the parser's own message, after the quoted value and the flag name.
  base::Error Set(std::string_view value) override {
    return base::Error("cannot take " + std::string(value));
  }
};

// One flag set with its variables, writing into `out`.
class TestSet {
 public:
  // The name selects which flags are registered. Any other name, such as the "" used by the table,
  // gives a set with no flags at all, so that even -x transpile fails on its first argument.
  explicit TestSet(const std::string& name) : set(name, ErrorHandling::ContinueOnError) {
    set.SetOutput(out);
    const std::string clang_help = "Pass arguments to clang. You may provide multiple -clang-flag items.";
    if (name == "transpile") {
      Bool("cpp", false, "transpile CPP code");
      Bool("V", false, "print progress as comments");
      String("o", "", "output Go generated code to the specified file");
      String("p", "main", "set the name of the generated package");
      // Declaring h turns -h into an ordinary switch: the table expects -h to set it without an
      // error, while -help still asks for help. In the set without flags, -h asks for help too.
      Bool("h", false, "print help information");
      Bool("s", false, "transpile with structs(types, unions...) from all source headers");
      String("cpuprofile", "", "write cpu profile to this file");
      Var(clang, "clang-flag", clang_help);
    } else if (name == "ast") {
      Bool("cpp", false, "transpile CPP code");
      Bool("h", false, "print help information");
      Var(clang, "clang-flag", clang_help);
    } else if (name == "debug") {
      Bool("cpp", false, "transpile CPP code");
      Bool("V", false, "print progress as comments");
      String("p", "debug.", "prefix of output C filename with addition debug information");
      Bool("h", false, "print help information");
      Var(clang, "clang-flag", clang_help);
    } else if (name == "unused") {
      Bool("h", false, "print help information");
    } else if (name == "sample") {
      // This switch starts as true, so its listing carries "(default true)"; switches that start
      // as false show no default.
      Bool("on", true, "a switch that starts on");
      // Both strings hold a line break to test two rules: the second help line is indented like
      // the first, and the default is printed quoted, with its quotes and line break escaped.
      String("q", "\"quoted\"\n", "two lines\nof help");
      Var(failing, "n", "refuses everything");
      // The name is one character but two bytes. Its first byte, 0xC3, is above every ASCII
      // letter, so this flag comes last in the listing.
      String("\xc3\xa9", "", "a name of two bytes");
      // With no help text the listing line is still "  -Z", a tab and a line break.
      Bool("Z", false, "");
    }
  }

  // "name=value" lines for every flag, in byte order of the names.
  std::string Values() const {
    // names_ is in order of registration and this method is const, so a copy is sorted.
    // std::string compares characters as unsigned bytes, which puts "V" before "cpp" and
    // "\xc3\xa9" after all ASCII names.
    std::vector<std::string> sorted = names_;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    // Lookup's result is used without a null test; this holds because a name enters names_ only
    // together with its registration in set. A value may itself contain line breaks, as the
    // clang-flag text does, so one entry can take up several lines.
    for (const auto& name : sorted) text += name + "=" + set.Lookup(name)->value->String() + "\n";
    return text;
  }

  // Declared before set, so it is constructed first and destroyed last, and the stream passed to
  // SetOutput outlives the set.
  std::ostringstream out;
  FlagSet set;
  InputDataFlags clang;
  FailingValue failing;

 private:
  void Bool(const std::string& name, bool value, std::string_view usage) {
    // emplace_back returns a reference to the new element, and the set is given that variable
    // together with its starting value.
    set.BoolVar(bools_.emplace_back(), name, value, usage);
    names_.push_back(name);
  }
  void String(const std::string& name, std::string_view value, std::string_view usage) {
    set.StringVar(texts_.emplace_back(), name, value, usage);
    names_.push_back(name);
  }
  // Unlike Bool and String, this creates no variable: the caller passes clang or failing, which
  // are members and live as long as the TestSet.
  void Var(Value& value, const std::string& name, std::string_view usage) {
    set.Var(value, name, usage);
    names_.push_back(name);
  }

  // Deques keep the variables in place as more are added.
  std::deque<bool> bools_;
  // A vector would move its strings when it grows and invalidate the references passed to
  // StringVar; a std::vector<bool> could not give out a bool& at all.
  std::deque<std::string> texts_;
  // Bool, String and Var each add their name here. A flag registered directly on set would be
  // absent from Values.
  std::vector<std::string> names_;
};

// The usage texts must stay above kParseCases, whose initialiser concatenates them at start-up.
// Flags appear in byte order, not in order of registration. A switch with a one-letter name has
// its help after a tab on the same line; other flags put it on the next line. Defaults of false
// and "" are left out.
inline const std::string kTranspileUsage =
    "Usage of transpile:\n"
    "  -V\tprint progress as comments\n"
    "  -clang-flag value\n"
    "    \tPass arguments to clang. You may provide multiple -clang-flag items.\n"
    "  -cpp\n"
    "    \ttranspile CPP code\n"
    "  -cpuprofile string\n"
    "    \twrite cpu profile to this file\n"
    "  -h\tprint help information\n"
    "  -o string\n"
    "    \toutput Go generated code to the specified file\n"
    "  -p string\n"
    "    \tset the name of the generated package (default \"main\")\n"
    "  -s\ttranspile with structs(types, unions...) from all source headers\n";

inline const std::string kAstUsage =
    "Usage of ast:\n"
    "  -clang-flag value\n"
    "    \tPass arguments to clang. You may provide multiple -clang-flag items.\n"
    "  -cpp\n"
    "    \ttranspile CPP code\n"
    "  -h\tprint help information\n";

// The default is printed because "debug." is not empty, and it is quoted because p is a string
// flag.
inline const std::string kDebugUsage =
    "Usage of debug:\n"
    "  -V\tprint progress as comments\n"
    "  -clang-flag value\n"
    "    \tPass arguments to clang. You may provide multiple -clang-flag items.\n"
    "  -cpp\n"
    "    \ttranspile CPP code\n"
    "  -h\tprint help information\n"
    "  -p string\n"
    "    \tprefix of output C filename with addition debug information (default \"debug.\")\n";

inline const std::string kUnusedUsage =
    "Usage of unused:\n"
    "  -h\tprint help information\n";

// The default of q is escaped twice: once by the listing, which prints \"quoted\"\n inside quotes,
// and once more for the C++ literal here.
inline const std::string kSampleUsage =
    "Usage of sample:\n"
    "  -Z\t\n"
    "  -n value\n"
    "    \trefuses everything (default fixed)\n"
    "  -on\n"
    "    \ta switch that starts on (default true)\n"
    "  -q string\n"
    "    \ttwo lines\n"
    "    \tof help (default \"\\\"quoted\\\"\\n\")\n"
    "  -\xc3\xa9 string\n"
    "    \ta name of two bytes\n";

// One row: build a TestSet from `set`, parse `args`, then compare the error, the remaining
// arguments, the named values and the written text.
struct ParseCase {
  std::string set;
  std::vector<std::string> args;
  // Empty when parsing must succeed.
  std::string error;
  // Arguments left after parsing stops. A failing flag is consumed, so {"-x", "a.c"} leaves
  // {"a.c"}, but an argument with bad syntax stays, so {"---x"} leaves {"---x"}.
  std::vector<std::string> rest;
  // Values that must hold afterwards, as "name=value" lines.
  std::vector<std::string> values;
  // Everything written to the set's output: the message line and then the usage for an error, the
  // usage alone for a help request, and nothing on success.
  std::string output;
};

// Rows worth knowing before a change: -cpp false leaves "false" as an argument, because a switch
// takes a value only after "="; -o -V stores "-V" as the file name; the last use of a flag wins,
// so -p a -p b gives b. Parsing ends at "", "-" or the first plain argument, which all stay in the
// rest, and at "--", which is dropped.
inline const std::vector<ParseCase> kParseCases = {
    {"transpile",
     {"-cpp", "-V", "-o", "out.go", "-p", "pkg", "-s", "-cpuprofile", "cpu.out", "a.c", "b.c"},
     "",
     {"a.c", "b.c"},
     {"cpp=true", "V=true", "o=out.go", "p=pkg", "s=true", "cpuprofile=cpu.out", "h=false"},
     ""},
    {"transpile", {}, "", {}, {"p=main", "cpp=false", "clang-flag="}, ""},
    {"transpile", {"-x", "a.c"}, "flag provided but not defined: -x", {"a.c"}, {},
     "flag provided but not defined: -x\n" + kTranspileUsage},
    {"transpile", {"--x=1"}, "flag provided but not defined: -x", {}, {},
     "flag provided but not defined: -x\n" + kTranspileUsage},
    {"transpile", {"--o=x=y", "a.c"}, "", {"a.c"}, {"o=x=y"}, ""},
    {"transpile", {"-o=", "-p="}, "", {}, {"o=", "p="}, ""},
    {"transpile", {"---x"}, "bad flag syntax: ---x", {"---x"}, {}, "bad flag syntax: ---x\n" + kTranspileUsage},
    {"transpile", {"-=x"}, "bad flag syntax: -=x", {"-=x"}, {}, "bad flag syntax: -=x\n" + kTranspileUsage},
    {"transpile", {"-help", "a.c"}, "flag: help requested", {"a.c"}, {}, kTranspileUsage},
    {"transpile", {"--help"}, "flag: help requested", {}, {}, kTranspileUsage},
    {"transpile", {"-help=1"}, "flag: help requested", {}, {}, kTranspileUsage},
    {"transpile", {"-h", "a.c"}, "", {"a.c"}, {"h=true"}, ""},
    {"ast", {"-h=x"}, R"(invalid boolean value "x" for -h: parse error)", {}, {},
     "invalid boolean value \"x\" for -h: parse error\n" + kAstUsage},
    {"", {"-h=x"}, "flag: help requested", {}, {}, "Usage:\n"},
    {"", {"-x", "transpile"}, "flag provided but not defined: -x", {"transpile"}, {},
     "flag provided but not defined: -x\nUsage:\n"},
    {"", {"transpile", "-x"}, "", {"transpile", "-x"}, {}, ""},
    {"transpile", {"-cpp", "false", "a.c"}, "", {"false", "a.c"}, {"cpp=true"}, ""},
    {"transpile", {"-cpp=false", "-V=1", "-s=T"}, "", {}, {"cpp=false", "V=true", "s=true"}, ""},
    {"transpile", {"-cpp=maybe"}, R"(invalid boolean value "maybe" for -cpp: parse error)", {}, {"cpp=false"},
     "invalid boolean value \"maybe\" for -cpp: parse error\n" + kTranspileUsage},
    {"transpile", {"-cpp=\"\xff"}, R"(invalid boolean value "\"\xff" for -cpp: parse error)", {}, {},
     "invalid boolean value \"\\\"\\xff\" for -cpp: parse error\n" + kTranspileUsage},
    {"transpile", {"-cpp="}, R"(invalid boolean value "" for -cpp: parse error)", {}, {},
     "invalid boolean value \"\" for -cpp: parse error\n" + kTranspileUsage},
    {"transpile", {"-o", "-V", "a.c"}, "", {"a.c"}, {"o=-V", "V=false"}, ""},
    {"transpile", {"-o", ""}, "", {}, {"o="}, ""},
    {"transpile", {"-o"}, "flag needs an argument: -o", {}, {}, "flag needs an argument: -o\n" + kTranspileUsage},
    {"debug", {"-clang-flag"}, "flag needs an argument: -clang-flag", {}, {},
     "flag needs an argument: -clang-flag\n" + kDebugUsage},
    {"sample", {"-n", "x"}, R"(invalid value "x" for flag -n: cannot take x)", {}, {},
     "invalid value \"x\" for flag -n: cannot take x\n" + kSampleUsage},
    {"transpile",
     {"-clang-flag", "a  b", "-clang-flag=c", "x.c"},
     "",
     {"x.c"},
     {"clang-flag=Flag 0. a\nFlag 1. \nFlag 2. b\nFlag 3. c\n"},
     ""},
    {"ast", {"-clang-flag", ""}, "", {}, {"clang-flag=Flag 0. \n"}, ""},
    {"transpile", {"-p", "a", "-p", "b", "-cpp", "-cpp=f"}, "", {}, {"p=b", "cpp=false"}, ""},
    {"transpile", {"", "-cpp"}, "", {"", "-cpp"}, {"cpp=false"}, ""},
    {"transpile", {"-", "-cpp"}, "", {"-", "-cpp"}, {"cpp=false"}, ""},
    {"transpile", {"--", "-cpp"}, "", {"-cpp"}, {"cpp=false"}, ""},
    {"transpile", {"a.c", "-o", "x.go"}, "", {"a.c", "-o", "x.go"}, {"o="}, ""},
    {"transpile", {"-cpp", "-help", "-V"}, "flag: help requested", {"-V"}, {"cpp=true", "V=false"},
     kTranspileUsage},
    {"unused", {"-h", "x.go"}, "", {"x.go"}, {"h=true"}, ""},
    {"unused", {"-help"}, "flag: help requested", {}, {}, kUnusedUsage},
    {"sample", {"-help"}, "flag: help requested", {}, {"on=true", "q=\"quoted\"\n"}, kSampleUsage},
    {"sample", {"-on=false", "-\xc3\xa9", "v", "-Z"}, "", {}, {"on=false", "\xc3\xa9=v", "Z=true"}, ""},
};

}  // namespace golang::flag::cases
