// The translation state of one `transpile` run.
//
// The command line makes one Program with NewProgram, sets its Settings and
// PreprocessorFile, and hands it by reference to every translator and type
// function. The Program
//   - carries the run's settings (Settings), so no setting is global;
//   - owns the Go syntax tree of the output: every node lives in Arena(), and
//     File is the file under construction;
//   - keeps the registries the translation fills (records, typedefs, enum
//     constants, already declared types, imports);
//   - collects the run's messages (warnings and dump-reader errors) and hands
//     them out as comments (messages.cpp);
//   - places the comments of the user's C sources in front of the code that
//     follows them (GetComments);
//   - prints the final Go text (String, output.cpp).
//
// Registries are sorted containers, so every walk over them is deterministic.
// Everything runs on one thread; there is no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "golang/token/token.h"
#include "zolv/ast/dump_addresses.h"
#include "zolv/ast/records.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/program/function_definition.h"

namespace zolv::transpiler {
// The translator's dispatch tables (zolv/transpiler/dispatch.h); the
// Program only points at them.
struct DispatchTables;
}  // namespace zolv::transpiler

namespace zolv::program {

// The kind of a C record.
enum class TypeOfStruct : int {
  UnionType = 0,
  StructType = 1,
  ClassType = 2,
};

// A known C record.
struct Struct {
  // A field's C type text, or the record declared inside this one under that
  // record's name.
  using Field = std::variant<std::string, std::shared_ptr<Struct>>;

  // The record's name as its declaration gives it.
  std::string Name;
  // Declared while no function body was being translated.
  bool IsGlobal = false;
  TypeOfStruct Type = TypeOfStruct::StructType;
  // Field name -> C type text, or nested record name -> its Struct.
  std::map<std::string, Field> Fields;
  // The field names by their place among the record's fields (FieldDecl and
  // IndirectFieldDecl children, in child order); nested records, enums and
  // attributes take no place.
  std::vector<std::string> FieldNames;
  // The places in FieldNames that came from IndirectFieldDecl children: the
  // members of an anonymous record, which share storage with the implicit
  // field that holds that record.
  std::set<size_t> IndirectFieldPlaces;
  // The places in FieldNames of unnamed bit-fields (`int : 5;`), which the
  // record translator names and declares to keep the layout, but which an
  // initialiser gives no value. Set by the record translator, which alone
  // sees that such a field had no name.
  std::set<size_t> UnnamedBitFieldPlaces;
};

// Records by name. Struct values are shared between the registry, the
// Fields of their enclosing record and the translation.
using StructRegistry = std::map<std::string, std::shared_ptr<Struct>>;

// The per-file cursor of placed user comments.
struct commentPos {
  // Index, in the comment list of the preprocessed input, of the last comment
  // handed out for the file.
  size_t pos = 0;
  // The source line of the last request for the file.
  int64_t line = 0;
};

// The settings of one translation run, as the transpile command's flags
// give them. They travel with the Program (Program::Settings), which the
// translators read them from; two runs in one process do not share any.
struct RunSettings {
  // -o as given, possibly empty: it names the package clause in the file
  // set, so it shows in a parse error ("out.go:1:9: ...").
  std::string OutputFile{};
  std::string PackageName = "main";      // -p
  bool OutsideStructs = false;           // -s: declarations from headers outside the user's sources too
  bool Verbose = false;                  // -V: progress lines on standard output
  std::vector<std::string> ClangFlags{};  // the -clang-flag items, for the cgo binding's #cgo lines

  bool operator==(const RunSettings&) const = default;
};

// The result of GetBaseTypeOfTypedef.
struct BaseTypeOfTypedef {
  std::string base;
  bool found = false;
};

class Program {
 public:
  Program(Program&&) = default;
  Program& operator=(Program&&) = default;

  // --- The output tree -----------------------------------------------------

  // The arena of every node of the output tree: builders, parsed text,
  // comments. It lives as long as the Program.
  golang::ast::Arena& Arena() { return *arena_; }

  // The arena of the C nodes the translation builds itself (a compound
  // assignment spelled out, a chained assignment unfolded). Some stay in
  // the tree for good, so they live as long as the Program.
  zolv::ast::Arena& BuiltNodes() { return *builtNodes_; }

  // --- Imports ---------------------------------------------------------------

  // Records a Go import path in its double-quoted form. An empty path is
  // ignored, a repeat changes nothing.
  void AddImport(std::string_view path);
  void AddImports(const std::vector<std::string>& paths);
  // The recorded imports, double-quoted, in order of first use.
  const std::vector<std::string>& Imports() const { return imports; }
  // The short form of a qualified Go name, importing its package: a name
  // without "." comes back unchanged; otherwise everything before the last
  // "." is imported and the text after the last "/" is returned
  // ("math/rand.Seed" imports "math/rand" and gives "rand.Seed").
  std::string ImportType(std::string_view name);

  // --- Types whose Go declaration exists or is being made ---------------------

  // Appends, repeats included.
  void DefineType(std::string_view name);
  // Removes every occurrence.
  void UndefineType(std::string_view name);
  bool IsTypeAlreadyDefined(std::string_view name) const;

  // --- Typedefs and records ---------------------------------------------------

  // The TypedefType entry of `name`; {"", false} without one. A broken entry
  // panics (base::Panic holding an error): an empty base with "type cannot
  // be empty", a base equal to the name with "typedef loop for : NAME".
  BaseTypeOfTypedef GetBaseTypeOfTypedef(std::string_view name) const;

  // Whether a header of the input's include list ends with `header` (a plain
  // suffix test: "time.h" is also found in ".../sys/time.h").
  bool IncludeHeaderIsExists(std::string_view header) const;

  // The record named `name` (one trailing "*" dropped, blanks trimmed), from
  // Structs, else from Unions; null for an empty name or an unknown record.
  std::shared_ptr<Struct> GetStruct(std::string_view name) const;

  // Whether a C type text names a union, first rule that applies:
  //   1. it begins with "union ";
  //   2. Unions holds it, or "union " followed by it;
  //   3. a typedef of "union " followed by it exists;
  //   4. it has no typedef: false;
  //   5. its typedef base begins with "struct ": false;
  //   6. otherwise the answer for the base.
  // The panics of GetBaseTypeOfTypedef pass through; a typedef chain that
  // comes back to a name already followed panics like a self-loop.
  bool IsUnion(std::string_view type) const;

  // --- The function table (function_table.cpp) ------------------------------
  //
  // Every C function the translation knows: the library rows of the headers
  // the input includes, every snippet, and the input's own functions. The
  // table is loaded on first need, after PreprocessorFile is set, since the
  // include list decides which headers count.

  // Loads the table once per Program; later calls do nothing. The first call
  // drops any record stored before it. The rows of every header that
  // IncludeHeaderIsExists finds are stored in table order, stdlib.h last, a
  // later row replacing an earlier one of the same name; then every snippet,
  // replacing rows of its name. "noarch." targets get the support-package
  // path in front. A row or snippet signature that ParseFunction rejects
  // panics with its error.
  void loadFunctionDefinitions();

  // A copy of the record of `name` (after loading); nothing when there is
  // none.
  std::optional<DefinitionFunction> GetFunctionDefinition(std::string_view name);

  // Loads the table, trims the record's ReturnType and stores it under its
  // Name, replacing any record of that name.
  void AddFunctionDefinition(DefinitionFunction definition);

  // Set IsCalled or HaveBody of the stored record of `name`. They do not
  // load the table; an unknown name changes nothing.
  void SetCalled(std::string_view name);
  void SetHaveBody(std::string_view name);

  // The table header whose row declares `name` with the C function type
  // `cType` as clang prints it ("double (double)"), blanks ignored; "" when
  // none does. All rows count, whatever the input includes. A matching row
  // whose head has no blank fails with "cannot found space ` ` in HEAD".
  base::Result<std::string> GetIncludeFileNameByFunctionSignature(std::string_view name,
                                                                  std::string_view cType) const;

  // Copies, sorted by name, of the called records with an IncludeFile that
  // need a binding to C: those without a body, and those with one that are
  // neither snippets nor declared in a user source.
  std::vector<DefinitionFunction> GetOutsideCalledFunctions() const;

  // The Go text of the called snippets (cstd.cpp): every called snippet and,
  // transitively, the snippets it depends on (which get IsCalled set), in
  // snippet-list order, their blocks concatenated; "" when none is called.
  // Imports each emitted snippet's packages, in that order.
  std::string GetCstdFunction();

  // --- Messages (messages.cpp) ------------------------------------------------

  // The warning text for an error met at `node` (which may be null): "" for a
  // success; else WarningMessage, then "(*ast.Kind): LOCATION:" (for a
  // function declaration "(*ast.FunctionDecl): {prefix: n:NAME,t1:TYPE,t2:TYPE2}.
  // LOCATION:") when there is a node, then the error text, with every node
  // address written as its dump line (Addresses), all through
  // PathSimplification. LOCATION is GetSimpleLocation of the node's position,
  // " FILE:LINE ".
  std::string GenerateWarningMessage(const base::Error& err, const zolv::ast::Node* node) const;

  // Records a message; false (nothing recorded) for an empty one. A message
  // that ends with the previous warning's text after its "// Warning" takes
  // that warning's place instead of being appended.
  bool AddMessage(std::string message);

  // Records the warning for an error met at `node` (which may be null), the
  // one way translators and type functions report what they leave out:
  // AddMessage(GenerateWarningMessage(err, node)), so an empty error
  // records nothing (false).
  bool AddWarning(const base::Error& err, const zolv::ast::Node* node);

  // The messages that arrived since the last call, one comment each, in the
  // form MessageComment gives them.
  std::vector<golang::ast::Comment*> GetMessageComments();

  // Every message recorded so far, as recorded.
  const std::vector<std::string>& Messages() const { return messages; }

  // The user comments of `position.File` that lie after the line of the last
  // request for that file and not after `position.Line`, in source order;
  // the file's cursor then moves to `position.Line`. A request for an earlier
  // line than the last one gives nothing. Nothing at all while
  // DoNotAddComments is set.
  std::vector<golang::ast::Comment*> GetComments(const zolv::ast::Position& position);

  // --- Output (output.cpp) ----------------------------------------------------

  // The Go source text: the header comment, every message (one comment
  // block each), File printed in gofmt layout after simplifying the shapes
  // the translation builds for C side effects, and the user comments never
  // handed out. Changes File in place. When the printer fails, File's debug
  // dump goes to standard output and the printer's error comes back.
  base::Result<std::string> String();

  // --- Fields read and written by the translation --------------------------
  //
  // Declared in this order; the lower-case members below are internal.

 private:
  std::vector<std::string> imports;

 public:
  // The position table of File; NewProgram makes an empty one, the
  // translation replaces it before parsing the package clause.
  std::unique_ptr<golang::token::FileSet> FileSet;
  // The output file under construction; null until the package clause is
  // parsed.
  golang::ast::File* File = nullptr;

 private:
  std::vector<std::string> typesAlreadyDefined;

 public:
  // The C function whose body is being translated; null at file level.
  zolv::ast::FunctionDecl* Function = nullptr;

 private:
  std::map<std::string, DefinitionFunction> functionDefinitions;
  bool builtInFunctionDefinitionsHaveBeenLoaded = false;

 public:
  // Known records by name.
  StructRegistry Structs;
  // Records the translation registers as unions, under "union " and the name.
  StructRegistry Unions;
  // The run's settings; NewProgram gives the defaults.
  RunSettings Settings;
  // The dispatch tables the translators of this run use; null: the
  // built-in ones. A test hands in tables of its own here.
  const zolv::transpiler::DispatchTables* Dispatch = nullptr;

 private:
  std::vector<std::string> messages;
  // Index of the first message not yet handed out by GetMessageComments.
  size_t messagePosition = 0;

 public:
  // Enum constant -> "enum " followed by its enum type.
  std::map<std::string, std::string> EnumConstantToEnum;
  // Typedef names that name an enum.
  std::set<std::string> EnumTypedefName;
  // Typedef name -> the C type text it stands for.
  std::map<std::string, std::string> TypedefType;
  // Typedef names of TypedefType that the output declares no alias of (the
  // C library's, without -s): ResolveType gives what they stand for.
  std::set<std::string, std::less<>> TypedefsWithoutAlias;
  // The generated name of each unnamed record translated so far, by the
  // record's address: a typedef of it refers to the record by address.
  std::map<zolv::ast::Address, std::string> UnnamedRecordNames;

 private:
  // Source file name -> its comment cursor; files never asked for have none.
  std::map<std::string, commentPos> commentLine;

 public:
  // The run's preprocessed input (a cheap copy sharing its storage).
  zolv::preprocessor::FilePP PreprocessorFile;
  // The node addresses of the run's dump, set by the command line with
  // PreprocessorFile: warnings write each address as its dump line, so the
  // output is the same on every run. Empty: addresses stay as clang wrote them.
  zolv::ast::DumpAddresses Addresses;
  // Go types that need a generated unsafe value-to-slice function.
  std::set<std::string> UnsafeConvertValueToPointer;
  // Go slice types that need a generated pointer-arithmetic function.
  std::set<std::string> UnsafeConvertPointerArith;
  // A va_arg expression or a va_list variable was translated.
  bool IsHaveVaList = false;
  // The top-level declarations of the user's sources that the declaration
  // dispatcher translated, and those of them that gave an error or an
  // internal failure and no Go declaration (their warnings stand in the
  // output instead): figures for the developer tools, not in the output.
  size_t TopLevelDeclarations = 0;
  size_t LostDeclarations = 0;
  // When set, GetComments hands out no user comments.
  bool DoNotAddComments = false;
  // How deeply the expression translators are nested at the moment; the
  // translator's nesting guard counts it (zolv/transpiler/frame.h).
  int ExpressionDepth = 0;
  // The file-level names given to static locals, which live at file level.
  std::set<std::string> StaticLocalNames;
  // The file-level declarations that the body being translated makes (its
  // static locals, the types and methods of its local unions), which the
  // function translation places after the function.
  std::vector<golang::ast::Decl*> HoistedDecls;

 private:
  friend Program NewProgram();
  // Tests reach the function table directly.
  friend struct FunctionTablePeer;
  Program();

  // Registers the predefined C library records in Structs.
  void initializationStructs();

  std::unique_ptr<golang::ast::Arena> arena_;
  std::unique_ptr<zolv::ast::Arena> builtNodes_;
};

// A Program with empty registries, the typedef "_Bool" -> "int" and the
// predefined C library records.
Program NewProgram();

// Builds the record of a RecordDecl node and stores it in p.Structs under the
// node's Name (unions too). Records declared inside it are built and stored
// first and appear in its Fields under their names. FieldDecl and
// IndirectFieldDecl children take the places 0, 1, ...; FullComment,
// EnumDecl, TransparentUnionAttr, PackedAttr, AlignedAttr and
// MaxFieldAlignmentAttr children are skipped; any other child, or an empty
// entry, fails with "cannot decode: %#v". A kind other than union, struct or
// class fails with "undefine kind of RecordDecl `KIND`". A failure is
// wrapped "cannot create new structure : *ast.RecordDecl. Error : ..." and
// registers nothing for this record (nested records built before stay).
base::Result<std::shared_ptr<Struct>> NewStruct(Program& p, const zolv::ast::RecordDecl& n);

// --- Messages ------------------------------------------------------------------

// The first characters of every warning.
inline constexpr std::string_view WarningMessage = "// Warning ";

// Shortens paths in a message when the environment variable GOPATH is set
// and not empty (read at every call): every occurrence of its value becomes
// "GOPATH", then every "GOPATH/src/" followed by the module path "ZOLV".
std::string PathSimplification(std::string_view message);

// A stored message as Go comment text. A message that begins with "/*" and
// ends with "*/" stays one block comment, with every "*/" inside it written
// "* /". Any other message is cut at its line feeds, and every line that does
// not begin with "//" gets "// " in front. A one-line warning stays as it is.
std::string MessageComment(std::string_view message);

}  // namespace zolv::program
