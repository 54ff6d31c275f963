// Unary operators: dereference, address-of, increments and decrements,
// logical not, and the plain prefix operators.
#include <string>
#include <utility>

#include "base/panic.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/strconv/strconv.h"
#include "zolv/program/library_tables.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// The temporary that holds a pointer's value before it moves.
constexpr std::string_view kUnaryTemp = "tempVarUnary";

// The literal 1 of type "int", built at n.
ast::IntegerLiteral* builtOne(program::Program& p, const ast::UnaryOperator& n) {
  // Not part of the parsed tree, so it is allocated among the Program's built nodes. It takes n's
  // position, so that it points at the operator's place in the source.
  auto* one = p.BuiltNodes().New<ast::IntegerLiteral>();
  one->Pos = n.Pos;
  one->Type = "int";
  one->Value = "1";
  return one;
}

// -1u: the negative value converted to the unsigned type, as C wraps it;
// null when the rule does not apply.
goast::Expr* negativeUnsignedLiteral(ast::UnaryOperator& n, program::Program& p) {
  auto* literal = ast::As<ast::IntegerLiteral>(base::At(n.ChildNodes, 0));
  // Goes by the type's text: "unsigned int" qualifies. On null the caller translates the minus as
  // an ordinary prefix operator.
  if (literal == nullptr || n.Type.find("unsigned ") == std::string::npos) return nullptr;
  auto [value, parseErr] = golang::strconv::ParseFloat(literal->Value);
  // Zero needs no wrapping, so -0 is left to the ordinary path, as is a literal that does not
  // parse as a number.
  if (parseErr || !(value > 0)) return nullptr;
  auto [goType, resolveErr] = types::ResolveType(p, n.Type);
  if (resolveErr || goType.empty()) return nullptr;
  // For the literal 1 the raw identifier holds the text "-1". A direct uint32(-1) would not do, as
  // Go rejects a constant that overflows its type.
  return util::ConvertToUnsigned(p.Arena(), util::RawIdent(p.Arena(), "-" + literal->Value), goType);
}

// -x, +x, ^x.
[[gnu::noinline]] ExprResult plainUnary(ast::UnaryOperator& n, program::Program& p, token::Token tok) {
  // Tried on the C node before the operand is translated, because the rule needs the literal's own
  // text.
  if (tok == token::SUB) {
    if (goast::Expr* wrapped = negativeUnsignedLiteral(n, p)) return ExprResult::Of(wrapped, n.Type);
  }
  ExprResult x = transpileToExpr(base::At(n.ChildNodes, 0), p, false);
  if (x.err) return x;
  // ~1u: Go's ^1 is the untyped -2; the constant takes its unsigned type
  // first, ^uint32(1).
  if (tok == token::XOR && types::IsCUnsignedType(n.Type) && util::IsGoConstantExpr(x.expr)) {
    // When the type does not resolve, the operand stays unconverted and no error is raised here.
    auto [goType, err] = types::ResolveType(p, n.Type);
    if (!err && !goType.empty()) {
      x.expr = util::NewCallExpr(p.Arena(), goType, {x.expr});
      x.exprType = n.Type;  // the value is of the unsigned type now
    }
  }
  // Only the expression is replaced, so the operand's statements and its type pass through with x.
  x.expr = util::NewUnaryExpr(p.Arena(), isNil(x.expr) ? nullptr : x.expr, tok);
  return x;
}

[[gnu::noinline]] ExprResult unary(ast::UnaryOperator& n, program::Program& p) {
  auto [tok, err] = getTokenForOperator(n.Operator);
  // __extension__, __real, __imag: the operand as it is.
  if (err) return transpileToExpr(base::At(n.ChildNodes, 0), p, false);
  // The tokens are shared with the binary operators: MUL means a dereference here and AND an
  // address-of.
  switch (tok) {
    case token::MUL:
      return transpilePointerArith(n, p);
    case token::AND:
      return transpileUnaryOperatorAmpersant(n, p);
    case token::INC:
    case token::DEC:
      return transpileUnaryOperatorInc(n, p, tok);
    case token::NOT:
      return transpileUnaryOperatorNot(n, p);
    default:
      return plainUnary(n, p, tok);
  }
}

// --- Increment and decrement ---------------------------------------------------------

// A pointer moves by one: the function literal that returns its old value
// and moves it as it returns.
[[gnu::noinline]] ExprResult pointerStep(ast::UnaryOperator& n, program::Program& p, ast::Node* operand) {
  goast::Arena& arena = p.Arena();
  ExprResult x = transpileToExpr(operand, p, false);
  // Built as C nodes, so that the binary translator handles the pointer arithmetic: p++ becomes
  // the tree of `p = p + 1`, p-- that of `p = p - 1`. Both nodes refer to the same operand node.
  ast::BinaryOperator* moved =
      builtBinaryOperator(p, n, n.Type, n.Operator == "++" ? "+" : "-", {operand, builtOne(p, n)});
  ast::BinaryOperator* assign = builtBinaryOperator(p, n, n.Type, "=", {operand, moved});
  ExprResult a = transpileBinaryOperator(*assign, p, false);
  if (a.err) return ExprResult::Failed(std::move(a.err), n.Type);
  auto [goType, err] = types::ResolveType(p, x.exprType);
  if (err) return ExprResult::Failed(std::move(err), n.Type);

  // The assignment's statements run first, at the head of the literal.
  Stmts body = nilFilterStmts(a.preStmts);
  // The old value must be saved before the move. The assignment is handed over apart from the body
  // and runs as the literal returns, when tempVarUnary already holds the result.
  body.push_back(util::NewAssignStmt(arena, util::RawIdent(arena, kUnaryTemp), token::DEFINE, x.expr));
  goast::Expr* literal = util::NewAnonymousFunction(arena, body, Stmts{util::NewExprStmt(arena, a.expr)},
                                                    util::RawIdent(arena, kUnaryTemp), goType);
  // Only the trailing statements go out to the caller. The leading ones are already inside the
  // literal and would run twice if they were passed on.
  return ExprResult::Of(literal, n.Type).WithStmts({}, std::move(a.postStmts));
}

[[gnu::noinline]] ExprResult step(ast::UnaryOperator& n, program::Program& p, token::Token tok) {
  // unary() sends only INC and DEC, but the public entry takes whatever token its caller gives.
  if (tok != token::INC && tok != token::DEC) {
    return ExprResult::Failed(Errorf("not acceptable operator '%v'", token::String(tok)));
  }
  ast::Node* operand = base::At(n.ChildNodes, 0);
  // Three paths: a plain variable that is no pointer is written directly, another operand of
  // non-pointer type becomes a compound assignment, and a pointer goes to pointerStep.
  if (auto* variable = ast::As<ast::DeclRefExpr>(operand);
      variable != nullptr && !types::IsPointer(variable->Type, &p) && (n.Operator == "++" || n.Operator == "--")) {
    goast::Arena& arena = p.Arena();
    // `i++` gives `i += 1`. NewIdent and not RawIdent, so that a C variable named like a Go
    // keyword gets the same suffix as elsewhere.
    goast::Expr* e = util::NewBinaryExpr(arena, util::NewIdent(arena, variable->Name),
                                         n.Operator == "++" ? token::ADD_ASSIGN : token::SUB_ASSIGN,
                                         util::NewIntLit(arena, 1));
    return ExprResult::Of(e, n.Type);
  }
  if (n.ChildNodes.size() != 1) return ExprResult::Failed(Errorf("not enought ChildNodes: %d", n.ChildNodes.size()));
  if (!types::IsPointer(n.Type, &p)) {
    // `s.n--` is built as the C tree of `s.n -= 1` and left to the binary translator.
    ast::BinaryOperator* compound =
        builtBinaryOperator(p, n, n.Type, tok == token::INC ? "+=" : "-=", {operand, builtOne(p, n)});
    return transpileBinaryOperator(*compound, p, false);
  }
  return pointerStep(n, p, operand);
}

// --- Logical not ------------------------------------------------------------------------

// `x == nil`; a missing x is ZOLV_RECOVER_EXPR_NIL.
goast::Expr* isNilTest(goast::Arena& arena, goast::Expr* x) {
  if (isNil(x)) x = util::RawIdent(arena, "ZOLV_RECOVER_EXPR_NIL");
  return util::NewBinaryExpr(arena, x, token::EQL, util::NewNil(arena));
}

// The assignment inside a parenthesis, `(a = b)`, or null.
goast::BinaryExpr* parenthesisedAssignment(goast::Expr* x) {
  auto* paren = goast::As<goast::ParenExpr>(x);
  if (paren == nullptr) return nullptr;
  auto* assignment = goast::As<goast::BinaryExpr>(paren->X);
  // Only a plain `=` directly inside one pair of parentheses counts; `(a += b)` gives null.
  return assignment != nullptr && assignment->Op == token::ASSIGN ? assignment : nullptr;
}

[[gnu::noinline]] ExprResult notOf(ast::UnaryOperator& n, program::Program& p, ExprResult x) {
  goast::Arena& arena = p.Arena();
  std::string t = std::move(x.exprType);
  // Holds x by reference, so statements pushed further down are included. It moves them out and
  // can therefore be used once, which is why each call stands in a return.
  auto result = [&](goast::Expr* expr) {
    return ExprResult::Of(expr, "bool").WithStmts(std::move(x.preStmts), std::move(x.postStmts));
  };
  if (util::IsFunction(t)) return result(isNilTest(arena, x.expr));
  if (goast::BinaryExpr* assignment = parenthesisedAssignment(x.expr)) {
    // Go has no assignment inside an expression. `!(a = b)` therefore runs `a = b` as a statement,
    // after those the operand already needed, and the test below reads `a`.
    x.preStmts.push_back(util::NewExprStmt(arena, assignment));
    x.expr = assignment->X;
  }
  // Must come before the pointer test: the null pointer becomes the number 0 of type "int" and
  // ends up as noarch.Not(0).
  if (t == types::NullPointer) {
    x.expr = util::NewIntLit(arena, 0);
    t = "int";
  }
  if (t == "bool") return result(util::NewUnaryExpr(arena, isNil(x.expr) ? nullptr : x.expr, token::NOT));
  // A pointer, also behind a typedef, is nil when null; an array is never
  // null, and its Go slice is not nil.
  if (t.ends_with('*') || types::IsPointer(t, &p)) return result(isNilTest(arena, x.expr));

  auto [goType, err] = types::ResolveType(p, t);
  // A type that does not resolve is only a warning; the translation goes on.
  p.AddWarning(err, &n);
  // The returns from here on all call into noarch, so the import is recorded once for them.
  p.AddImport(program::SupportPackagePath());
  if (goType == "[]byte") {
    return result(util::NewUnaryExpr(arena, util::NewCallExpr(arena, "noarch.CStringIsNull", {x.expr}), token::NOT));
  }
  // _Bool is then a Go type of its own, defined as int32, and Go does not convert between the two
  // implicitly.
  if (p.IncludeHeaderIsExists("stdbool.h") && goType == "_Bool") x.expr = util::NewCallExpr(arena, "int32", {x.expr});
  return result(util::NewCallExpr(arena, "noarch.Not", {x.expr}));
}

// --- Address-of -------------------------------------------------------------------------

// The pointer type of an array type's decay: "int [10]" gives "int *",
// "char *[4]" "char **", "int [3][4]" "int *[4]".
std::string decayedPointerType(std::string_view t) {
  // For "int [3][4]" this leaves "int". The blank before "[" is trimmed so that the next line can
  // tell whether the text ends in a star.
  std::string type(base::TrimSpace(t.substr(0, t.find('['))));
  type += type.ends_with('*') ? "*" : " *";
  // Only the first dimension decays; "[4]" is put back behind the star.
  if (const size_t close = t.find(']'); close != std::string_view::npos) type += t.substr(close + 1);
  return type;
}

[[gnu::noinline]] ExprResult addressOf(ast::UnaryOperator& n, program::Program& p, ExprResult x) {
  goast::Arena& arena = p.Arena();
  const std::string t = x.exprType;
  auto result = [&](goast::Expr* expr, std::string type) {
    return ExprResult::Of(expr, std::move(type)).WithStmts(std::move(x.preStmts), std::move(x.postStmts));
  };
  if (isNil(x.expr)) {
    x.err = base::Error("expr is nil");
    return x;
  }
  // In C `&f` and `f` give the same function pointer, and a Go function value needs no address
  // taken.
  if (util::IsFunction(t)) return result(x.expr, t);
  // Stands before the index test, because an element of a two-dimensional array is itself an array
  // and has to decay.
  if (util::IsLastArray(t)) {
    // A record's array field is a Go array; its slice is the pointer.
    goast::Expr* expr = x.expr;
    if (ast::As<ast::MemberExpr>(base::At(n.ChildNodes, 0)) != nullptr) expr = util::NewSliceExpr(arena, expr);
    return result(expr, decayedPointerType(t));
  }
  if (auto* index = goast::As<goast::IndexExpr>(x.expr)) {
    // `&a[2]` becomes `a[2:]`: the slice that begins at the element plays the pointer. The type is
    // the one C gave the whole expression.
    return result(util::NewSliceExpr(arena, index->X, index->Index), n.Type);
  }
  auto [goType, err] = types::ResolveType(p, t);
  if (err) {
    // The warning has to be recorded before the next line moves the error away.
    p.AddWarning(err, &n);
    x.err = std::move(err);
    return x;
  }
  p.AddImport("unsafe");
  ConvertedPointer converted = ConvertValueToPointer(n.ChildNodes, p);
  // The fallback when the operand cannot be converted directly; it needs the resolved Go type,
  // hence the early return above.
  goast::Expr* expr = converted.ok ? converted.expr : CreateSliceFromReference(arena, goType, x.expr);
  return result(expr, t + " *");
}

}  // namespace

ExprResult transpileUnaryOperator(ast::UnaryOperator& n, program::Program& p) {
  Frame frame("transpileUnaryOperator", &n);
  ExprResult r = unary(n, p);
  // The error is recorded as a warning at n and also stays in the result, so the caller still sees
  // the failure.
  if (r.err) {
    r.err = Errorf("cannot transpile UnaryOperator: err = %v", r.err);
    p.AddWarning(r.err, &n);
  }
  return r;
}

ExprResult transpileUnaryOperatorInc(ast::UnaryOperator& n, program::Program& p, token::Token op) {
  Frame frame("transpileUnaryOperatorInc", &n);
  ExprResult r = step(n, p, op);
  if (r.err) r.err = Errorf("cannot transpileUnaryOperatorInc. err = %v", r.err);
  // Failures inside step may carry no type; the marker gives callers a text that is not empty.
  if (r.exprType.empty()) r.exprType = "EmptyTypeInUnaryOperatorInc";
  return r;
}

ExprResult transpileUnaryOperatorNot(ast::UnaryOperator& n, program::Program& p) {
  Frame frame("transpileUnaryOperatorNot", &n);
  ExprResult x = atomicOperation(base::At(n.ChildNodes, 0), p);
  // The operand's statements are handed on even when it failed.
  if (x.err) return ExprResult::Failed(std::move(x.err)).WithStmts(std::move(x.preStmts), std::move(x.postStmts));
  return notOf(n, p, std::move(x));
}

ExprResult transpileUnaryOperatorAmpersant(ast::UnaryOperator& n, program::Program& p) {
  Frame frame("transpileUnaryOperatorAmpersant", &n);
  ExprResult x = transpileToExpr(base::At(n.ChildNodes, 0), p, false);
  ExprResult r = x.err ? std::move(x) : addressOf(n, p, std::move(x));
  // Only adds its prefix; the warning comes from transpileUnaryOperator. A missing operand
  // expression thus reads "cannot transpile UnaryOperator: err = cannot
  // transpileUnaryOperatorAmpersant : err = expr is nil".
  if (r.err) r.err = Errorf("cannot transpileUnaryOperatorAmpersant : err = %v", r.err);
  return r;
}

}  // namespace zolv::transpiler
