/*
 * Turns C inputs into a printed dump, a Go file or instrumented C sources, handing failures back
 * as error values. Start passes its own copy of the settings to run, which has generateAstLines
 * fill an AstLines and then branches on the state. The branches share that AstLines: its lines are
 * views into its output string, so it must outlive them, and its err is tested before anything
 * else in it is used. For Go, generateGoCode gets the text from translateGoCode and touches the
 * output file only once that has succeeded.
 */
#include "zolv/run.h"

#include <sys/stat.h>

#include <utility>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "golang/fmt/fmt.h"
#include "zolv/debug.h"
#include "zolv/keywords.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/transpiler.h"
#include "zolv/tree_building.h"

namespace zolv {

using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// The flush shows the line before the slow step it announces, as callers start clang or the
// translation right after it.
void progress(const ProgramArgs& args, Console& console, std::string_view line) {
  if (args.verbose) console.out << line << '\n' << std::flush;
}

// Takes the settings by reference because generateAstLines changes the input paths, and the later
// steps read the changed ones.
base::Error run(ProgramArgs& args, Console& console) {
  progress(args, console, "Reading clang AST tree...");
  AstLines ast = generateAstLines(args, console);
  if (ast.err) return ast.err;

  switch (args.state) {
    case ProgramState::Ast:
      writeAstLines(console.ast, ast.lines);
      return base::Error();
    case ProgramState::Transpile:
      return generateGoCode(args, ast, console);
    case ProgramState::Debug:
      return generateDebugCCode(args, ast.lines, ast.filePP, console);
    // Reached only by a number cast to the enum: 7 gives "program state `7` is not implemented".
    default:
      return Errorf("program state `%d` is not implemented", static_cast<int>(args.state));
  }
}

}  // namespace

ProgramArgs DefaultProgramArgs() {
  ProgramArgs args;
  args.state = ProgramState::Transpile;
  args.packageName = "main";
  args.debugPrefix = "debug.";
  return args;
}

base::Error Start(ProgramArgs args, Console& console) {
  return base::Wrap("error in function Start: ", run(args, console));
}

AstLines generateAstLines(ProgramArgs& args, Console& console) {
  AstLines ast;
  progress(args, console, "Start tanspiling ...");

  // Checked before any process starts, so a missing input is reported by name; the first one
  // missing ends the run.
  for (const std::string& file : args.inputFiles) {
    struct stat info;
    if (::stat(file.c_str(), &info) != 0) {
      ast.err = Errorf("input file `%s` is not found", file);
      return ast;
    }
  }

  progress(args, console, "Running clang preprocessor...");
  auto [filePP, ppErr] = preprocessor::NewFilePP(args.inputFiles, args.clangFlags, args.cppCode);
  if (ppErr) {
    ast.err = ppErr;
    return ast;
  }
  // From here on the preprocessed text is read through ast.filePP, as the local has been moved
  // from.
  ast.filePP = std::move(filePP);

  progress(args, console, "Writing preprocessor ...");
  // Removed when this function returns, on every path.
  auto [dir, dirErr] = base::TempDir::Make("zolv");
  if (dirErr) {
    ast.err = Errorf("cannot create temp folder: %v", dirErr);
    return ast;
  }
  // The fixed name cannot clash between runs, because each run makes its own folder.
  const std::string ppFile = base::Join({dir.Path(), "pp.c"});
  if (base::Error err = base::WriteFile(ppFile, ast.filePP.GetSource(), 0644)) {
    ast.err = Errorf("writing to %s failed: %v", ppFile, err);
    return ast;
  }

  progress(args, console, "Running clang for AST tree...");
  const preprocessor::CompilerCommand compiler = preprocessor::Compiler(args.cppCode);
  std::vector<std::string> dumpArgv{compiler.compiler};
  dumpArgv.insert(dumpArgv.end(), compiler.compilerFlag.begin(), compiler.compilerFlag.end());
  // -ast-dump is an option of clang's inner front end, so -Xclang has to stand directly before it.
  // Colour is off to keep escape codes out of the text that is split and parsed.
  dumpArgv.insert(dumpArgv.end(), {"-Xclang", "-ast-dump", "-fsyntax-only", "-fno-color-diagnostics", ppFile});
  base::ProcessResult dump = base::Run(dumpArgv, base::StderrMode::Discard);
  if (dump.err) {
    // The dump run discards its diagnostics; a syntax-only run shows them
    // without compiling or linking anything.
    std::vector<std::string> diagnosticArgv{compiler.compiler};
    diagnosticArgv.insert(diagnosticArgv.end(), compiler.compilerFlag.begin(), compiler.compilerFlag.end());
    diagnosticArgv.insert(diagnosticArgv.end(), {"-fsyntax-only", ppFile});
    // Merging puts standard error, where clang writes its diagnostics, into stdout_text. The error
    // below pairs that text with the failure of the first run.
    base::ProcessResult diagnostics = base::Run(diagnosticArgv, base::StderrMode::Merge);
    ast.err = Errorf("%s failed: %v:\n\n%s", compiler.compiler, dump.err, diagnostics.stdout_text);
    return ast;
  }

  // The string goes to its place on the heap before it is split. Moving an AstLines then moves
  // only the pointer and the views stay valid; a plain string member could keep a short text
  // inside itself and leave them dangling.
  ast.output = std::make_unique<const std::string>(std::move(dump.stdout_text));
  ast.lines = SplitLines(*ast.output);
  return ast;
}

base::Result<std::string> translateGoCode(const ProgramArgs& args, const AstLines& ast, Console& console,
                                          program::Program& p) {
  // The -o value as given names the package clause, not the derived path.
  p.Settings = {.OutputFile = args.outputFile,
                .PackageName = args.packageName,
                .OutsideStructs = args.outsideStructs,
                .Verbose = args.verbose,
                .ClangFlags = args.clangFlags};
  p.PreprocessorFile = ast.filePP;
  // Must be set before the tree is built, since the error messages below are written through it.
  p.Addresses = zolv::ast::DumpAddresses(ast.lines);

  TreeResult tree = FromLinesToTree(args.verbose, ast.lines, ast.filePP);
  // These errors do not end the run: each is printed, numbered from 0, and kept as a message, and
  // only a missing root stops the translation.
  for (size_t i = 0; i < tree.errs.size(); ++i) {
    // The dump lines an error quotes write their addresses as the warnings do.
    const std::string message = p.Addresses.Write(tree.errs[i].Text());
    console.err << Sprintf("AST error #%d:\n%s\n", i, message);
    p.AddMessage(message);
  }
  // An unreadable root line leaves an empty first entry: no tree either.
  if (tree.tree.nodes.empty() || tree.tree.nodes.front() == nullptr) {
    return {"", base::Error("cannot create tree: tree is nil. Please try another version of clang")};
  }

  progress(args, console, "Modify nodes for avoid Go keywords...");
  // Has to come before TranspileAST, which works on the same nodes.
  avoidGoKeywords(tree.tree.nodes);

  progress(args, console, "Transpiling tree...");
  auto [source, err] = transpiler::TranspileAST(p, tree.tree.nodes.front());
  if (err) return {"", Errorf("cannot transpile AST : %v", err)};
  return {std::move(source), base::Error()};
}

base::Error generateGoCode(const ProgramArgs& args, const AstLines& ast, Console& console) {
  program::Program p = program::NewProgram();
  auto [source, err] = translateGoCode(args, ast, console, p);
  // Returning here leaves an existing output file as it was.
  if (err) return err;
  // Needs at least one input even when -o is given, because at(0) is evaluated before the call and
  // throws on an empty list.
  const std::string outputFile = outputGoFile(args.outputFile, args.inputFiles.at(0));

  progress(args, console, "Writing the output Go code...");
  if (base::Error werr = base::WriteFile(outputFile, source, 0644)) {
    return Errorf("writing Go output file failed: %v", werr);
  }

  // Formatting is a courtesy: without gofmt, or when it fails, the file
  // stays as written and the run succeeds.
  base::ProcessResult gofmt = base::Run({"gofmt", "-s", "-w", outputFile}, base::StderrMode::Discard);
  base::IgnoreError(gofmt.err);
  return base::Error();
}

void writeAstLines(std::ostream& out, std::span<const std::string_view> lines) {
  // One system call per line would dominate for a dump of half a million
  // lines, so the text goes out in large pieces.
  constexpr size_t kChunk = size_t{1} << 20;
  std::string buffer;
  // The buffer is below kChunk before each line is added, so the spare 4096 bytes let ordinary
  // lines overshoot the limit without a reallocation; clear() keeps the capacity for the next
  // piece.
  buffer.reserve(kChunk + 4096);
  for (std::string_view line : lines) {
    buffer += line;
    buffer += '\n';
    if (buffer.size() >= kChunk) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  // Written even without lines, so an empty list gives one line end. A dump "a\n" splits into "a"
  // and "", and comes out as "a" followed by three line ends.
  buffer += '\n';
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  out.flush();
}

std::string outputGoFile(std::string_view outputFile, std::string_view firstInput) {
  if (!outputFile.empty()) return std::string(outputFile);
  // The folder part goes first, so that a dot in it cannot be taken for the extension:
  // "sub.dir/prog" gives "prog.go".
  std::string name = base::Base(firstInput);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name + ".go";
}

}  // namespace zolv
