/*
 * Turns an argument vector into a started run, a report or a usage text, and into the exit code
 * for it. A general flag set checks what stands before the command word; the arguments after that
 * word go to the command's own set, whose variables live in one CommandFlags object for the length
 * of the call. The transpile, ast and debug branches parse first, then look for help or missing
 * input, and only then copy the variables into a default ProgramArgs for the start lambda.
 */
#include "zolv/command_line.h"

#include <memory>

#include "golang/fmt/fmt.h"
#include "zolv/cpu_profile.h"
#include "zolv/run.h"
#include "zolv/unused.h"
#include "zolv/version/version.h"

namespace zolv {

using golang::fmt::Sprintf;
namespace flag = golang::flag;

std::string InputDataFlags::String() const {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += Sprintf("Flag %d. %s\n", i, items[i]);
  return text;
}

// An empty value still appends one empty item, and a trailing blank appends one too: "a " gives
// "a" and "".
base::Error InputDataFlags::Set(std::string_view value) {
  for (;;) {
    const size_t blank = value.find(' ');
    // Without a blank left, the count is npos and substr takes the whole rest, which is the last
    // piece.
    items.emplace_back(value.substr(0, blank));
    if (blank == std::string_view::npos) break;
    value.remove_prefix(blank + 1);
  }
  return base::Error();
}

namespace {

constexpr std::string_view kClangFlagUsage = "Pass arguments to clang. You may provide multiple -clang-flag items.";

// The four command flag sets with their variables. The listings sort the
// flags by name, whatever the order of registration.
struct CommandFlags {
  // ContinueOnError makes Parse return its error, so runCommand can choose a code for each
  // command. The registrations stand in the body because the variables are declared after the sets
  // and are constructed by then. They are bound to members of this object, so it has to stay in
  // place until the parsed values have been read.
  explicit CommandFlags(Console& console)
      : transpile("transpile", flag::ErrorHandling::ContinueOnError),
        ast("ast", flag::ErrorHandling::ContinueOnError),
        debug("debug", flag::ErrorHandling::ContinueOnError),
        unused("unused", flag::ErrorHandling::ContinueOnError) {
    for (flag::FlagSet* set : {&transpile, &ast, &debug, &unused}) set->SetOutput(console.err);

    transpile.BoolVar(transpileCpp, "cpp", false, "transpile CPP code");
    transpile.BoolVar(transpileVerbose, "V", false, "print progress as comments");
    transpile.StringVar(outputFile, "o", "", "output Go generated code to the specified file");
    transpile.StringVar(packageName, "p", "main", "set the name of the generated package");
    transpile.BoolVar(transpileHelp, "h", false, "print help information");
    transpile.BoolVar(outsideStructs, "s", false, "transpile with structs(types, unions...) from all source headers");
    transpile.StringVar(cpuProfile, "cpuprofile", "", "write cpu profile to this file");

    ast.BoolVar(astCpp, "cpp", false, "transpile CPP code");
    ast.BoolVar(astHelp, "h", false, "print help information");

    debug.BoolVar(debugCpp, "cpp", false, "transpile CPP code");
    debug.BoolVar(debugVerbose, "V", false, "print progress as comments");
    debug.StringVar(debugPrefix, "p", "debug.", "prefix of output C filename with addition debug information");
    debug.BoolVar(debugHelp, "h", false, "print help information");

    unused.BoolVar(unusedHelp, "h", false, "print help information");

    // One list for the three sets; a run parses only one of them.
    for (flag::FlagSet* set : {&transpile, &ast, &debug}) set->Var(clangFlags, "clang-flag", kClangFlagUsage);
  }

  flag::FlagSet transpile, ast, debug, unused;
  bool transpileCpp = false, transpileVerbose = false, transpileHelp = false, outsideStructs = false;
  std::string outputFile, packageName, cpuProfile;
  bool astCpp = false, astHelp = false;
  bool debugCpp = false, debugVerbose = false, debugHelp = false;
  std::string debugPrefix;
  bool unusedHelp = false;
  InputDataFlags clangFlags;
};

// Flushes at once, so the text does not wait in the buffer while the error stream is written or
// the process ends.
void writeText(std::ostream& out, std::string_view text) { out << text << std::flush; }

}  // namespace

int runCommand(const std::vector<std::string>& argv, Console& console, const Actions& actions) {
  const std::string program = argv.empty() ? "zolv" : argv[0];
  // The check for an empty argv is needed here as well, since begin() + 1 would step past the end
  // of an empty vector.
  const std::vector<std::string> arguments(argv.empty() ? argv.end() : argv.begin() + 1, argv.end());

  CommandFlags flags(console);

  // This set defines no flags of its own: -h and -help ask for help, and another flag before the
  // command word is an error.
  flag::FlagSet general(program, flag::ErrorHandling::ExitOnError);
  general.SetOutput(console.err);
  if (actions.exit) general.SetExitHook(actions.exit);
  // Captures by reference, so it can print the defaults of the set it belongs to; both live until
  // runCommand returns.
  general.Usage = [&] {
    console.err << Sprintf(
        "Usage: %s [<command>] [<flags>] file1.c ...\n\n"
        "Commands:\n"
        "  transpile\ttranspile an input C source file or files to Go\n"
        "  ast\t\tprint AST before translated Go code\n"
        "  debug\t\tadd debug information in C source\n"
        "  version\tprint version of zolv\n"
        "  unused\tshow and action for unused functions\n\n",
        program);
    general.PrintDefaults();
  };
  // Ends the process on an error; nothing has been started yet.
  if (base::Error err = general.Parse(arguments)) {
    // Reached when the exit hook returns instead of ending the process. The code is worked out
    // again from the error: 0 for "-h", 2 for "-x".
    return err.Text() == flag::kHelpRequested ? 0 : 2;
  }
  // Nothing is left for an empty argv, a bare program name or a lone "--". Past this check argv[1]
  // exists, which the code below relies on.
  if (general.Args().empty()) {
    general.Usage();
    return 1;
  }

  // The common end of the ast, debug and transpile branches. The settings are moved in, so a
  // caller must not use its ProgramArgs afterwards.
  auto start = [&](ProgramArgs args) -> int {
    base::Error err = actions.start ? actions.start(std::move(args)) : Start(std::move(args), console);
    if (err) {
      writeText(console.out, Sprintf("Error: %v\n", err));
      return 7;
    }
    return 0;
  };

  // The command word is the first argument as typed: "--" or "-" is unknown.
  const std::string& command = argv[1];
  // argv has at least two entries here, so begin() + 2 is in range; for a bare "ast" it equals
  // end() and the empty list leads to the usage text.
  const std::vector<std::string> commandArguments(argv.begin() + 2, argv.end());

  if (command == "ast") {
    if (base::Error err = flags.ast.Parse(commandArguments)) {
      writeText(console.out, Sprintf("ast command cannot parse: %v", err));
      return 2;
    }
    // -h is a registered switch in the command sets and arrives as a variable, so it ends here
    // with 3. -help is not registered, fails in Parse and ends above with 2.
    if (flags.astHelp || flags.ast.Args().empty()) {
      console.err << Sprintf("Usage: %s ast [-cpp] [-clang-flag values] file.c\n", program);
      flags.ast.PrintDefaults();
      return 3;
    }
    // Starts from the defaults, so settings that this command has no flag for keep their usual
    // values.
    ProgramArgs args = DefaultProgramArgs();
    args.state = ProgramState::Ast;
    args.inputFiles = flags.ast.Args();
    args.clangFlags = flags.clangFlags.items;
    args.cppCode = flags.astCpp;
    return start(std::move(args));
  }

  if (command == "debug") {
    if (base::Error err = flags.debug.Parse(commandArguments)) {
      writeText(console.out, Sprintf("debug command cannot parse: %v", err));
      return 12;
    }
    if (flags.debugHelp || flags.debug.Args().empty()) {
      console.err << Sprintf("Usage: %s debug [-cpp] [-clang-flag values] file.c\n", program);
      flags.debug.PrintDefaults();
      return 30;
    }
    ProgramArgs args = DefaultProgramArgs();
    args.state = ProgramState::Debug;
    args.inputFiles = flags.debug.Args();
    args.verbose = flags.debugVerbose;
    // Replaces the default prefix even when -p was not given; the flag's own default is "debug."
    // too.
    args.debugPrefix = flags.debugPrefix;
    args.clangFlags = flags.clangFlags.items;
    args.cppCode = flags.debugCpp;
    return start(std::move(args));
  }

  if (command == "transpile") {
    if (base::Error err = flags.transpile.Parse(commandArguments)) {
      writeText(console.out, Sprintf("transpile command cannot parse: %v", err));
      return 4;
    }
    // Checked before the profiler starts, so asking for help creates no profile file.
    if (flags.transpileHelp || flags.transpile.Args().empty()) {
      console.err << Sprintf(
          "Usage: %s transpile [-V] [-o file.go] [-cpp] [-p package] [-clang-flag values] "
          "[-cpuprofile cpu.out] file1.c ...\n",
          program);
      flags.transpile.PrintDefaults();
      return 5;
    }
    // Stops the profiler and closes its file on every way out of here.
    std::unique_ptr<CpuProfileGuard> profile;
    if (!flags.cpuProfile.empty()) {
      auto [guard, err] = CpuProfileGuard::Start(flags.cpuProfile);
      if (err) {
        console.err << Sprintf("creating cpu profile: %s\n", err);
        // Returns before the run, so a profile that cannot be written leaves the inputs
        // unprocessed.
        return 8;
      }
      // Moves the guard out of this block; left in the local, it would stop the profiler at the
      // closing brace, before the run begins.
      profile = std::move(guard);
    }
    ProgramArgs args = DefaultProgramArgs();
    args.state = ProgramState::Transpile;
    args.inputFiles = flags.transpile.Args();
    args.outputFile = flags.outputFile;
    args.packageName = flags.packageName;
    args.verbose = flags.transpileVerbose;
    args.clangFlags = flags.clangFlags.items;
    args.cppCode = flags.transpileCpp;
    args.outsideStructs = flags.outsideStructs;
    // The run finishes before profile is destroyed, so the profile covers it, failed runs
    // included.
    return start(std::move(args));
  }

  if (command == "unused") {
    if (base::Error err = flags.unused.Parse(commandArguments)) {
      writeText(console.out, Sprintf("unused command cannot parse: %v", err));
      return 12;
    }
    if (flags.unusedHelp || flags.unused.Args().empty()) {
      // Unlike the other commands, this one prints the flag listing without a usage line above it.
      flags.unused.PrintDefaults();
      return 32;
    }
    // Only a report: what it finds, a parse error included, is no failure.
    if (actions.unused) {
      actions.unused(flags.unused.Args());
    } else {
      unused(flags.unused.Args(), console.out, console.err);
    }
    return 0;
  }

  // Arguments after the word are neither parsed nor rejected: "version x -y" prints the version
  // and returns 0.
  if (command == "version") {
    console.err << version::Version();
    return 0;
  }

  // No branch matched the word, so the general usage is shown, with a code that differs from the 1
  // of a missing word.
  general.Usage();
  return 6;
}

}  // namespace zolv
