// C pointers as Go slices: slice views of values, the generated
// value-to-slice functions, and the integer address of a pointer.
#include "zolv/transpiler/pointers.h"

#include <string>
#include <utility>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "zolv/transpiler/entry_points.h"
#include "zolv/transpiler/frame.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

// The conversion to an array pointer of the view: "(*[1000000]T)".
std::string viewArrayPointer(std::string_view goType) {
  return Sprintf("(*[%d]%s)", kSliceViewLength, goType);
}

// int64(uintptr(unsafe.Pointer(X))) / int64(S); without `convert`, X is
// an unsafe.Pointer already: int64(uintptr(X)) / int64(S).
goast::Expr* addressDividedBy(goast::Arena& arena, goast::Expr* pointer, int64_t sizeOf, bool convert = true) {
  if (convert) pointer = util::NewCallExpr(arena, "unsafe.Pointer", {pointer});
  goast::Expr* address = util::NewCallExpr(arena, "int64", {util::NewCallExpr(arena, "uintptr", {pointer})});
  return util::NewBinaryExpr(arena, address, token::QUO,
                             util::NewCallExpr(arena, "int64", {util::NewIntLit(arena, sizeOf)}), "", false);
}

ExprResult pointerAddress(program::Program& p, goast::Expr* expr, std::string_view cType, int64_t sizeOf) {
  goast::Arena& arena = p.Arena();
  if (goast::IsNil(expr)) return ExprResult::Failed(base::Error("cannot get pointer address for nil expr"));

  if (auto* paren = goast::As<goast::ParenExpr>(expr)) {
    ExprResult inner = pointerAddress(p, paren->X, cType, sizeOf);
    if (inner.err) inner.err = Errorf("GetPointerAddress:sizeof:%d. %v", sizeOf, inner.err);
    return inner;
  }

  // The element whose address is the pointer's value. A variable or member
  // that holds a slice, and an element of an array of pointers, are indexed
  // at 0: the address of the slice value itself would be that of its header.
  goast::Expr* element = expr;
  goast::SliceExpr* moved = nullptr;
  if (auto* ident = goast::As<goast::Ident>(expr)) {
    if (ident->Name == "nil") return ExprResult::Of(util::NewIntLit(arena, 0));
    if (!types::IsFilePointer(cType)) element = util::NewIndexZero(arena, expr);
  } else if (goast::Is<goast::SelectorExpr>(expr) || goast::Is<goast::IndexExpr>(expr)) {
    // A FILE pointer member is a Go pointer and cannot be indexed.
    if (!types::IsFilePointer(cType)) element = util::NewIndexZero(arena, expr);
  } else if (auto* star = goast::As<goast::StarExpr>(expr)) {
    goast::ParenExpr* paren = util::NewParenExpr(arena, star);
    if (!types::IsFilePointer(cType)) element = util::NewIndexZero(arena, paren);
  } else if (auto* slice = goast::As<goast::SliceExpr>(expr)) {
    if (slice->X == nullptr) throw base::Panic(std::string("slice is nil"));
    // The low bound goes into the slice expression itself, for its other
    // users too.
    if (slice->Low == nullptr) slice->Low = util::NewIntLit(arena, 0);
    element = util::NewIndexExpr(arena, slice->X, slice->Low);
    // X[I:] is X moved by I, an end pointer too: Go keeps an empty slice's
    // start where it was, and &X[I] would be out of range there.
    if (slice->High == nullptr && slice->Max == nullptr) moved = slice;
  }

  if (sizeOf < 1) {
    base::Error err = Errorf("not valid sizeof `%s`: %d", cType, sizeOf);
    p.AddWarning(err, nullptr);
    return ExprResult::Failed(err);
  }

  if (goast::Is<goast::CallExpr>(expr)) {
    // A call result has no address: hold it in a variable and read the
    // first word of the value, the data pointer of a slice.
    goast::AssignStmt* define = util::NewAssignStmt(arena, util::RawIdent(arena, kTempName), token::DEFINE, expr);
    goast::Expr* held = util::NewUnaryExpr(arena, util::RawIdent(arena, kTempName), token::AND);
    goast::StarExpr* firstWord = util::NewStarExpr(
        arena, util::NewCallExpr(arena, "(**byte)", {util::NewCallExpr(arena, "unsafe.Pointer", {held})}));
    goast::ReturnStmt* ret = util::NewReturnStmt(arena, addressDividedBy(arena, firstWord, sizeOf));
    return ExprResult::Of(util::NewFuncClosure(arena, "int64", {define, ret}));
  }

  if (types::IsFilePointer(cType)) return ExprResult::Of(addressDividedBy(arena, element, sizeOf));
  if (moved != nullptr) {
    // unsafe.Add(unsafe.Pointer(&X[0]), int(I)*int(unsafe.Sizeof(X[0])))
    goast::Expr* start = util::NewCallExpr(
        arena, "unsafe.Pointer", {util::NewUnaryExpr(arena, util::NewIndexZero(arena, moved->X), token::AND)});
    goast::Expr* step = util::NewBinaryExpr(
        arena, util::NewCallExpr(arena, "int", {moved->Low}), token::MUL,
        util::NewCallExpr(arena, "int",
                          {util::NewCallExpr(arena, "unsafe.Sizeof", {util::NewIndexZero(arena, moved->X)})}));
    return ExprResult::Of(
        addressDividedBy(arena, util::NewCallExpr(arena, "unsafe.Add", {start, step}), sizeOf, false));
  }
  return ExprResult::Of(addressDividedBy(arena, util::NewUnaryExpr(arena, element, token::AND), sizeOf));
}

}  // namespace

goast::Expr* CreateSliceFromReference(goast::Arena& arena, std::string_view goType, goast::Expr* expr) {
  const std::string type = goType.empty() ? std::string("interface{}") : std::string(goType);
  goast::Expr* pointer = util::NewCallExpr(arena, "unsafe.Pointer", {util::NewUnaryExpr(arena, expr, token::AND)});
  return util::NewSliceExpr(arena, util::NewCallExpr(arena, viewArrayPointer(type), {pointer}));
}

std::string UnsafeConvertFunctionName(std::string_view goType) {
  const size_t dot = goType.find('.');
  return std::string(kUnsafeConvertPrefix) + std::string(dot == std::string_view::npos ? goType : goType.substr(dot + 1));
}

ConvertedPointer ConvertValueToPointer(const std::vector<ast::Node*>& nodes, program::Program& p) {
  if (nodes.size() != 1) return {};
  auto* var = ast::As<ast::DeclRefExpr>(nodes.front());
  if (var == nullptr) return {};
  Frame frame("ConvertValueToPointer", var);
  if (types::IsPointer(var->Type, &p)) return {};

  auto [goType, err] = types::ResolveType(p, types::TypedefChainEnd(p, var->Type));
  if (err) {
    p.AddWarning(err, var);
    return {};
  }

  auto isFileLevelRecord = [&](const program::StructRegistry& registry) {
    auto found = registry.find(var->Type);
    return found != registry.end() && found->second != nullptr && found->second->IsGlobal;
  };
  if (!types::IsGoBaseType(goType) && !isFileLevelRecord(p.Structs) && !isFileLevelRecord(p.Unions)) return {};

  p.UnsafeConvertValueToPointer.insert(goType);
  goast::Arena& arena = p.Arena();
  goast::Expr* address = util::NewUnaryExpr(arena, util::NewIdent(arena, var->Name), token::AND);
  return {util::NewCallExpr(arena, UnsafeConvertFunctionName(goType), {address}), true};
}

void GetUnsafeConvertDecls(program::Program& p) {
  if (p.UnsafeConvertValueToPointer.empty()) return;
  p.AddImport("unsafe");
  goast::Arena& arena = p.Arena();
  // A sorted set: the functions come in byte order of their types.
  for (const std::string& goType : p.UnsafeConvertValueToPointer) {
    const std::string name = UnsafeConvertFunctionName(goType);

    auto* doc = arena.New<goast::CommentGroup>();
    auto* line = arena.New<goast::Comment>();
    line->Text = Sprintf("// %s : created by zolv\n", name);
    doc->List = {line};

    auto* param = arena.New<goast::Field>();
    param->Names = {util::RawIdent(arena, kUnsafeConvertParameter)};
    param->Type = util::NewTypeIdent(arena, "*" + goType);
    auto* params = arena.New<goast::FieldList>();
    params->List = {param};

    goast::Expr* pointer = util::NewCallExpr(arena, "unsafe.Pointer", {util::RawIdent(arena, kUnsafeConvertParameter)});
    goast::Expr* view = util::NewSliceExpr(arena, util::NewCallExpr(arena, viewArrayPointer(goType), {pointer}));
    goast::BlockStmt* body = util::NewBlockStmt(arena, {util::NewReturnStmt(arena, view)});

    auto* decl = arena.New<goast::FuncDecl>();
    decl->Doc = doc;
    decl->Name = util::RawIdent(arena, name);
    decl->Type = util::NewFuncType(arena, params, "[]" + goType, false);
    decl->Body = body;
    p.File->Decls.push_back(decl);
  }
}

ExprResult GetPointerAddress(program::Program& p, goast::Expr* expr, std::string_view cType, int64_t sizeOf) {
  ExprResult r = pointerAddress(p, expr, cType, sizeOf);
  if (r.err) return ExprResult::Failed(Errorf("GetPointerAddress:sizeof:%d. %v", sizeOf, r.err));
  return r;
}

}  // namespace zolv::transpiler
