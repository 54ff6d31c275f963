// sizeof as a number fixed at translation time, and GNU statement
// expressions as function literals called in place.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/statements.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/types/sizeof.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// The type text a sizeof measures. A type operand is measured itself. For
// `sizeof(int[n])` clang also gives the bound `n` as the child, so the
// child is the operand only when there is no type operand.
std::string measuredType(ast::UnaryExprOrTypeTraitExpr& n) {
  if (!n.Type2.empty() || n.ChildNodes.empty()) return n.Type2;
  ast::Node* operand = n.ChildNodes.front();
  const std::string* type = ast::GetTypeIfExist(operand);
  if (type == nullptr) throw base::Panic(Sprintf("cannot find first child from: %#v", operand));
  return *type;
}

// _Alignof and GNU __alignof__ as clang's dump names them.
bool isAlignmentQuery(const ast::UnaryExprOrTypeTraitExpr& n) {
  return n.Function == "alignof" || n.Function == "__alignof";
}

// Typedef chains and nested records deeper than this are left to SizeOf,
// which reports loops itself.
constexpr int kAlignmentDepthLimit = 64;

base::Result<int64_t> alignmentOf(program::Program& p, std::string_view cType, int depth);

std::shared_ptr<program::Struct> findRecord(program::Program& p, const std::string& s) {
  for (const std::string& name : {s, "struct " + s, "union " + s}) {
    if (auto record = p.GetStruct(name)) return record;
  }
  for (std::string_view keyword : {"struct ", "union "}) {
    if (s.starts_with(keyword)) {
      if (auto record = p.GetStruct(s.substr(keyword.size()))) return record;
    }
  }
  return nullptr;
}

// A record aligns as its most aligned field; an empty one at 1.
base::Result<int64_t> recordAlignment(program::Program& p, const program::Struct& record, int depth) {
  int64_t alignment = 1;
  for (const auto& [name, field] : record.Fields) {
    base::Result<int64_t> fieldAlignment;
    if (const auto* text = std::get_if<std::string>(&field)) {
      fieldAlignment = alignmentOf(p, *text, depth + 1);
    } else if (const auto& nested = std::get<std::shared_ptr<program::Struct>>(field)) {
      fieldAlignment = recordAlignment(p, *nested, depth + 1);
    }
    if (fieldAlignment.err) return fieldAlignment;
    alignment = std::max(alignment, fieldAlignment.value);
  }
  return {alignment, {}};
}

// The alignment of a C type on the 64-bit target: an array aligns as its
// element, a record as its most aligned field, every other type (pointers,
// the arithmetic types) at its size.
base::Result<int64_t> alignmentOf(program::Program& p, std::string_view cType, int depth) {
  std::string s = util::CleanCType(cType);
  if (depth > kAlignmentDepthLimit) return types::SizeOf(p, s);
  if (s.ends_with(']')) {
    if (types::ArrayTypeAndSize array = types::GetArrayTypeAndSize(s); array.size >= 1) {
      return alignmentOf(p, array.text, depth + 1);
    }
  }
  if (program::BaseTypeOfTypedef typedefBase = p.GetBaseTypeOfTypedef(s); typedefBase.found) {
    return alignmentOf(p, typedefBase.base, depth + 1);
  }
  if (!s.ends_with('*') && s.find('(') == std::string::npos) {
    if (auto record = findRecord(p, util::GenerateCorrectType(s))) return recordAlignment(p, *record, depth);
  }
  return types::SizeOf(p, s);
}

}  // namespace

ExprResult transpileUnaryExprOrTypeTraitExpr(ast::UnaryExprOrTypeTraitExpr& n, program::Program& p) {
  Frame frame("transpileUnaryExprOrTypeTraitExpr", &n);
  const std::string measured = measuredType(n);
  // An alignment query measured as a size would give 16 for int[4].
  auto [size, err] = isAlignmentQuery(n) ? alignmentOf(p, measured, 0) : types::SizeOf(p, measured);
  p.AddWarning(err, &n);
  if (size == 0) p.AddWarning(Errorf("zero sizeof for '%s'", measured), &n);
  return ExprResult::Of(util::NewIntLit(p.Arena(), size), n.Type1);
}

ExprResult transpileStmtExpr(ast::StmtExpr& n, program::Program& p) {
  Frame frame("transpileStmtExpr", &n);
  auto [resultType, resolveErr] = types::ResolveType(p, n.Type);
  if (resolveErr) return ExprResult::Failed(std::move(resolveErr));

  auto* block = ast::As<ast::CompoundStmt>(base::At(n.ChildNodes, 0));
  if (block == nullptr) throw base::Panic(Sprintf("StmtExpr without a block: %#v", &n));
  BlockResult body = transpileCompoundStmt(*block, p);
  if (body.err) {
    return ExprResult::Failed(std::move(body.err)).WithStmts(std::move(body.preStmts), std::move(body.postStmts));
  }

  Stmts stmts = base::Deref(body.block).List;
  if (!resultType.empty() && !stmts.empty()) {
    auto* last = goast::As<goast::ExprStmt>(stmts.back());
    if (last != nullptr && !util::IsCommentStmt(*last)) {
      stmts.back() = util::NewReturnStmt(p.Arena(), last->X);
    }
  }
  return ExprResult::Of(util::NewFuncClosure(p.Arena(), resultType, std::move(stmts)), n.Type)
      .WithStmts(std::move(body.preStmts), std::move(body.postStmts));
}

}  // namespace zolv::transpiler
