// Test support of zolv/types: committed clang dumps as trees and printed Go
// expressions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "golang/ast/ast.h"
#include "zolv/ast/records.h"
#include "zolv/testing/dump_trees.h"
#include "zolv/tree_building.h"

namespace zolv::types::testing {

// The shared dump helpers, under the names these tests use.
using zolv::testing::AllNodes;
using zolv::testing::FindDecl;
using zolv::testing::ReadTestdata;
using zolv::testing::TreeOfDump;

// The expression in gofmt layout, or "<error: ...>" / "<null>".
std::string Print(const golang::ast::Expr* expr);

}  // namespace zolv::types::testing
