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

bool isNilIdent(const goast::Expr* expr) {
  auto* ident = goast::As<goast::Ident>(expr);
  return ident != nullptr && ident->Name == "nil";
}

// Pointer types whose Go value compares with nil itself: they are no slices.
bool comparesWithNil(std::string_view cType) {
  return util::IsFunction(cType) || cType == types::NullPointer || cType == "void *" || types::IsFilePointer(cType);
}

goast::Expr* lenOf(goast::Arena& arena, goast::Expr* x) { return util::NewCallExpr(arena, "len", {x}); }

PointerExpr compare(program::Program& p, goast::Expr* val1, std::string_view val1Type, goast::Expr* val2,
                    std::string_view val2Type, int64_t sizeOf, token::Token op) {
  goast::Arena& arena = p.Arena();
  if (op == token::SUB) {
    p.AddImport("unsafe");
    return SubTwoPnts(p, val1, val1Type, val2, val2Type, sizeOf);
  }

  if (op == token::LAND || op == token::LOR) {
    // C counts a pointer as true when it is not null.
    p.AddImport("unsafe");
    PointerExpr left = PntCmpPnt(p, val1, val1Type, util::NewNil(arena), types::NullPointer, sizeOf, token::NEQ);
    if (left.err) return left;
    PointerExpr right = PntCmpPnt(p, val2, val2Type, util::NewNil(arena), types::NullPointer, sizeOf, token::NEQ);
    if (right.err) return {right.expr, std::move(left.postStmts), right.err};
    Stmts post = std::move(left.postStmts);
    post.insert(post.end(), right.postStmts.begin(), right.postStmts.end());
    return {util::NewBinaryExpr(arena, left.expr, op, right.expr), std::move(post), base::Error()};
  }

  const bool leftNil = isNilIdent(val1);
  const bool rightNil = isNilIdent(val2);
  if (rightNil && !leftNil) {
    // An empty or nil slice is the null pointer.
    if (comparesWithNil(val1Type)) return {util::NewBinaryExpr(arena, val1, op, val2), {}, base::Error()};
    return {util::NewBinaryExpr(arena, lenOf(arena, val1), op, util::NewIntLit(arena, 0)), {}, base::Error()};
  }
  if (leftNil && !rightNil) {
    if (comparesWithNil(val2Type)) return {util::NewBinaryExpr(arena, val1, op, val2), {}, base::Error()};
    return {util::NewBinaryExpr(arena, util::NewIntLit(arena, 0), op, lenOf(arena, val2)), {}, base::Error()};
  }

  p.AddImport("unsafe");
  PointerExpr difference = SubTwoPnts(p, val1, val1Type, val2, val2Type, sizeOf);
  if (difference.err) return difference;
  return {util::NewBinaryExpr(arena, difference.expr, op, util::NewIntLit(arena, 0)), std::move(difference.postStmts),
          base::Error()};
}

BitCastResult bitCast(goast::Expr* expr, const std::string& from, const std::string& to, program::Program& p) {
  if (!types::IsPointer(from, &p) || !types::IsPointer(to, &p)) {
    return {nullptr, to, {}, Errorf("some type is not pointer `%s` or `%s`", from, to)};
  }
  if (from == to || util::IsFunction(from)) return {expr, to, {}, base::Error()};
  if (types::TypedefChainEnd(p, from) == types::TypedefChainEnd(p, to)) return {expr, to, {}, base::Error()};

  auto [goFrom, fromErr] = types::ResolveType(p, from);
  auto [goTo, toErr] = types::ResolveType(p, to);
  if ((!fromErr && !toErr && goFrom == goTo) || to == "void *") return {expr, to, {}, base::Error()};

  if (from == "void *") {
    auto [converted, err] = types::CastExpr(p, expr, from, to);
    return {converted, to, {}, err};
  }

  // Reinterpret in place: a view of target elements from the source's
  // element 0, whose address is counted in bytes.
  PointerExpr address = GetPointerAddress(p, expr, from, 1);
  if (address.err) return {address.expr, to, std::move(address.postStmts), address.err};
  if (toErr) return {address.expr, to, std::move(address.postStmts), toErr};

  std::string arrayType = goTo;
  if (size_t slice = arrayType.find("[]"); slice != std::string::npos) {
    arrayType.replace(slice, 2, Sprintf("[%d]", kSliceViewLength));
  }
  p.AddImport("unsafe");
  goast::Arena& arena = p.Arena();
  goast::Expr* pointer =
      util::NewCallExpr(arena, "unsafe.Pointer", {util::NewCallExpr(arena, "uintptr", {address.expr})});
  goast::SliceExpr* view = util::NewSliceExpr(arena, util::NewCallExpr(arena, "(*" + arrayType + ")", {pointer}));
  return {view, to, std::move(address.postStmts), base::Error()};
}

}  // namespace

PointerExpr SubTwoPnts(program::Program& p, goast::Expr* val1, std::string_view val1Type, goast::Expr* val2,
                       std::string_view val2Type, int64_t sizeOf) {
  PointerExpr left = GetPointerAddress(p, val1, val1Type, sizeOf);
  if (left.err) return {nullptr, {}, Errorf("SubTwoPnts:%v", left.err)};
  PointerExpr right = GetPointerAddress(p, val2, val2Type, sizeOf);
  if (right.err) return {nullptr, std::move(left.postStmts), Errorf("SubTwoPnts:%v", right.err)};

  goast::Arena& arena = p.Arena();
  goast::ParenExpr* difference =
      util::NewParenExpr(arena, util::NewBinaryExpr(arena, left.expr, token::SUB, right.expr));
  Stmts post = std::move(left.postStmts);
  post.insert(post.end(), right.postStmts.begin(), right.postStmts.end());
  return {difference, std::move(post), base::Error()};
}

PointerExpr PntCmpPnt(program::Program& p, goast::Expr* val1, std::string_view val1Type, goast::Expr* val2,
                      std::string_view val2Type, int64_t sizeOf, token::Token op) {
  PointerExpr r = compare(p, val1, val1Type, val2, val2Type, sizeOf, op);
  if (r.err) r.err = Errorf("PntCmpPnt:%v", r.err);
  return r;
}

BitCastResult PntBitCast(goast::Expr* expr, std::string_view cFrom, std::string_view cTo, program::Program& p) {
  BitCastResult r = bitCast(expr, util::GenerateCorrectType(cFrom), util::GenerateCorrectType(cTo), p);
  if (r.err) {
    r.err = Errorf("cannot PntBitCast : %v", r.err);
    p.AddWarning(r.err, nullptr);
  }
  return r;
}

}  // namespace zolv::transpiler
