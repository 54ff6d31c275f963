// The command line of zolv:
//
//   zolv [<command>] [<flags>] file1.c ...
//
// with the commands transpile, ast, debug, version and unused, each with its
// own flag set (Go's flag rules: flags before the inputs, a switch never
// takes the next argument, "--" ends the flags). runCommand parses, starts
// the run and maps every outcome to the exit code:
//
//   0  success; also version, unused whatever it reports, and -h before
//      the command word
//   1  no command word                  2  a flag before the command word, or a flag error of ast
//   3  ast usage (-h or no input)       4  a flag error of transpile
//   5  transpile usage                  6  unknown command word
//   7  the run failed                   8  the -cpuprofile file cannot be created
//   12 a flag error of debug or unused  30 debug usage
//   32 unused usage
//
// Usage texts and listings go to Console::err, "<command> command cannot
// parse: <error>" (no line end) and "Error: <error>\n" to Console::out; the
// unused report writes its list to Console::out and a parse error to
// Console::err.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/flag/flag.h"
#include "zolv/program_args.h"

namespace zolv {

// The value of the repeatable -clang-flag option: every use is split at
// each single blank and all pieces are appended, empty ones included
// ("a  b" gives "a", "", "b").
class InputDataFlags final : public golang::flag::Value {
 public:
  // "Flag 0. a\nFlag 1. b\n"; "" for an empty list.
  std::string String() const override;
  // Never fails.
  base::Error Set(std::string_view value) override;

  std::vector<std::string> items;
};

// What runCommand starts. An empty member means the real one.
struct Actions {
  // The run (default: Start with runCommand's Console).
  std::function<base::Error(ProgramArgs)> start;
  // The unused report over the input files (default: unused with
  // runCommand's Console).
  std::function<void(const std::vector<std::string>&)> unused;
  // How a flag error before the command word ends the process (default:
  // std::exit). Should it return, runCommand returns the code itself.
  std::function<void(int code)> exit;
};

// Runs the command of `argv` (argv[0] is the program's name as typed) and
// returns the exit code (see the file comment).
int runCommand(const std::vector<std::string>& argv, Console& console, const Actions& actions = {});

}  // namespace zolv
