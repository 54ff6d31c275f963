// C unions in Go.
//
// Go has no unions, so a C union U of S bytes with members M1 ... Mk becomes a
// struct over one block of raw memory, with one accessor per member that
// views the block as that member's Go type:
//
//   type U struct {
//   	memory unsafe.Pointer            // S bytes, nil until first touched
//   }
//   func (unionVar *U) copy() U { ... }  // a union over a fresh copy of the bytes
//   func (unionVar *U) Mi() *Ti { ... }  // allocates S zero bytes on first use
//
// All members share the same bytes: writing through one accessor changes what
// the others read. Other translators use the methods: a member M of a union
// value u is read and written as (*u.M()), and a union passed by value is
// passed as u.copy().
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/program/program.h"
#include "zolv/transpiler/results.h"

namespace zolv::transpiler {

// The Go declarations of a union: the type, `copy`, then one accessor per
// field in order (the accessor takes the field's first name exactly as it
// is, "implicit_..." and a trailing "_" included). `size` is the union's C
// size in bytes; the block is made larger when a member's Go type needs
// more room than C gives it (a C pointer is 8 bytes, its Go slice 24), so
// that no accessor writes past the block. The nodes are made in `arena`
// without positions; no import declaration is returned, the caller imports
// "unsafe".
//
// A member type that prints as empty text is written to standard output as
// a syntax-tree dump and typed interface{}. Errors, each made one line (line
// feeds as "||") and ending with the union's data:
//   "cannot transpileUnion : err = cannot parse type '%s' : %v. Details of union: %#v"
//   "cannot transpileUnion : err = cannot parse source \"%s\" : %v. Details of union: %#v"
// the second when a member type is no Go type (a C type text left by a failed
// resolution).
DeclResult transpileUnion(golang::ast::Arena& arena, std::string_view name, int64_t size,
                          const std::vector<golang::ast::Field*>& fields);

// Whether the record operand of a member expression is a union, so that the
// member is reached through its accessor. The operand is translated only to
// learn its C type (what that translation records in `p`, warnings and
// imports, stays); the answer is p.IsUnion of that type. False for a member
// expression without children.
bool isUnionMemberExpr(ast::MemberExpr& n, program::Program& p);

}  // namespace zolv::transpiler
