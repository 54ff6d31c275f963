// The translator's entry: from the tree of C nodes to the text of the Go
// output file.
//
//   program.Settings = {.OutputFile = outputFlag, .PackageName = "main", .ClangFlags = clangFlags};
//   auto [text, err] = transpiler::TranspileAST(program, root);
//
// The run's settings come with the Program (p.Settings, program.h); nothing
// of a run is kept outside it. TranspileAST, in this order:
//   1. parses "package " + Settings.PackageName into a new file set and file
//      of the Program (the only step that can fail: a package name that does
//      not parse gives the parser's error and an empty text);
//   2. gives C variables whose name clashes with their own type text the
//      suffix "_zolv_postfix" (avoidNameClashes);
//   3. lets the declaration dispatcher translate the root; its error becomes
//      a warning in the output;
//   4. adds `type _Bool int32` when an included header ends with "stdbool.h";
//   5. collects the called C library snippets (before the imports are
//      built, so that their imports count);
//   6. adds the unsafe-conversion support functions;
//   7. asks the binding generator for the cgo preamble and wrappers (with
//      Settings.ClangFlags);
//   8. puts one import declaration per recorded import in front of all
//      declarations (the last recorded comes first);
//   9. prints the Program (header, messages, Go file, unplaced comments) and
//      appends the snippets;
//  10. inserts the cgo preamble after the package clause and appends the
//      wrappers (InsertBinding);
//  11. appends the va_list runtime when stdarg.h is included and va_list was
//      used, or when the text mentions "va_list" anywhere;
//  12. appends the pointer-arithmetic support functions, sorted by type.
// A printing failure of step 9 or a failed insertion of step 10 also gives
// an error and an empty text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"

namespace zolv::transpiler {

// The suffix of C names that clash with their type text. The Go identifier
// builder (util::NewIdent) gives Go keywords the same suffix.
inline constexpr std::string_view kNameClashSuffix = "_zolv_postfix";

// The declaration dispatcher: the Go declarations of a C node.
using DeclarationDispatcher =
    std::function<base::Result<std::vector<golang::ast::Decl*>>(ast::Node*, program::Program&)>;

// The whole Go file for the tree under `root` (see the file comment), by
// the settings of `p`. Settings.OutputFile only names the package clause in
// the file set, so it shows in a parse error ("out.go:1:9: expected
// 'IDENT', found 'func'").
base::Result<std::string> TranspileAST(program::Program& p, ast::Node* root);

// The same with another declaration dispatcher, for tests.
base::Result<std::string> TranspileAST(program::Program& p, ast::Node* root, const DeclarationDispatcher& dispatch);

// Appends kNameClashSuffix to the Name of every ParmVarDecl and VarDecl, and
// of every DeclRefExpr that refers to a variable or parameter (For "Var" or
// "ParmVar"), whose name is its type text or a prefix of it followed by a
// blank, "*" or "[", also after "struct " or "union ": `struct node *node`,
// `struct s s`, `T *T`. `size_t size` and `int i` stay. A function keeps its
// name, and so do the references to it. Each node before its children,
// without recursion, so any depth is fine; empty entries are passed over.
void avoidNameClashes(ast::Node* root);

// The text with the cgo preamble after its package clause and the binding
// code at its end: the text up to the end of the first line that begins
// with "package", "\n", bindHeader, "\n", the rest from that line end on,
// "\n", bindCode. Fails when no line begins with "package".
base::Result<std::string> InsertBinding(std::string_view text, std::string_view bindHeader,
                                        std::string_view bindCode);

}  // namespace zolv::transpiler
