// A known C function, as the function table of a Program holds it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zolv::program {

// An embedded Go snippet that stands in for a C library function.
struct stdFunction;

struct DefinitionFunction {
  // The C function name; the key of the record in the function table.
  std::string Name;
  // The C return type text, trimmed.
  std::string ReturnType;
  // The C argument types in order; a variadic function ends with "...".
  std::vector<std::string> ArgumentTypes;
  // The source file that declares the function, for functions met in the
  // input; empty for library rows and snippets.
  std::string IncludeFile;
  // A call of the function was translated (or a called snippet needs it).
  bool IsCalled = false;
  // The translation met a definition with a body.
  bool HaveBody = false;
  // The function is one of the embedded snippets.
  bool IsCstdFunction = false;
  // The snippet of a snippet function; null otherwise.
  const stdFunction* pntCstd = nullptr;
  // The Go function called instead: empty (the C name), a qualified Go name,
  // or "_" (the call is dropped).
  std::string Substitution;
  // The argument mapping of a library row written in the mapping form;
  // absent for every other record.
  std::optional<std::vector<int>> ReturnParameters;
  std::optional<std::vector<int>> Parameters;
};

}  // namespace zolv::program
