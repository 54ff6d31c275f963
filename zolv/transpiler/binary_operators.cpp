// Binary operators: one ordered list of rules, the first that returns
// decides.
#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/operators.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/types/sizeof.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

// Turns a C binary operator node into a Go expression, its C type, and the statements that must
// run before and after it. transpileBinaryOperator makes one Binary for each node, whose translate
// first tries the rules that work on the untranslated tree, then translates the left and the right
// operand and hands them to fitted. The later rules share the two operands, their C type names and
// the gathered statements, and change them in place, so the order of the rules matters. An error
// from any rule comes back in the result and is recorded as a warning at the node.
bool isComparisonText(std::string_view op) {
  return op == "==" || op == "!=" || op == ">" || op == ">=" || op == "<" || op == "<=";
}

// Relies on the compound assignment tokens standing side by side in Go's token order, from
// ADD_ASSIGN to AND_NOT_ASSIGN; plain ASSIGN lies outside that range.
bool isAssignmentToken(token::Token tok) {
  return tok == token::ASSIGN || (tok >= token::ADD_ASSIGN && tok <= token::AND_NOT_ASSIGN);
}

bool isShift(token::Token tok) {
  return tok == token::SHL || tok == token::SHR || tok == token::SHL_ASSIGN || tok == token::SHR_ASSIGN;
}

// The operators whose right operand is converted to the left one's type.
bool isFitted(token::Token tok) {
  // ASSIGN is absent because fitAssignment converts for it, and treats a failed conversion as an
  // error rather than a warning.
  switch (tok) {
    case token::NEQ:
    case token::EQL:
    case token::LSS:
    case token::GTR:
    case token::AND:
    case token::ADD:
    case token::SUB:
    case token::MUL:
    case token::QUO:
    case token::REM:
    case token::LEQ:
    case token::GEQ:
    case token::ADD_ASSIGN:
    case token::SUB_ASSIGN:
    case token::MUL_ASSIGN:
    case token::QUO_ASSIGN:
    case token::REM_ASSIGN:
    case token::AND_ASSIGN:
    case token::OR_ASSIGN:
    case token::XOR_ASSIGN:
    case token::SHL_ASSIGN:
    case token::SHR_ASSIGN:
      return true;
    default:
      return false;
  }
}

// Gives null for a null node, a missing child or a child of another kind, so calls can be chained
// down a tree and checked once at the end.
template <class T>
T* childAs(ast::Node* node, size_t i) {
  if (node == nullptr || node->Children().size() <= i) return nullptr;
  return ast::As<T>(node->Children()[i]);
}

// Whether a "-" operator lies anywhere in the tree under `root`.
bool holdsSubtraction(ast::Node* root) {
  // An explicit stack keeps deep expressions from using up the call stack. The root itself is
  // tested too.
  std::vector<ast::Node*> pending{root};
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    // Only the binary minus counts: in p + -1 the minus is a unary node, so that tree holds no
    // subtraction.
    if (auto* binary = ast::As<ast::BinaryOperator>(node); binary != nullptr && binary->Operator == "-") return true;
    const std::vector<ast::Node*>& children = node->Children();
    pending.insert(pending.end(), children.begin(), children.end());
  }
  return false;
}

// The translation of one node. It is good for a single translate call, since building the result
// moves the gathered statements out. It also edits the node it refers to: the types are normalised
// and a child may be replaced.
class Binary {
 public:
  Binary(ast::BinaryOperator& n, program::Program& p) : n_(n), p_(p), arena_(p.Arena()) {}

  [[gnu::noinline]] ExprResult translate() {
    tok_ = getTokenForOperatorNoError(n_.Operator);
    n_.Type = util::GenerateCorrectType(n_.Type);
    n_.Type2 = util::GenerateCorrectType(n_.Type2);

    // Has to run before the operands are translated, because it replaces a node below the right
    // one.
    charComparedWithNegativeLiteral();
    if (tok_ == token::ASSIGN) {
      if (ast::BinaryOperator* inner = chainedAssignment()) return unfoldChain(*inner);
    }
    if (tok_ == token::COMMA) return comma();
    // p + 2 is handled here, while p + (i - 1) holds a subtraction and goes on to
    // arithmeticOnPointer.
    if (types::IsPointer(n_.Type, &p_) && tok_ == token::ADD && !holdsSubtraction(&n_)) return pointerPlusInteger();

    // The left operand goes first, so its statements are gathered ahead of the right one's.
    if (base::Error err = operand(0))
      return ExprResult::Failed(Errorf("cannot atomic for left part. %v", err), "unknown52");
    if (base::Error err = operand(1))
      return ExprResult::Failed(Errorf("cannot atomic for right part. %v", err), "unknown53");
    return fitted();
  }

  // Meaningful only after translate has started; until then it is ILLEGAL.
  token::Token tok() const { return tok_; }

 private:
  // Operand `i` through atomicOperation, its statements gathered.
  [[gnu::noinline]] base::Error operand(size_t i) {
    ExprResult r = atomicOperation(base::At(n_.ChildNodes, i), p_);
    if (r.err) return std::move(r.err);
    gather(r);
    (i == 0 ? left_ : right_) = r.expr;
    (i == 0 ? leftType_ : rightType_) = std::move(r.exprType);
    return {};
  }

  // The rules on the translated operands.
  [[gnu::noinline]] ExprResult fitted() {
    // Comes before logical(), so p && q on two pointers is handled as a pointer operation. An
    // assignment between pointers is left to fitAssignment.
    if (types::IsPointer(leftType_, &p_) && types::IsPointer(rightType_, &p_) && tok_ != token::ASSIGN) {
      return twoPointers();
    }
    const std::string assignType = isComparisonText(n_.Operator) ? "bool" : leftType_;
    // Must precede boolsAsNumbers: in (a < b) && c the left side is already the bool that Go
    // wants, and would otherwise be turned into an int and back.
    if (tok_ == token::LAND || tok_ == token::LOR) return logical();
    boolsAsNumbers();
    if (isShift(tok_)) shiftCount();
    // Catches what pointerPlusInteger did not take, such as p - 1. It must precede fitOperands,
    // which rejects a left operand of pointer type.
    if (types::IsPointer(n_.Type, &p_) && (tok_ == token::ADD || tok_ == token::SUB)) return arithmeticOnPointer();
    if (isFitted(tok_)) {
      if (base::Error err = fitOperands()) return failedKeepingStmts(std::move(err));
    }
    if (tok_ == token::ASSIGN) {
      if (base::Error err = fitAssignment(assignType)) return failedKeepingStmts(std::move(err));
    }
    checkType();
    if (tok_ != token::ASSIGN && rightType_.find("enum ") != std::string::npos) {
      right_ = warnedCast(right_, rightType_, "int");
    }
    // Checked after the casts, since a conversion can also leave an operand null.
    if (base::Error err = missingOperand()) return ExprResult::Failed(std::move(err));

    goast::Expr* expr = util::NewBinaryExpr(arena_, left_, tok_, right_);
    // leftType_ may have changed on the way: for (a < b) + 1 it is now "int", not "bool".
    return result(expr, isComparisonText(n_.Operator) ? "bool" : leftType_);
  }

  // Adds an operand's statements after those already held. Skipping this for a translated part
  // would lose its side effects from the output.
  void gather(const ExprResult& operand) {
    std::tie(pre_, post_) =
        combinePreAndPostStmts(std::move(pre_), std::move(post_), operand.preStmts, operand.postStmts);
  }

  // Moves the statements out, so it has to come last, after every gather.
  ExprResult result(goast::Expr* expr, std::string type) {
    return ExprResult::Of(expr, std::move(type)).WithStmts(std::move(pre_), std::move(post_));
  }

  // For failures after the operands were translated: the caller still receives the statements
  // gathered so far, which a plain Failed leaves out.
  ExprResult failedKeepingStmts(base::Error err, std::string type = "") {
    return ExprResult::Failed(std::move(err), std::move(type)).WithStmts(std::move(pre_), std::move(post_));
  }

  // CastExpr whose failure is only a warning at n; the operand takes what
  // the conversion gave.
  [[gnu::noinline]] goast::Expr* warnedCast(goast::Expr* expr, std::string_view from, std::string_view to) {
    auto [converted, err] = types::CastExpr(p_, expr, from, to);
    p_.AddWarning(err, &n_);
    return converted;
  }

  // `c != (-1)` for a char c: clang promotes c, and the literal of the
  // parenthesis would never equal a Go byte. It becomes -1 + 256.
  [[gnu::noinline]] void charComparedWithNegativeLiteral() {
    // The tree looked for is an int cast over a char cast on the left, and a parenthesised minus
    // over an int literal on the right. A link that is missing or of another kind gives null, and
    // the node stays as it was.
    if (n_.Operator != "!=") return;
    auto* promoted = childAs<ast::ImplicitCastExpr>(&n_, 0);
    auto* character = childAs<ast::ImplicitCastExpr>(promoted, 0);
    auto* paren = childAs<ast::ParenExpr>(&n_, 1);
    auto* minus = childAs<ast::UnaryOperator>(paren, 0);
    auto* literal = childAs<ast::IntegerLiteral>(minus, 0);
    if (promoted == nullptr || promoted->Type != "int" || character == nullptr || character->Type != "char" ||
        paren == nullptr || paren->Type != "int" || minus == nullptr || !minus->IsPrefix || minus->Operator != "-" ||
        literal == nullptr || literal->Type != "int") {
      return;
    }
    // A second pass over the same node changes nothing: the parenthesis then holds a "+" node, so
    // the search for a unary minus gives null.
    paren->ChildNodes[0] = charOfNegativeLiteral(p_, *minus);
  }

  // The inner assignment of `a = b = c`, or null.
  ast::BinaryOperator* chainedAssignment() {
    ast::Node* right = base::At(n_.ChildNodes, 1);
    // An implicit cast stands between the two assignments when b and a differ in type. One such
    // layer is looked through; a parenthesised a = (b = c) is not unfolded.
    if (auto* cast = ast::As<ast::ImplicitCastExpr>(right)) right = base::At(cast->ChildNodes, 0);
    auto* inner = ast::As<ast::BinaryOperator>(right);
    // Only a plain "=" counts, so a = b += c is not treated as a chain.
    if (inner == nullptr || getTokenForOperatorNoError(inner->Operator) != token::ASSIGN) return nullptr;
    return inner;
  }

  // a = b = c is (b = c, a = b).
  [[gnu::noinline]] ExprResult unfoldChain(ast::BinaryOperator& inner) {
    // The second assignment reads b afresh, so a receives the value as b stored it, already
    // converted to b's type.
    auto* value = p_.BuiltNodes().New<ast::ImplicitCastExpr>();
    value->Pos = n_.Pos;
    value->Type = inner.Type;
    value->Kind = "LValueToRValue";
    value->ChildNodes = {base::At(inner.ChildNodes, 0)};
    ast::BinaryOperator* second = builtBinaryOperator(p_, n_, inner.Type, "=", {n_.ChildNodes[0], value});
    // The inner assignment stays whole as the left side. In a = b = c = d it is itself a chain,
    // which is unfolded when that side is translated.
    ast::BinaryOperator* comma = builtBinaryOperator(p_, n_, inner.Type, ",", {&inner, second});
    return transpileBinaryOperator(*comma, p_, false);
  }

  [[gnu::noinline]] ExprResult comma() {
    ExprResult left = transpileToExpr(base::At(n_.ChildNodes, 0), p_, false);
    // The left side, with the statements that follow it, goes into pre_ before the right side's
    // statements are gathered, because C finishes the left side first. (x = 1, y) leaves x = 1 as
    // a statement and y as the value.
    if (!left.err) left.err = appendCommaLeft(left, p_, pre_);
    if (left.err)
      return ExprResult::Failed(Errorf("cannot transpile expr `token.COMMA` child 0. %v", left.err), "unknown50");
    ExprResult right = transpileToExpr(base::At(n_.ChildNodes, 1), p_, false);
    if (right.err)
      return ExprResult::Failed(Errorf("cannot transpile expr `token.COMMA` child 1. %v", right.err), "unknown51");
    gather(right);
    return result(right.expr, right.exprType);
  }

  // p + n as the dereference *(p + n), then its address: the slice p[n:].
  [[gnu::noinline]] ExprResult pointerPlusInteger() {
    auto* dereference = p_.BuiltNodes().New<ast::UnaryOperator>();
    dereference->Pos = n_.Pos;
    dereference->Type = n_.Type;
    dereference->Operator = "*";
    dereference->IsPrefix = true;
    // The node becomes the operand of a dereference, so transpilePointerArith can work out base
    // and offset.
    dereference->ChildNodes = {&n_};
    ExprResult r = transpilePointerArith(*dereference, p_);
    if (r.err) return {.expr = r.expr, .exprType = n_.Type, .err = std::move(r.err)};
    if (isNil(r.expr)) return ExprResult::Failed(base::Error("expr is nil"));
    gather(r);
    goast::Expr* expr = r.expr;
    // p + 2 comes back as the element p[2], and its base and index give the slice p[2:]. An
    // expression of another form is used unchanged.
    if (auto* index = goast::As<goast::IndexExpr>(expr)) expr = util::NewSliceExpr(arena_, index->X, index->Index);
    return result(expr, n_.Type);
  }

  [[gnu::noinline]] ExprResult twoPointers() {
    if (tok_ == token::SUB) {
      p_.AddImport("unsafe");
      // The size is that of the element type, not of the pointer, because C counts pointer
      // differences in elements.
      auto [size, sizeErr] = types::SizeOf(p_, types::GetBaseType(leftType_));
      if (sizeErr) return ExprResult::Failed(std::move(sizeErr), "PointerOperation_unknown01");
      ExprResult difference = SubTwoPnts(p_, left_, leftType_, right_, rightType_, size);
      if (difference.err) return ExprResult::Failed(std::move(difference.err), "PointerOperation_unknown02");
      gather(difference);
      // The difference is cast from "long long" to the type the node declares for it.
      auto [converted, castErr] = types::CastExpr(p_, difference.expr, "long long", n_.Type);
      if (castErr) return ExprResult::Failed(std::move(castErr), "PointerOperation_unknown03");
      return result(converted, n_.Type);
    }
    switch (tok_) {
      case token::LAND:
      case token::LOR:
      case token::EQL:
      case token::LSS:
      case token::GTR:
      case token::NEQ:
      case token::LEQ:
      case token::GEQ:
        break;
      default:
        // Reached for operators that give no meaning to two pointers, such as a multiplication.
        return failedKeepingStmts(Errorf("not implemented pointer operation: %s", token::String(tok_)));
    }
    const std::string base = types::GetBaseType(leftType_);
    auto [size, sizeErr] = types::SizeOf(p_, base);
    if (sizeErr) {
      return ExprResult::Failed(Errorf("{'%s' %s '%s'}. sizeof = %d for baseType = '%s'. %v", leftType_,
                                       token::String(tok_), rightType_, size, base, sizeErr),
                                "PointerOperation_unknown04");
    }
    ExprResult comparison = PntCmpPnt(p_, left_, leftType_, right_, rightType_, size, tok_);
    if (comparison.err) {
      return ExprResult::Failed(Errorf("{'%s' %s '%s'}. for base type: `%s`. %v", leftType_, token::String(tok_),
                                       rightType_, base, comparison.err),
                                "PointerOperation_unknown05");
    }
    gather(comparison);
    return result(comparison.expr, "bool");
  }

  [[gnu::noinline]] ExprResult logical() {
    // Runs before the casts so that an operand missing from the start is an error, while one lost
    // in a cast below is replaced by nil.
    if (base::Error err = missingOperand()) return ExprResult::Failed(std::move(err));
    left_ = warnedCast(left_, leftType_, "bool");
    right_ = warnedCast(right_, rightType_, "bool");
    if (left_ == nullptr) left_ = util::NewNil(arena_);
    if (right_ == nullptr) right_ = util::NewNil(arena_);
    // The resolved type itself is not used; the call is made for its warning.
    p_.AddWarning(types::ResolveType(p_, leftType_).err, &n_);
    return result(util::NewBinaryExpr(arena_, left_, tok_, right_), "bool");
  }

  // A comparison's value is a Go bool, which no other operator takes: it
  // becomes a number, except beside another one under == and !=.
  [[gnu::noinline]] void boolsAsNumbers() {
    // An assignment keeps its types here, because fitAssignment converts from the right operand's
    // own type.
    if (tok_ == token::ASSIGN) return;
    const bool bothBool = leftType_ == "bool" && rightType_ == "bool";
    // (a < b) == (c < d) compares two Go bools directly, whereas (a < b) == x needs its left side
    // as an int.
    if (bothBool && (tok_ == token::EQL || tok_ == token::NEQ)) return;
    if (rightType_ == "bool") {
      right_ = warnedCast(right_, "bool", "int");
      rightType_ = "int";
    }
    if (leftType_ == "bool") {
      left_ = warnedCast(left_, "bool", "int");
      leftType_ = "int";
    }
  }

  [[gnu::noinline]] void shiftCount() {
    // Go panics on a negative shift count of a signed type, which an unsigned count cannot be.
    right_ = warnedCast(right_, rightType_, "unsigned long long");
    if (right_ == nullptr) right_ = util::NewNil(arena_);
    // Go gives an untyped constant shifted by a variable count the type of
    // its context, which may be no integer: it is given a type first. That
    // is the shift's own C type (the promoted left operand), since a literal
    // reads as "int" whatever its suffix and `1LL << 40` must not overflow.
    if ((tok_ == token::SHL || tok_ == token::SHR) && util::IsGoConstantExpr(left_)) {
      // This also sets the type of the whole result: for 1LL << 40 it becomes "long long" instead
      // of the literal's "int".
      if (!n_.Type.empty()) leftType_ = n_.Type;
      auto [goType, err] = types::ResolveType(p_, leftType_);
      // If the type can't be resolved, the constant stays untyped and no warning is given.
      if (!err && !goType.empty()) left_ = util::NewCallExpr(arena_, goType, {left_});
    }
  }

  [[gnu::noinline]] ExprResult arithmeticOnPointer() {
    // pointerArithmetic takes the pointer first, so 1 + p is passed with its operands swapped.
    ExprResult r = types::IsCPointer(leftType_, &p_)
                       ? pointerArithmetic(p_, left_, leftType_, right_, rightType_, tok_)
                       : pointerArithmetic(p_, right_, rightType_, left_, leftType_, tok_);
    if (r.err) {
      return {.expr = r.expr,
              .exprType = r.exprType,
              .preStmts = std::move(pre_),
              .postStmts = std::move(post_),
              .err = Errorf("pointer operation is not valid : %v", r.err)};
    }
    gather(r);
    return result(r.expr, r.exprType);
  }

  // Go refuses most operators on two different types, so the right operand is converted to the
  // left one's type. A failed conversion is only a warning, but a pointer left at this point is an
  // error.
  [[gnu::noinline]] base::Error fitOperands() {
    const bool leftNull = leftType_ == types::NullPointer;
    const bool rightNull = rightType_ == types::NullPointer;
    if (leftNull && rightNull) {
      // NULL == NULL becomes 1 == 1, because Go does not allow nil to be compared with nil.
      left_ = util::RawIdent(arena_, "1");
      right_ = util::RawIdent(arena_, "1");
      leftType_ = rightType_ = "int";
      return {};
    }
    // A single null stays as it is and takes its type from the other side.
    if (leftNull || rightNull) return {};
    right_ = warnedCast(right_, rightType_, leftType_);
    if (types::IsPointer(leftType_, &p_)) {
      return Errorf("need add pointer operator : %s %v %s", leftType_, n_.Operator, leftType_);
    }
    rightType_ = leftType_;
    return {};
  }

  [[gnu::noinline]] base::Error fitAssignment(const std::string& assignType) {
    auto [converted, err] = types::CastExpr(p_, right_, rightType_, assignType);
    // Returns before right_ is changed, so a failed conversion leaves the operand as it was.
    if (err) return err;
    right_ = converted;
    auto* unary = goast::As<goast::UnaryExpr>(right_);
    // For p = &x the converted value is a Go address, while the pointer is held as a slice, so the
    // address has to be rebuilt as one.
    if (unary != nullptr && assignType.find_first_of("[]*") != std::string::npos) sliceOfAddress(*unary, assignType);
    rightType_ = assignType;
    return {};
  }

  // A pointer assigned an address: a slice over the memory of the value.
  [[gnu::noinline]] void sliceOfAddress(goast::UnaryExpr& address, const std::string& pointerType) {
    // When the element type can't be worked out, the address stays in right_ and only a warning is
    // recorded.
    auto [element, derefErr] = types::GetDereferenceType(pointerType);
    if (derefErr) {
      p_.AddWarning(derefErr, &n_);
      return;
    }
    auto [goType, resolveErr] = types::ResolveType(p_, element);
    if (resolveErr) {
      p_.AddWarning(resolveErr, &n_);
      return;
    }
    // Added only once the slice is certain to be built, since Go rejects an unused import.
    p_.AddImport("unsafe");
    // The view of the value itself, not of its address.
    goast::Expr* value = address.Op == token::AND ? address.X : &address;
    right_ = CreateSliceFromReference(arena_, goType.empty() ? "interface{}" : goType, value);
  }

  [[gnu::noinline]] void checkType() {
    // Function types are skipped, and a null left operand gives way to the right one's type. The
    // check only warns and changes neither operand.
    if (util::IsFunction(n_.Type) || types::IsTypedefFunction(p_, n_.Type)) return;
    p_.AddWarning(types::ResolveType(p_, leftType_ != types::NullPointer ? leftType_ : rightType_).err, &n_);
  }

  [[gnu::noinline]] base::Error missingOperand() {
    base::Error err;
    // The left side is tested first, so when both are missing only the left is reported.
    if (isNil(left_)) {
      err = Errorf("left part of binary operation is nil. left : %#v", n_.ChildNodes[0]);
    } else if (isNil(right_)) {
      err = Errorf("right part of binary operation is nil. right : %#v", n_.ChildNodes[1]);
    }
    p_.AddWarning(err, &n_);
    return err;
  }

  ast::BinaryOperator& n_;
  program::Program& p_;
  goast::Arena& arena_;
  token::Token tok_ = token::ILLEGAL;
  // Both stay null until operand() fills them, and later rules replace them with converted forms.
  goast::Expr* left_ = nullptr;
  goast::Expr* right_ = nullptr;
  // These are C type names, not Go ones. A rule that converts an operand for good has to update
  // its name as well, because later casts start from it.
  std::string leftType_, rightType_;
  // Statements to run before and after the expression, in the order they were gathered.
  Stmts pre_, post_;
};

// Wraps the error of a failed translation twice and records it at n.
[[gnu::noinline]] void reportFailure(ast::BinaryOperator& n, program::Program& p, token::Token tok, ExprResult& r) {
  r.err = Errorf("operator is `%s`. %v", token::String(tok), r.err);
  r.err = Errorf("cannot transpile BinaryOperator with type '%s' : result type = {%s}. Error: %v", n.Type, r.exprType,
                 r.err);
  p.AddWarning(r.err, &n);
}

}  // namespace

// Takes the position of `from`, so that warnings about the built node point at real source. Type2
// stays empty unless the caller sets it.
ast::BinaryOperator* builtBinaryOperator(program::Program& p, const ast::Node& from, std::string type, std::string op,
                                         std::vector<ast::Node*> children) {
  auto* built = p.BuiltNodes().New<ast::BinaryOperator>();
  built->Pos = from.Position();
  built->Type = std::move(type);
  built->Operator = std::move(op);
  built->ChildNodes = std::move(children);
  return built;
}

// Builds the tree for -1 + 256, which is 255, the byte that char -1 is stored as. The original
// minus node is reused as the left child and not copied.
ast::BinaryOperator* charOfNegativeLiteral(program::Program& p, ast::UnaryOperator& minus) {
  auto* range = p.BuiltNodes().New<ast::IntegerLiteral>();
  range->Pos = minus.Pos;
  range->Type = "int";
  range->Value = "256";
  ast::BinaryOperator* sum = builtBinaryOperator(p, minus, "int", "+", {&minus, range});
  sum->Type2 = "int";
  return sum;
}

// Turns the value of a comma's left side into statements appended to stmts. On an error stmts is
// left untouched.
base::Error appendCommaLeft(const ExprResult& left, program::Program& p, Stmts& stmts) {
  goast::Stmt* stmt = nullptr;  // a call the call translation dropped gives only its statements
  if (left.expr == nullptr) return base::Error("expr is nil");
  if (left.expr != goast::EmptyCall()) {
    const auto* binary = goast::As<goast::BinaryExpr>(left.expr);
    const bool assignment = binary != nullptr && isAssignmentToken(binary->Op);
    // f() and x = 1 can stand as Go statements on their own, while a bare x becomes _ = x. A value
    // typed ToVoid takes the blank form too, even if it is a call.
    if (left.exprType != types::ToVoid && (goast::Is<goast::CallExpr>(left.expr) || assignment)) {
      stmt = util::NewExprStmt(p.Arena(), left.expr);
    } else {
      // Go refuses a value that stands unused.
      stmt = util::NewAssignStmt(p.Arena(), util::RawIdent(p.Arena(), "_"), token::ASSIGN, left.expr);
    }
  }
  // The statements that follow the left value are placed here as well, so they run before anything
  // of the right side.
  Stmts joined = combineStmts(left.preStmts, stmt, left.postStmts);
  stmts.insert(stmts.end(), joined.begin(), joined.end());
  return {};
}

ExprResult transpileBinaryOperator(ast::BinaryOperator& n, program::Program& p, bool) {
  Frame frame("transpileBinaryOperator", &n);
  NestingGuard guard(p);
  Binary binary(n, p);
  ExprResult r = binary.translate();
  // The token is read after translate has set it. The failed result is still returned, with its
  // error now naming the operator and the type.
  if (r.err) reportFailure(n, p, binary.tok(), r);
  return r;
}

}  // namespace zolv::transpiler
