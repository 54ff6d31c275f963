// C enumerations: an alias of int32 and a const block with written-out values.
#include "zolv/transpiler/enums.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"
#include "golang/token/token.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// A literal text that strconv.Atoi reads, as its value.
std::optional<int64_t> decimalValue(std::string_view text) {
  auto [value, err] = golang::strconv::Atoi(text);
  if (err) return std::nullopt;
  return value;
}

std::optional<int64_t> decimalLiteral(ast::Node* node) {
  auto* literal = ast::As<ast::IntegerLiteral>(node);
  if (literal == nullptr) return std::nullopt;
  return decimalValue(literal->Value);
}

ast::Node* firstChild(ast::Node* node) {
  if (node == nullptr || node->Children().empty()) return nullptr;
  return node->Children().front();
}

// Headers write a minimum as ((X) < Y ? X : Y); with two decimal literals
// the enumerator gets the chosen branch itself, which the counter can follow.
ast::Node* foldedMinimum(ast::Node* value) {
  auto* conditional = ast::As<ast::ConditionalOperator>(firstChild(ast::As<ast::ParenExpr>(value)));
  if (conditional == nullptr || conditional->ChildNodes.size() != 3) return nullptr;
  auto* less = ast::As<ast::BinaryOperator>(conditional->ChildNodes[0]);
  if (less == nullptr || less->Operator != "<" || less->ChildNodes.size() != 2) return nullptr;
  if (ast::As<ast::ParenExpr>(less->ChildNodes[0]) == nullptr) return nullptr;
  std::optional<int64_t> x = decimalLiteral(firstChild(less->ChildNodes[0]));
  std::optional<int64_t> y = decimalLiteral(less->ChildNodes[1]);
  if (!x || !y) return nullptr;
  return conditional->ChildNodes[*x < *y ? 1 : 2];
}

void foldValue(ast::EnumConstantDecl& n) {
  if (n.ChildNodes.size() != 1) return;
  if (auto* constant = ast::As<ast::ConstantExpr>(n.ChildNodes.front()); constant != nullptr) {
    if (!constant->ChildNodes.empty()) n.ChildNodes.front() = constant->ChildNodes.front();
  }
  if (ast::Node* chosen = foldedMinimum(n.ChildNodes.front())) n.ChildNodes.front() = chosen;
}

goast::Expr* withoutParentheses(goast::Expr* value) {
  while (auto* paren = goast::As<goast::ParenExpr>(value)) value = paren->X;
  return value;
}

// The value the next enumerator without one receives: a number while the
// values are known, else an earlier enumerator plus an offset, which Go
// works out as C does.
class Counter {
 public:
  goast::Expr* Next(goast::Arena& arena) const {
    if (known_) return util::NewIntLit(arena, *known_);
    return util::NewBinaryExpr(arena, util::RawIdent(arena, base_), token::ADD, util::NewIntLit(arena, offset_));
  }

  void Advance() {
    if (!known_) {
      ++offset_;
    } else if (*known_ == std::numeric_limits<int64_t>::max()) {
      known_.reset();
      offset_ = 1;  // base_ stays the last enumerator with a value of its own
    } else {
      ++*known_;
    }
  }

  // The enumerator `name` has just received `value`.
  void Set(int64_t value, std::string name) {
    known_ = value;
    base_ = std::move(name);
    Advance();
  }

  // The enumerator `name` has a value only Go can work out.
  void SetUnknown(std::string name) {
    known_.reset();
    base_ = std::move(name);
    offset_ = 1;
  }

 private:
  std::optional<int64_t> known_ = 0;
  std::string base_;
  int64_t offset_ = 0;
};

}  // namespace

EnumConstantResult transpileEnumConstantDecl(ast::EnumConstantDecl& n, program::Program& p) {
  Frame frame("transpileEnumConstantDecl", &n);
  goast::Arena& arena = p.Arena();
  EnumConstantResult result;
  goast::Expr* value = nullptr;
  if (n.ChildNodes.empty()) {
    value = util::RawIdent(arena, "iota");
  } else {
    ExprResult translated = transpileToExpr(n.ChildNodes.front(), p, false);
    if (translated.err) throw base::Panic(translated.err);
    if (isNil(translated.expr)) throw base::Panic(std::string("expr is nil"));
    value = translated.expr;
    result.preStmts = std::move(translated.preStmts);
    result.postStmts = std::move(translated.postStmts);
  }
  auto* valueSpec = arena.New<goast::ValueSpec>();
  valueSpec->Names = {util::NewIdent(arena, n.Name)};
  valueSpec->Type = util::RawIdent(arena, "int");
  valueSpec->Values = {value};
  std::vector<goast::Comment*> warnings = p.GetMessageComments();
  if (!warnings.empty()) {
    valueSpec->Doc = arena.New<goast::CommentGroup>();
    valueSpec->Doc->List = std::move(warnings);
  }
  result.valueSpec = valueSpec;
  return result;
}

DeclResult transpileEnumDeclWithType(ast::EnumDecl& n, program::Program& p, std::string_view enumType) {
  Frame frame("transpileEnumDeclWithType", &n);
  goast::Arena& arena = p.Arena();
  auto* block = arena.New<goast::GenDecl>();
  block->Tok = token::CONST;
  block->Lparen = 1;  // parentheses even around a single enumerator

  Counter counter;
  for (ast::Node* child : n.ChildNodes) {
    auto* enumerator = ast::As<ast::EnumConstantDecl>(child);
    if (enumerator == nullptr) {
      p.AddWarning(Errorf("unsupported type `%T` in enum", child), child);
      continue;
    }
    foldValue(*enumerator);

    EnumConstantResult constant = transpileEnumConstantDecl(*enumerator, p);
    if (!constant.preStmts.empty() || !constant.postStmts.empty()) {
      p.AddWarning(
          Errorf("check - added in code : (%d)(%d)", constant.preStmts.size(), constant.postStmts.size()), &n);
    }
    goast::Ident* name = base::At(constant.valueSpec->Names, 0);

    goast::Expr* value = withoutParentheses(base::At(constant.valueSpec->Values, 0));
    goast::Expr* operand = value;
    bool negative = false;
    if (auto* unary = goast::As<goast::UnaryExpr>(value); unary != nullptr && unary->Op == token::SUB) {
      operand = unary->X;
      negative = true;
    }

    goast::Expr* entryValue = value;  // kept as translated, operators and all
    auto* ident = goast::As<goast::Ident>(operand);
    auto* literal = goast::As<goast::BasicLit>(operand);
    std::optional<int64_t> literalValue = literal != nullptr ? decimalValue(literal->Value) : std::nullopt;
    if (ident != nullptr && ident->Name == "iota" && !negative) {
      entryValue = counter.Next(arena);
      counter.Advance();
      p.GetMessageComments();  // taken for the rebuilt entry, which shows no comments
    } else if (literalValue && *literalValue != std::numeric_limits<int64_t>::min()) {
      const int64_t v = negative ? -*literalValue : *literalValue;
      entryValue = util::NewIntLit(arena, *literalValue);
      if (negative) entryValue = util::NewUnaryExpr(arena, entryValue, token::SUB);
      counter.Set(v, name->Name);
      p.GetMessageComments();
    } else {
      // Another literal, a binary expression, an identifier, another unary
      // operator: Go counts on from this enumerator.
      counter.SetUnknown(name->Name);
      if (literal == nullptr && ident == nullptr && !goast::Is<goast::BinaryExpr>(operand) &&
          !goast::Is<goast::UnaryExpr>(operand)) {
        p.AddWarning(
            Errorf("add support of continues counter for Go type : %#v", value), &n);
      }
    }

    auto* entry = arena.New<goast::ValueSpec>();
    entry->Names = {name};
    entry->Values = {entryValue};
    // The alias went through NewIdent too: a C name such as func must match.
    if (block->Specs.empty()) entry->Type = util::NewIdent(arena, enumType);
    block->Specs.push_back(entry);

    if (enumType != "int") p.EnumConstantToEnum[enumerator->Name] = "enum " + std::string(enumType);
  }
  return {{block}, base::Error()};
}

DeclResult transpileEnumDecl(ast::EnumDecl& n, program::Program& p) {
  Frame frame("transpileEnumDecl", &n);
  std::string_view name = n.Name;
  if (name.starts_with("enum ")) name.remove_prefix(5);
  n.Name = util::GenerateCorrectType(name);
  if (n.Name.empty()) return transpileEnumDeclWithType(n, p, "int32");

  std::vector<goast::Decl*> decls;
  // A second declaration of the enumeration, or one a typedef declared
  // first, would repeat the alias, which Go rejects.
  if (!p.IsTypeAlreadyDefined(n.Name)) {
    goast::Arena& arena = p.Arena();
    decls.push_back(util::NewTypeDecl(arena, util::NewIdent(arena, n.Name), util::RawIdent(arena, "int32"), true));
    p.DefineType(n.Name);
  }
  DeclResult block = transpileEnumDeclWithType(n, p, n.Name);
  decls.insert(decls.end(), block.value.begin(), block.value.end());
  return {std::move(decls), base::Error()};
}

}  // namespace zolv::transpiler
