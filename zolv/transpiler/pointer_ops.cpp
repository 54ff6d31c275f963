// Operations on two pointers and pointer reinterpretation: difference,
// comparison and bit cast, on slices (see pointers.h).
#include <string>
#include <utility>

#include "golang/fmt/fmt.h"
#include "zolv/transpiler/pointers.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"
#include "zolv/util/type_text.h"
#include "zolv/util/util.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// Goes by the identifier's spelling alone, so a nil wrapped in parentheses or a conversion counts
// as an ordinary operand.
bool isNilIdent(const goast::Expr* expr) {
  auto* ident = goast::As<goast::Ident>(expr);
  return ident != nullptr && ident->Name == "nil";
}

// Pointer types whose Go value compares with nil itself: they are no slices.
bool comparesWithNil(std::string_view cType) {
  // These are compared directly because len, which stands in for the null test on slices, does not
  // apply to their Go values.
  return util::IsFunction(cType) || cType == types::NullPointer || cType == "void *" || types::IsFilePointer(cType);
}

goast::Expr* lenOf(goast::Arena& arena, goast::Expr* x) { return util::NewCallExpr(arena, "len", {x}); }

// Picks the form by operator first, then by operand: a subtraction, a logical operator, one nil
// side, and last two real pointers. The logical case comes back here through PntCmpPnt with NEQ
// and nil, so it ends in the nil branches for operands that are not nil themselves.
ExprResult compare(program::Program& p, goast::Expr* val1, std::string_view val1Type, goast::Expr* val2,
                    std::string_view val2Type, int64_t sizeOf, token::Token op) {
  goast::Arena& arena = p.Arena();
  if (op == token::SUB) {
    p.AddImport("unsafe");
    return SubTwoPnts(p, val1, val1Type, val2, val2Type, sizeOf);
  }

  if (op == token::LAND || op == token::LOR) {
    // C counts a pointer as true when it is not null.
    p.AddImport("unsafe");
    // For two int pointers, p && q becomes len(p) != 0 && len(q) != 0.
    ExprResult left = PntCmpPnt(p, val1, val1Type, util::NewNil(arena), types::NullPointer, sizeOf, token::NEQ);
    if (left.err) return left;
    ExprResult right = PntCmpPnt(p, val2, val2Type, util::NewNil(arena), types::NullPointer, sizeOf, token::NEQ);
    // The left operand's statements travel with the failure, so they are not lost when only the
    // right side fails.
    if (right.err) return ExprResult{.expr = right.expr, .postStmts = std::move(left.postStmts), .err = right.err};
    Stmts post = std::move(left.postStmts);
    post.insert(post.end(), right.postStmts.begin(), right.postStmts.end());
    return ExprResult::Of(util::NewBinaryExpr(arena, left.expr, op, right.expr)).WithStmts({}, std::move(post));
  }

  const bool leftNil = isNilIdent(val1);
  const bool rightNil = isNilIdent(val2);
  // Two nils skip both one-sided branches and are compared by address below.
  if (rightNil && !leftNil) {
    // An empty or nil slice is the null pointer.
    if (comparesWithNil(val1Type)) return ExprResult::Of(util::NewBinaryExpr(arena, val1, op, val2));
    return ExprResult::Of(util::NewBinaryExpr(arena, lenOf(arena, val1), op, util::NewIntLit(arena, 0)));
  }
  if (leftNil && !rightNil) {
    if (comparesWithNil(val2Type)) return ExprResult::Of(util::NewBinaryExpr(arena, val1, op, val2));
    // The zero stays on the left because op is not mirrored: NULL < q must give 0 < len(q), not
    // len(q) < 0.
    return ExprResult::Of(util::NewBinaryExpr(arena, util::NewIntLit(arena, 0), op, lenOf(arena, val2)));
  }

  p.AddImport("unsafe");
  ExprResult difference = SubTwoPnts(p, val1, val1Type, val2, val2Type, sizeOf);
  if (difference.err) return difference;
  // Comparing the difference with 0 keeps the operand order: p < q turns into (p - q) < 0, and p
  // == q into (p - q) == 0.
  return ExprResult::Of(util::NewBinaryExpr(arena, difference.expr, op, util::NewIntLit(arena, 0)))
      .WithStmts({}, std::move(difference.postStmts));
}

// Tries the cases that keep the Go value first and rebuilds a slice only when none fits. The order
// matters: a void * source must be handled before its address is taken as a slice's.
ExprResult bitCast(goast::Expr* expr, const std::string& from, const std::string& to, program::Program& p) {
  if (!types::IsPointer(from, &p) || !types::IsPointer(to, &p)) {
    return ExprResult::Failed(Errorf("some type is not pointer `%s` or `%s`", from, to), to);
  }
  if (from == to || util::IsFunction(from)) return ExprResult::Of(expr, to);
  // With ints a typedef of int *, a cast between the two changes only the C type.
  if (types::TypedefChainEnd(p, from) == types::TypedefChainEnd(p, to)) return ExprResult::Of(expr, to);

  auto [goFrom, fromErr] = types::ResolveType(p, from);
  auto [goTo, toErr] = types::ResolveType(p, to);
  // A resolve error does not stop a cast to void *; toErr is reported only further down, once the
  // target's Go type is needed.
  if ((!fromErr && !toErr && goFrom == goTo) || to == "void *") return ExprResult::Of(expr, to);

  if (from == "void *") {
    auto [converted, err] = types::CastExpr(p, expr, from, to);
    return ExprResult{.expr = converted, .exprType = to, .err = err};
  }

  // Reinterpret in place: a view of target elements from the source's
  // element 0, whose address is counted in bytes.
  ExprResult address = GetPointerAddress(p, expr, from, 1);
  if (address.err || toErr) {
    return ExprResult{.expr = address.expr, .exprType = to, .postStmts = std::move(address.postStmts),
                      .err = address.err ? address.err : toErr};
  }

  std::string arrayType = goTo;
  // Only the first brackets change, so with N for kSliceViewLength, []int32 gives [N]int32 and
  // [][]byte gives [N][]byte.
  if (size_t slice = arrayType.find("[]"); slice != std::string::npos) {
    arrayType.replace(slice, 2, Sprintf("[%d]", kSliceViewLength));
  }
  p.AddImport("unsafe");
  goast::Arena& arena = p.Arena();
  goast::Expr* pointer =
      util::NewCallExpr(arena, "unsafe.Pointer", {util::NewCallExpr(arena, "uintptr", {address.expr})});
  // The view's length comes from the array type, not from the source slice, so len of the result
  // does not tell how many elements are really there.
  goast::SliceExpr* view = util::NewSliceExpr(arena, util::NewCallExpr(arena, "(*" + arrayType + ")", {pointer}));
  return ExprResult::Of(view, to).WithStmts({}, std::move(address.postStmts));
}

}  // namespace

// Each address is divided by sizeOf before the subtraction: for ints of 4 bytes, addresses 1008
// and 1000 give 252 - 250 = 2 elements.
ExprResult SubTwoPnts(program::Program& p, goast::Expr* val1, std::string_view val1Type, goast::Expr* val2,
                      std::string_view val2Type, int64_t sizeOf) {
  ExprResult left = GetPointerAddress(p, val1, val1Type, sizeOf);
  if (left.err) return ExprResult::Failed(Errorf("SubTwoPnts:%v", left.err));
  ExprResult right = GetPointerAddress(p, val2, val2Type, sizeOf);
  if (right.err) return ExprResult::Failed(Errorf("SubTwoPnts:%v", right.err)).WithStmts({}, std::move(left.postStmts));

  goast::Arena& arena = p.Arena();
  // The parentheses keep the difference one operand when it is put into a larger expression, as in
  // a - (b - c).
  goast::ParenExpr* difference =
      util::NewParenExpr(arena, util::NewBinaryExpr(arena, left.expr, token::SUB, right.expr));
  Stmts post = std::move(left.postStmts);
  post.insert(post.end(), right.postStmts.begin(), right.postStmts.end());
  return ExprResult::Of(difference).WithStmts({}, std::move(post));
}

ExprResult PntCmpPnt(program::Program& p, goast::Expr* val1, std::string_view val1Type, goast::Expr* val2,
                     std::string_view val2Type, int64_t sizeOf, token::Token op) {
  ExprResult r = compare(p, val1, val1Type, val2, val2Type, sizeOf, op);
  if (r.err) r.err = Errorf("PntCmpPnt:%v", r.err);
  return r;
}

ExprResult PntBitCast(goast::Expr* expr, std::string_view cFrom, std::string_view cTo, program::Program& p) {
  // Both spellings are normalised first because bitCast compares types as text, for instance with
  // "void *".
  ExprResult r = bitCast(expr, util::GenerateCorrectType(cFrom), util::GenerateCorrectType(cTo), p);
  if (r.err) {
    r.err = Errorf("cannot PntBitCast : %v", r.err);
    // A failure is recorded as a warning and also returned, so a caller that reports r.err again
    // repeats it.
    p.AddWarning(r.err, nullptr);
  }
  return r;
}

}  // namespace zolv::transpiler
