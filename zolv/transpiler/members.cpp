// Subscripts and member access.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/panic.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/records.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// The C type of a node, "" for a kind without one.
std::string typeOf(ast::Node* node) {
  const std::string* type = ast::GetTypeIfExist(node);
  return type == nullptr ? std::string() : *type;
}

// --- Subscripts ---------------------------------------------------------------------------

// p[-k] is *(p - k): the difference, indexed at 0.
[[gnu::noinline]] ExprResult negativeIndex(ast::ArraySubscriptExpr& n, program::Program& p, ast::Node* base,
                                           ast::UnaryOperator& minus) {
  // For p[-2] the minus node's child is 2, so the node built is p - 2. It takes the base's own
  // type, because the difference is still a pointer and the access then reads (p - 2)[0].
  ast::BinaryOperator* difference = builtBinaryOperator(p, n, typeOf(base), "-", {base, base::At(minus.ChildNodes, 0)});
  ExprResult x = atomicOperation(difference, p);
  // Only a missing expression ends the translation here. An error that comes with an expression is
  // passed on beside it, for transpileArraySubscriptExpr to wrap.
  if (isNil(x.expr)) return ExprResult::Failed(std::move(x.err));
  return ExprResult{.expr = util::NewIndexZero(p.Arena(), x.expr),
                    .exprType = n.Type,
                    .preStmts = std::move(x.preStmts),
                    .postStmts = std::move(x.postStmts),
                    .err = std::move(x.err)};
}

// Translates the base and the index separately and joins them in one Go index expression. Errors
// go back bare, since the caller adds the context and the warning.
[[gnu::noinline]] ExprResult subscript(ast::ArraySubscriptExpr& n, program::Program& p) {
  ast::Node* base = base::At(n.ChildNodes, 0);
  ast::Node* index = base::At(n.ChildNodes, 1);
  // 1[p] names the integer first.
  if (types::IsPointer(typeOf(index), &p) && !types::IsPointer(typeOf(base), &p)) std::swap(base, index);

  // This looks for a minus written in the source; an index variable that holds a negative value
  // takes the ordinary path below. The base must have a type, as negativeIndex gives it to the
  // difference. The test comes after the swap, so it looks at the real index.
  if (auto* minus = ast::As<ast::UnaryOperator>(index);
      minus != nullptr && minus->IsPrefix && minus->Operator == "-" && ast::GetTypeIfExist(base) != nullptr) {
    return negativeIndex(n, p, base, *minus);
  }

  ExprResult b = transpileToExpr(base, p, false);
  if (b.err) return ExprResult::Failed(std::move(b.err));
  ExprResult i = atomicOperation(index, p);
  if (i.err) return ExprResult::Failed(std::move(i.err));
  // A comparison's value is a Go bool, which no index takes.
  if (i.exprType == "bool") {
    // For a[x > 0] the index arrives as a Go bool and is cast to int before it is used.
    auto [converted, err] = types::CastExpr(p, i.expr, "bool", "int");
    if (err) return ExprResult::Failed(std::move(err));
    i.expr = converted;
  }
  // Either operand may bring statements of its own, so the result carries both sets.
  auto [pre, post] = combinePreAndPostStmts(std::move(b.preStmts), std::move(b.postStmts), i.preStmts, i.postStmts);
  return ExprResult::Of(util::NewIndexExpr(p.Arena(), b.expr, i.expr), n.Type)
      .WithStmts(std::move(pre), std::move(post));
}

// --- Member access -------------------------------------------------------------------------

// The record a member access reaches, and the type text that found it.
struct RecordLookup {
  // Null when no text matched.
  std::shared_ptr<program::Struct> record;
  // The candidate whose round matched, not the exact text that did: a match on "struct pair"
  // leaves "pair" here. With no match it is the first candidate.
  std::string type;
};

// Tries a list of spellings for each candidate and returns the first record found, so the order of
// the texts decides between several matches. The candidates must not be empty, because the first
// one is returned on failure.
RecordLookup findRecord(program::Program& p, const std::vector<std::string>& candidates, const std::string& r,
                        const std::vector<std::string>& origins) {
  std::vector<std::string> tried;
  for (const std::string& c : candidates) {
    // Only the first three texts depend on the candidate. The rest are the same in each round, so
    // a later candidate can win only through its plain, struct or union spelling.
    tried = {c, "struct " + c, "union " + c, r, util::CleanCType(r)};
    if (auto entry = p.TypedefType.find(r); entry != p.TypedefType.end()) tried.push_back(entry->second);
    if (auto entry = p.TypedefType.find(types::GetBaseType(r)); entry != p.TypedefType.end()) {
      tried.push_back(entry->second);
    }
    for (const std::string& origin : origins) {
      tried.push_back(util::CleanCType(origin));
      tried.push_back(types::GetBaseType(origin));
    }
    // A typedef of a pointer to a typedef'd record (pair_ptr of pair *).
    tried.push_back(types::TypedefChainEnd(p, types::GetBaseType(types::TypedefChainEnd(p, r))));
    for (const std::string& text : tried) {
      if (std::shared_ptr<program::Struct> record = p.GetStruct(text)) return {std::move(record), c};
    }
  }
  return {nullptr, candidates.front()};
}

// The record type text without a trailing " *" (the star and the character
// before it); an empty text or a lone "*" stays.
std::string withoutPointer(std::string text) {
  // Trimming comes first so that trailing space cannot hide the star: "struct pair * " gives
  // "struct pair".
  text = std::string(base::TrimSpace(text));
  if (text.size() > 1 && text.ends_with('*')) text.resize(text.size() - 2);
  return text;
}

// A field may hold something other than a type text; it then counts as untyped, just like an
// absent one.
bool hasTypeText(const program::Struct& record, const std::string& member) {
  auto field = record.Fields.find(member);
  return field != record.Fields.end() && std::holds_alternative<std::string>(field->second);
}

// Finds the operand's record, then picks one of three forms: the twin's field, a union accessor
// call or a plain selector. An unknown record or field only causes a warning, and the access is
// still built.
[[gnu::noinline]] ExprResult memberOf(ast::MemberExpr& n, program::Program& p, ExprResult x) {
  goast::Arena& arena = p.Arena();
  ast::Node* operand = base::At(n.ChildNodes, 0);
  std::vector<std::string> origins{n.Type, n.Type2};
  if (auto* paren = ast::As<ast::ParenExpr>(operand)) {
    origins.push_back(paren->Type);
    origins.push_back(paren->Type2);
  }
  const std::string r = x.exprType;
  const std::string l = util::GenerateCorrectType(r);
  const std::string* own = ast::GetTypeIfExist(operand);
  const std::vector<std::string> candidates{l, own != nullptr ? *own : l};
  RecordLookup found = findRecord(p, candidates, r, origins);

  // The generated name is stored in the node, so the lookups below and a later translation of the
  // same node use it.
  if (n.Name.empty()) n.Name = generateNameFieldDecl(util::GenerateCorrectType(n.Type));
  if (found.record == nullptr) {
    p.AddWarning(Errorf("cannot determine type for LHS '%v', will use 'void *' for all fields. Is lvalue = %v. "
                        "n.Name = %v. Position = %v",
                        candidates, n.IsLvalue, n.Name, n.Pos),
                 &n);
  } else if (!hasTypeText(*found.record, n.Name)) {
    p.AddWarning(Errorf("cannot determine type for RHS '%v' of '%s', will use 'void *' for all fields. Is lvalue = "
                        "%v. n.Name = `%v`",
                        n.Name, found.record->Name, n.IsLvalue, n.Name),
                 &n);
  }

  // p->x becomes p[0].x, while a plain s.x uses the operand as it is.
  goast::Expr* record = n.IsPointer ? util::NewIndexZero(arena, x.expr) : x.expr;
  // Moves the operand's statements out of x, so it may be called only once, on the path that
  // returns. It reads n.Type when called, so a change to the type must come before it.
  auto result = [&](goast::Expr* expr) {
    return ExprResult::Of(expr, n.Type).WithStmts(std::move(x.preStmts), std::move(x.postStmts));
  };

  // A C library record is its Go twin in the support package.
  std::string member = n.Name;
  const std::string recordType = withoutPointer(found.type);
  if (std::shared_ptr<program::Struct> twin = p.GetStruct("zolv_" + recordType)) {
    if (auto field = twin->Fields.find(n.Name); field != twin->Fields.end()) {
      // In the twin the field's text is the Go name, while in the record under p.Structs it is the
      // C type.
      if (const auto* goName = std::get_if<std::string>(&field->second)) member = *goName;
      if (auto own = p.Structs.find(recordType); own != p.Structs.end() && own->second != nullptr) {
        if (auto typed = own->second->Fields.find(n.Name); typed != own->second->Fields.end()) {
          if (const auto* cType = std::get_if<std::string>(&typed->second)) n.Type = *cType;
        }
      }
      return result(util::NewSelectorExpr(arena, record, util::NewIdent(arena, member)->Name));
    }
  }
  // Reached only when no twin has the field. A union member x of u becomes (*u.x()), which can be
  // read and assigned.
  if (p.IsUnion(r)) {
    // The member's accessor gives a pointer into the union's memory.
    auto* accessor = arena.New<goast::CallExpr>();
    accessor->Fun = util::NewSelectorExpr(arena, record, n.Name);
    return result(util::NewParenExpr(arena, util::NewStarExpr(arena, accessor)));
  }
  return result(util::NewSelectorExpr(arena, record, util::NewIdent(arena, member)->Name));
}

}  // namespace

ExprResult transpileArraySubscriptExpr(ast::ArraySubscriptExpr& n, program::Program& p) {
  Frame frame("transpileArraySubscriptExpr", &n);
  ExprResult r = subscript(n, p);
  if (r.err) {
    r.err = Errorf("cannot transpile ArraySubscriptExpr. err = %v", r.err);
    p.AddWarning(r.err, &n);
  }
  return r;
}

ExprResult transpileMemberExpr(ast::MemberExpr& n, program::Program& p) {
  Frame frame("transpileMemberExpr", &n);
  // Both types are rewritten in the node before memberOf uses them as lookup texts, for a
  // generated name and as the result's type.
  n.Type = util::GenerateCorrectType(n.Type);
  n.Type2 = util::GenerateCorrectType(n.Type2);
  ExprResult x = transpileToExpr(base::At(n.ChildNodes, 0), p, false);
  // A failed operand skips memberOf, so no warning about an unknown record is added to the
  // operand's own error.
  ExprResult r = x.err ? ExprResult::Failed(std::move(x.err)) : memberOf(n, p, std::move(x));
  if (r.err) {
    r.err = Errorf("cannot transpile MemberExpr. err = %v", r.err);
    p.AddWarning(r.err, &n);
  }
  return r;
}

}  // namespace zolv::transpiler
