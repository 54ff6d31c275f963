// transcheck: translates C files as `zolv transpile` does, writes nothing,
// and reports how many of the user's top-level declarations the translator
// lost (an error or an internal failure gave no Go declaration; their
// warnings stand in the output instead), and how many warnings the output
// carries.
//
//   transcheck FILE.c...
//
// Output, one line each:
//   top-level declarations: N
//   lost declarations: L
//   messages: M
// Exit status: 2 for a usage error or a failed run (its error on standard
// error), else 0.
#include <iostream>
#include <string>
#include <vector>

#include "zolv/program/program.h"
#include "zolv/program_args.h"
#include "zolv/run.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: transcheck FILE.c...\n";
    return 2;
  }
  zolv::ProgramArgs args = zolv::DefaultProgramArgs();
  for (int i = 1; i < argc; ++i) args.inputFiles.emplace_back(argv[i]);
  zolv::Console console;
  zolv::AstLines ast = zolv::generateAstLines(args, console);
  if (ast.err) {
    std::cerr << "transcheck: " << ast.err.Text() << "\n";
    return 2;
  }
  zolv::program::Program p = zolv::program::NewProgram();
  auto [text, err] = zolv::translateGoCode(args, ast, console, p);
  if (err) {
    std::cerr << "transcheck: " << err.Text() << "\n";
    return 2;
  }
  std::cout << "top-level declarations: " << p.TopLevelDeclarations << "\n"
            << "lost declarations: " << p.LostDeclarations << "\n"
            << "messages: " << p.Messages().size() << "\n";
  return 0;
}
