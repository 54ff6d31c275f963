// The C library calls with a Go form of their own.
#include "zolv/transpiler/library_calls.h"

#include <string>
#include <utility>
#include <vector>

#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"
#include "golang/token/token.h"
#include "zolv/ast/tree.h"
#include "zolv/program/library_tables.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/types/cast.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// The parameters of the function literals that sort and search: generated
// names, so that no C name of the array, key or comparator is captured.
constexpr std::string_view kLeft = "zolvA";
constexpr std::string_view kRight = "zolvB";
constexpr std::string_view kIndex = "zolvIndex";

// An implicit cast of exactly `type` over one child, which it gives; null
// for any other node.
ast::Node* castOver(ast::Node* node, std::string_view type) {
  auto* cast = ast::As<ast::ImplicitCastExpr>(node);
  if (cast == nullptr || cast->Type != type || cast->ChildNodes.size() != 1) return nullptr;
  return cast->ChildNodes.front();
}

bool isSizeof(const ast::Node* node) {
  auto* size = ast::As<ast::UnaryExprOrTypeTraitExpr>(node);
  return size != nullptr && size->Function == "sizeof";
}

// fun(args...), for a callee that is an expression.
goast::CallExpr* callOf(goast::Arena& arena, goast::Expr* fun, std::vector<goast::Expr*> args) {
  auto* call = arena.New<goast::CallExpr>();
  call->Fun = fun;
  call->Args = std::move(args);
  return call;
}

// A field of a function literal's parameter or result list: `names type`.
goast::Field* field(goast::Arena& arena, std::vector<std::string_view> names, std::string_view type) {
  auto* f = arena.New<goast::Field>();
  for (std::string_view name : names) f->Names.push_back(util::RawIdent(arena, name));
  f->Type = util::RawIdent(arena, type);
  return f;
}

// func(PARAMS) RESULT { return value }
goast::FuncLit* returning(goast::Arena& arena, goast::Field* params, std::string_view result, goast::Expr* value) {
  auto* type = arena.New<goast::FuncType>();
  type->Params = arena.New<goast::FieldList>();
  type->Params->List = {params};
  type->Results = arena.New<goast::FieldList>();
  type->Results->List = {field(arena, {}, result)};
  auto* literal = arena.New<goast::FuncLit>();
  literal->Type = type;
  literal->Body = util::NewBlockStmt(arena, {util::NewReturnStmt(arena, value)});
  return literal;
}

// What the sort and the search share: the array B with its Go element
// type, the count C as a C int and the comparator F, their statements in
// that order. `err` is the first failure, in the forms' own words.
struct SortOperands {
  goast::Expr* base = nullptr;
  std::string element;  // the Go element type
  goast::Expr* count = nullptr;
  goast::Expr* compare = nullptr;
  Stmts preStmts, postStmts;
  base::Error err;

  void take(const ExprResult& r) {
    std::tie(preStmts, postStmts) = combinePreAndPostStmts(std::move(preStmts), std::move(postStmts), r.preStmts, r.postStmts);
  }
};

SortOperands sortOperands(ast::CallExpr& call, program::Program& p, size_t baseAt, size_t countAt, size_t compareAt,
                          SortOperands operands = {}) {
  ast::Node* baseNode = base::At(call.ChildNodes, baseAt);
  ExprResult base = atomicOperation(baseNode, p);
  if (base.err) return {.err = Errorf("cannot transpile array node: %v", base.err)};
  operands.take(base);
  operands.base = base.expr;

  // The element type: the array's own type under the cast to void *.
  std::string* type = baseNode == nullptr || baseNode->Children().empty()
                          ? nullptr
                          : ast::GetTypeIfExist(baseNode->Children().front());
  if (type == nullptr) return {.err = base::Error("cannot take type array node")};
  std::string element = *type;
  if (size_t star = element.find('*'); star != std::string::npos) element.erase(star, 1);
  auto [goElement, typeErr] = types::ResolveType(p, element);
  if (typeErr) return {.err = Errorf("cannot resolve array type: %v", typeErr)};
  operands.element = goElement;

  ExprResult count = atomicOperation(base::At(call.ChildNodes, countAt), p);
  if (count.err) return {.err = Errorf("cannot transpile size node: %v", count.err)};
  auto [asInt, castErr] = types::CastExpr(p, count.expr, count.exprType, "int");
  if (castErr) return {.err = Errorf("cannot cast size node to int : %v", castErr)};
  operands.take(count);
  operands.count = asInt;

  ExprResult compare = atomicOperation(base::At(call.ChildNodes, compareAt), p);
  if (compare.err) return {.err = Errorf("cannot transpile function node: %v", compare.err)};
  operands.take(compare);
  operands.compare = compare.expr;
  return operands;
}

// E(x): the view of element x of the array, as the C comparator sees it.
goast::Expr* elementView(goast::Arena& arena, const SortOperands& operands, std::string_view index) {
  return CreateSliceFromReference(arena, operands.element,
                                  util::NewIndexExpr(arena, operands.base, util::RawIdent(arena, index)));
}

}  // namespace

goast::Expr* simplificationCallExprPrintf(ast::CallExpr& call, program::Program& p, bool exprIsStmt) {
  Frame frame("simplificationCallExprPrintf", &call);
  // As a value, fmt.Printf's two results would not compile: the general
  // path gives the C int.
  if (!exprIsStmt || call.Type != "int" || call.ChildNodes.size() != 2) return nullptr;
  auto* printf = ast::As<ast::DeclRefExpr>(castOver(call.ChildNodes[0], "int (*)(const char *, ...)"));
  if (printf == nullptr || printf->Name != "printf") return nullptr;
  auto* literal = ast::As<ast::StringLiteral>(castOver(castOver(call.ChildNodes[1], "const char *"), "char *"));
  if (literal == nullptr) return nullptr;
  p.AddImport("fmt");
  goast::Arena& arena = p.Arena();
  return util::NewCallExpr(arena, "fmt.Printf", {util::NewStringLit(arena, golang::strconv::Quote(literal->Value))});
}

SizeofReplacement::SizeofReplacement(ast::Node*& slot, program::Program& p) : slot_(slot) {
  auto replace = [this, &p](ast::Node*& at, ast::Node* parent, size_t index) {
    auto& found = ast::Cast<ast::UnaryExprOrTypeTraitExpr>(*at);
    if (one_ == nullptr) {
      one_ = p.BuiltNodes().New<ast::IntegerLiteral>();
      one_->Pos = found.Pos;
      one_->Type = "int";
      one_->Value = "1";
    }
    replaced_.push_back({parent, index, &found});
    at = one_;
  };
  if (slot == nullptr) return;
  if (isSizeof(slot)) {
    replace(slot, nullptr, 0);
    return;
  }
  // Depth first, children in order; nothing inside a sizeof found.
  std::vector<std::pair<ast::Node*, size_t>> pending;
  auto pushChildren = [&pending](ast::Node* node) {
    for (size_t i = node->Children().size(); i-- > 0;) pending.emplace_back(node, i);
  };
  pushChildren(slot);
  while (!pending.empty()) {
    auto [parent, index] = pending.back();
    pending.pop_back();
    ast::Node*& child = parent->Children()[index];
    if (child == nullptr) continue;
    if (isSizeof(child)) {
      replace(child, parent, index);
    } else {
      pushChildren(child);
    }
  }
}

SizeofReplacement::~SizeofReplacement() {
  // Last first, so a slot met twice ends with what it held at the start.
  for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it) {
    if (it->parent == nullptr) {
      slot_ = it->sizeof_;
      continue;
    }
    std::vector<ast::Node*>& children = it->parent->Children();
    if (it->index < children.size()) children[it->index] = it->sizeof_;
  }
}

ast::UnaryExprOrTypeTraitExpr* SizeofReplacement::last() const {
  return replaced_.empty() ? nullptr : replaced_.back().sizeof_;
}

size_t SizeofReplacement::found() const { return replaced_.size(); }

ExprResult transpileCallExprCalloc(ast::Node* count, ast::UnaryExprOrTypeTraitExpr& size, program::Program& p) {
  Frame frame("transpileCallExprCalloc", count);
  ExprResult n = atomicOperation(count, p);
  if (n.err) return ExprResult::Failed(Errorf("function: calloc. err = %v", n.err));
  std::string type = size.Type2;
  if (type.empty() && !size.ChildNodes.empty()) {
    if (std::string* operand = ast::GetTypeIfExist(size.ChildNodes.front())) type = *operand;
  }
  auto [goType, err] = types::ResolveType(p, type);
  if (err) return ExprResult::Failed(Errorf("function: calloc. err = %v", err));
  goast::Arena& arena = p.Arena();
  goast::Expr* made = util::NewCallExpr(arena, "make", {util::typeToExpr(arena, "[]" + goType), n.expr});
  return ExprResult::Of(made, type + "*").WithStmts(std::move(n.preStmts), std::move(n.postStmts));
}

ExprResult transpileCallExprQsort(ast::CallExpr& call, program::Program& p) {
  Frame frame("transpileCallExprQsort", &call);
  SortOperands operands = sortOperands(call, p, 1, 2, 4);
  if (operands.err) return ExprResult::Failed(Errorf("function: qsort. err = %v", operands.err));
  p.AddImport("sort");
  p.AddImport("unsafe");
  goast::Arena& arena = p.Arena();
  // sort.SliceStable(B[:C], func(zolvA, zolvB int) bool { return F(E(zolvA), E(zolvB)) <= 0 })
  goast::Expr* compared =
      callOf(arena, operands.compare, {elementView(arena, operands, kLeft), elementView(arena, operands, kRight)});
  goast::Expr* less = returning(arena, field(arena, {kLeft, kRight}, "int"), "bool",
                                util::NewBinaryExpr(arena, compared, token::LEQ, util::NewIntLit(arena, 0)));
  goast::Expr* sorted =
      util::NewCallExpr(arena, "sort.SliceStable", {util::NewSliceExpr(arena, operands.base, nullptr, operands.count), less});
  return ExprResult::Of(sorted, call.Type).WithStmts(std::move(operands.preStmts), std::move(operands.postStmts));
}

ExprResult transpileCallExprBsearch(ast::CallExpr& call, program::Program& p) {
  Frame frame("transpileCallExprBsearch", &call);
  auto failed = [](base::Error err) { return ExprResult::Failed(Errorf("function: bsearch. err = %v", err)); };
  ExprResult key = atomicOperation(base::At(call.ChildNodes, 1), p);
  if (key.err) return failed(Errorf("cannot transpile key node: %v", key.err));
  SortOperands operands;
  operands.take(key);
  operands = sortOperands(call, p, 2, 3, 5, std::move(operands));
  if (operands.err) return failed(operands.err);
  p.AddImport(program::SupportPackagePath());
  p.AddImport("unsafe");
  goast::Arena& arena = p.Arena();
  // noarch.BSearch(int(C), func(zolvA int) int { return -int(F(K, E(zolvA))) },
  //                func(zolvIndex int) interface{} { return E(zolvIndex) })
  // The comparator takes the key first and the element second, as in C;
  // BSearch wants the element's order against the key, hence the minus.
  goast::Expr* compared = callOf(arena, operands.compare, {key.expr, elementView(arena, operands, kLeft)});
  goast::Expr* order = util::NewUnaryExpr(arena, util::NewCallExpr(arena, "int", {compared}), token::SUB);
  goast::Expr* search = util::NewCallExpr(
      arena, "noarch.BSearch",
      {util::NewCallExpr(arena, "int", {operands.count}), returning(arena, field(arena, {kLeft}, "int"), "int", order),
       returning(arena, field(arena, {kIndex}, "int"), "interface{}", elementView(arena, operands, kIndex))});
  return ExprResult::Of(search, call.Type).WithStmts(std::move(operands.preStmts), std::move(operands.postStmts));
}

}  // namespace zolv::transpiler
