// C records (structs, unions, C++ classes) and their fields as Go types.
//
// A struct becomes one Go struct type named after it; a union the union
// representation of unions.h (and the import of "unsafe"):
//
//   struct point { int x, y; struct { int in; } inner; };
//
//   type _struct_at_FILE_LINE struct { in int32 }   // the unnamed record first
//   type point struct {
//   	x     int32
//   	y     int32
//   	inner _struct_at_FILE_LINE
//   }
//
// The translators name in the C tree what C leaves unnamed, and later
// translators read those names:
//   - an unnamed record becomes "KIND (anonymous KIND at FILE:LINE:COL)" put
//     through GenerateCorrectType (struct _struct_at_tmp_a_c_3);
//   - an unnamed record followed by the field that declares it takes that
//     field's type without stars and brackets; one without such a field is
//     called UndefinedNameDRAV (with a warning);
//   - an unnamed field is generateNameFieldDecl of its type;
//   - an unnamed enumeration followed by a field takes that field's type.
// Records, unions and enumerations declared inside a record are translated
// by the declaration dispatcher and come before the record's own type.
//
// transpileRecordDecl and transpileCXXRecordDecl are declared in
// declarations.h; what they register:
//   - the record name in the defined-type list (DefineType), before the
//     children are translated;
//   - the Struct of NewStruct in p.Structs under the record name, and, after
//     the children, under the name with its kind word: Structs["struct N"]
//     for a struct, Unions["union N"] for a union (a name that already
//     begins with its kind word is kept in Structs as it is).
// A record that fails loses these again (the registry entry, the names in
// the defined-type list), except after an internal failure (a panic),
// which becomes the error "transpileRecordDecl: error - panic : %#v. %s".
// Every error is wrapped "cannot transpileRecordDecl `NAME`. ...". A field
// that does not translate, an unnamed nested record that cannot be named,
// or a record NewStruct cannot read gives a warning and no error.
//
// A C++ class gives one struct type of its fields only; nothing nested and
// nothing registered but "class NAME" in the defined-type list. Its errors
// are wrapped "cannot transpileCXXRecordDecl : `NAME`. ..." and recorded as a
// warning at the record as well as returned.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"

namespace zolv::transpiler {

// The Go field of one C field: its name (unnamed: generateNameFieldDecl of
// its type, stored in the node; a Go keyword, "_", "init" or a package name
// gets "_" appended) and the Go type ResolveType gives (a failure is a
// warning at the field and its text is kept). A C array field gets a Go
// array of every dimension (int m[4][5] gives [4][5]int32). A field of function type takes
// newFunctionField. A Go type text that comes out empty gives the error
// "found nil transpileFieldDecl in field Type ..." and the C type text as
// the type.
base::Result<golang::ast::Field*> transpileFieldDecl(ast::FieldDecl& n, program::Program& p);

// A field `name` whose type is one identifier holding the whole Go function
// type of `cType`. Errors: "name of function field cannot be empty",
// "cannot create function field for type : %s", and "no Go function type
// for : %s" when the type only looks like a function's (a vector type's
// "__attribute__((...))"); transpileFieldDecl then takes the field as any
// other.
base::Result<golang::ast::Field*> newFunctionField(program::Program& p, std::string_view name, std::string_view cType);

// The Go name of a record field named `cName` in C: a Go keyword, "_",
// "init" or a package name gets "_" appended. Initialisers key their
// values by it, union accessors are named by it.
std::string goFieldName(std::string_view cName);

// The name of an unnamed field of C type `cType` (already normalised by
// GenerateCorrectType): "implicit_" and the type with every blank written
// "S". Member access builds the same name.
std::string generateNameFieldDecl(std::string_view cType);

}  // namespace zolv::transpiler
