// C declarations to Go declarations.
//
// transpileToNode is the one door through which declarations enter the Go
// output: TranspileAST calls it on the translation unit, the translation
// unit once per top-level declaration, and later the record translator for
// nested records and the declaration statement for declarations in bodies.
// Around every call it
//   1. leaves out declarations from files that are not the user's own
//      sources (unless p.Settings.OutsideStructs, the -s switch, is set),
//      except function prototypes, which register the function for calls,
//      and typedefs, which register their names (registerTypedef);
//   2. hands the node to the translator of its kind in the Program's
//      declaration table (dispatch.h);
//   3. catches any internal failure (base::Panic, or another exception that
//      base::Recover takes as a runtime fault) and turns it into the error
//      "transpileToNode: error - panic : VALUE. STACK" (see frame.h), losing
//      that declaration only;
//   4. gives the first declaration of a top-level result its doc comment:
//        // NAME - transpiled function from LOCATION
//        the comments the declaration already held
//        the user's source comments up to the node
//        every warning still pending
//   5. records any error as a warning at the node and clears it, except the
//      error of a RecordDecl, which goes to the caller (the translation unit
//      gathers those in one error tree, recorded as one warning at the unit).
// So no declaration problem stops the translation.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/dispatch.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The declaration dispatcher (see the file comment). An empty node gives
// nothing.
DeclResult transpileToNode(ast::Node* node, program::Program& p);

// The declarations of every child of the unit that translated without
// error, in order. The children's errors (only records return one) are
// gathered in an error tree named "transpileTranslationUnitDecl", which is
// the error when it holds any.
DeclResult transpileTranslationUnitDecl(ast::TranslationUnitDecl& n, program::Program& p);

// The kinds transpileToNode knows and their translators, as built in (see
// dispatch.h; BuiltInTables() makes them once). Any other kind gives the
// error "cannot transpile to node: %#v".
DispatchTable<DeclTranslator> declarationTable();

// --- Functions -----------------------------------------------------------------

// A C function declaration. Every declaration registers the function in
// the Program's function table (a prototype only a name not known yet; a
// definition always, replacing a library row or a prototype, and marked as
// having a body). A definition becomes one Go function; a prototype gives
// nothing. While it runs, p.Function is &n; on every way out it gets back
// the value it had (null at file level). A function named "_" is renamed
// "__" in the C tree. `main` loses its parameters and result: argc and argv
// become locals built from os.Args, each argument with its terminating NUL
// byte and the list ending in nil, as C promises. Errors are wrapped
// "cannot transpileFunctionDecl. %v".
DeclResult transpileFunctionDecl(ast::FunctionDecl& n, program::Program& p);

// The Go parameters of a definition, one per entry of `fieldTypes` (its C
// parameter types) whose child at the same place is a ParmVarDecl, typed by
// ResolveType (ZOLV_UNDEFINE_TYPE and a warning when that fails; "void"
// adds nothing), then `zolvArgs ...interface{}` when the C type text holds
// "..." anywhere. An unnamed parameter is called zolvUnnamedParam followed
// by its index. A child list shorter than `fieldTypes` raises base::Panic.
golang::ast::FieldList* getFieldList(ast::FunctionDecl& f, program::Program& p,
                                     const std::vector<std::string>& fieldTypes);

// The first CompoundStmt child: the body of a definition; null for a
// prototype.
ast::CompoundStmt* getFunctionBody(ast::FunctionDecl& n);

// The Go type text a declaration writes for the C type `cType` (a result,
// a parameter, a variable, a field), from ResolveType's text `goType`:
// ZOLV_UNDEFINE_TYPE when that is no Go type expression (C types Go has no
// form of: "_Complex float", "unsigned __int128", vectors), so the file
// stays Go and only the code that uses the type fails to build. Unless
// `reported` (the failed resolution already has its warning), that records
// the warning "C type `%s` has no Go type" at `node`. "" stays (void),
// except after a failed resolution.
std::string declaredGoType(program::Program& p, std::string goType, std::string_view cType, bool reported,
                           const ast::Node* node);

// --- Other declarations --------------------------------------------------------------

// Records, see records.h.
DeclResult transpileRecordDecl(ast::RecordDecl& n, program::Program& p);
// The record embedded in a C++ class.
DeclResult transpileCXXRecordDecl(ast::RecordDecl& n, program::Program& p);

// A typedef (typedefs.cpp): the Go alias `type NAME = T`, or nothing, and
// in every case the registries that type resolution follows. Name, Type
// and Type2 are normalised in n first (CleanCType of GenerateCorrectType).
//   built-in (clang's implicit ones), a va_list name   nothing at all;
//   typedef struct {...} T       T the alias of the unnamed record's Go
//                                type (the name its translator gave it);
//   typedef struct T T           TypedefType[T] = "struct T", no alias: the
//                                record's Go type is T already;
//   a function (pointer) type    TypedefType, the alias of the Go func type;
//   an enumeration               T in EnumTypedefName (so T resolves as
//                                int) and `type T = int32`, unless T is
//                                defined already, by the enumeration's own
//                                alias (typedef enum color {...} color);
//   anything else                TypedefType[T] = Type and the alias of
//                                ResolveType's text (interface{} for void),
//                                unless T is defined already or resolves
//                                to itself.
// A failed resolution is a warning at n. A typedef of a file that no
// include-list entry ends with declares nothing; its name is entered in
// p.TypedefsWithoutAlias, so ResolveType gives the type it stands for.
// Never an error.
DeclResult transpileTypedefDecl(ast::TypedefDecl& n, program::Program& p);

// A typedef of the C library without -s: transpileTypedefDecl's
// registrations and no alias (the name is entered in
// p.TypedefsWithoutAlias), silently, so that `uint32_t x` is a uint32.
void registerTypedef(ast::TypedefDecl& n, program::Program& p);

// A variable, see variables.h.
DeclResult transpileVarDecl(ast::VarDecl& n, program::Program& p);
// An enumeration, see enums.h.
DeclResult transpileEnumDecl(ast::EnumDecl& n, program::Program& p);

}  // namespace zolv::transpiler
