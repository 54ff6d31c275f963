// Pointer arithmetic on slices: a pointer moved by an integer, and the
// dereference as an index into the pointer's slice.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "golang/fmt/fmt.h"
#include "golang/parser/parser.h"
#include "golang/printer/printer.h"
#include "zolv/ast/tree.h"
#include "zolv/transpiler/entry_points.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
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

// The element type of the Go slice type `goSliceType`: byte for a void
// pointer, which moves over bytes; else the type without its "[]".
std::string elementType(std::string_view goSliceType) {
  if (goSliceType == "interface{}") return "byte";
  return std::string(base::SliceFrom(goSliceType, 2));
}

// Whether the element type of T (a C pointer or array type) is one that
// the support function may be generated for: a Go base type, or a record
// declared at file level (a local record's Go type is not seen there).
base::Result<bool> hasSupportFunction(program::Program& p, std::string_view t) {
  auto [element, err] = types::ResolveType(p, types::GetBaseType(t));
  if (err) return {false, std::move(err)};
  if (types::IsGoBaseType(element)) return {true, {}};
  for (const program::StructRegistry* registry : {&p.Structs, &p.Unions}) {
    auto found = registry->find(element);
    if (found != registry->end() && found->second != nullptr && found->second->IsGlobal) return {true, {}};
  }
  return {false, {}};
}

// The expression as gofmt-style source (tab width 8).
base::Result<std::string> printed(const goast::Expr* expr) {
  return golang::printer::Print(golang::printer::Config::Fprint(), nullptr, expr);
}

// The inline form: a function literal called in place that moves `name`
// (Go source of a slice) by `offset` (Go source of an integer) elements of
// `element`.
ExprResult inlineMove(program::Program& p, const std::string& name, const std::string& offset,
                      const std::string& element) {
  const std::string source =
      "package main\n"
      "\n"
      "func main() {\n"
      "\ta := func() []" + element + " {\n"
      "\t\tslice, position := " + name + ", int32(" + offset + ")\n"
      "\t\tif position < 0 {\n"
      "\t\t\t// invert sign\n"
      "\t\t\tposition = -position\n"
      "\t\t\tstart := unsafe.Add(unsafe.Pointer(&slice[0]), -int(position)*int(unsafe.Sizeof(slice[0])))\n"
      "\t\t\treturn unsafe.Slice((*" + element + ")(start), len(slice)+int(position))\n"
      "\t\t}\n"
      "\t\t// position >= 0:\n"
      "\t\treturn slice[position:]\n"
      "\t}()\n"
      "}\n";
  golang::token::FileSet fset;
  golang::parser::ParseResult parsed = golang::parser::ParseFile(fset, p.Arena(), "", source, 0);
  if (parsed.err) {
    std::string body = source;
    std::erase(body, '\n');
    return ExprResult::Failed(Errorf("cannot parse file. err = %v. body = `%s`", parsed.err, body));
  }
  auto* main = goast::Cast<goast::FuncDecl>(base::At(parsed.file->Decls, 0));
  auto* assign = goast::Cast<goast::AssignStmt>(base::At(base::Deref(main->Body).List, 0));
  goast::Expr* literal = base::At(assign->Rhs, 0);
  goast::ZeroPositions(literal);
  return ExprResult::Of(literal);
}

// A low-index-only slice X[I:] is X moved by I (a missing I counts as 0):
// the pair X, I; for anything else the operand and no index.
std::pair<goast::Expr*, goast::Expr*> movedSlice(goast::Arena& arena, goast::Expr* pointer) {
  auto* slice = goast::As<goast::SliceExpr>(pointer);
  if (slice == nullptr || slice->X == nullptr || slice->High != nullptr || slice->Max != nullptr) {
    return {pointer, nullptr};
  }
  return {slice->X, slice->Low != nullptr ? slice->Low : util::NewIntLit(arena, 0)};
}

ExprResult moved(program::Program& p, goast::Expr* left, std::string_view leftType, goast::Expr* right,
                 std::string_view rightType, token::Token op) {
  goast::Arena& arena = p.Arena();
  if (op == token::SUB) {
    return pointerArithmetic(p, left, leftType, util::NewUnaryExpr(arena, right, token::SUB), rightType, token::ADD);
  }
  const bool rightIsPointer = types::IsPointer(rightType, &p);
  const bool leftIsInteger = types::IsCInteger(p, leftType) || leftType == "bool";
  if (op == token::ADD && rightIsPointer && leftIsInteger) {
    return pointerArithmetic(p, right, rightType, left, leftType, op);
  }
  if (!types::IsCInteger(p, rightType) && rightType != "bool") {
    return ExprResult::Failed(Errorf("right type is not C integer type : '%s'", rightType));
  }
  if (!types::IsPointer(leftType, &p)) return ExprResult::Failed(Errorf("left type is not a pointer : '%s'", leftType));

  auto [count, castErr] = types::CastExpr(p, right, rightType, "int");
  if (castErr) return ExprResult::Failed(std::move(castErr));

  const std::string t = types::TypedefChainEnd(p, leftType);
  auto [sliceType, resolveErr] = types::ResolveType(p, t);
  if (resolveErr) return ExprResult::Failed(std::move(resolveErr));
  p.AddImport("unsafe");

  // Both steps at once: an end pointer s + n has lost its address in Go
  // (an empty slice keeps its old start), so s + n - 1 is s moved n - 1.
  auto [pointer, index] = movedSlice(arena, left);
  goast::Expr* offset = util::NewCallExpr(arena, "int", {count});
  if (index != nullptr) {
    offset = util::NewBinaryExpr(arena, util::NewCallExpr(arena, "int", {index}), token::ADD, offset);
  }

  if (sliceType.find('[') != std::string::npos) {
    auto [support, supportErr] = hasSupportFunction(p, t);
    if (supportErr) return ExprResult::Failed(std::move(supportErr));
    if (support) {
      p.UnsafeConvertPointerArith.insert(sliceType);
      return ExprResult::Of(util::NewCallExpr(arena, getFunctionPointerArith(sliceType), {pointer, offset}), t);
    }
  }

  const std::string element = elementType(sliceType);
  auto [name, nameErr] = printed(pointer);
  auto [condition, conditionErr] = printed(index != nullptr ? offset : count);
  if (nameErr || conditionErr) {
    return ExprResult::Failed(nameErr ? std::move(nameErr) : std::move(conditionErr));
  }
  // A void pointer holds its bytes in an interface{}.
  if (sliceType == "interface{}") name = "(" + name + ").([]byte)";
  ExprResult r = inlineMove(p, name, condition, element);
  r.exprType = t;
  return r;
}

}  // namespace

std::string getFunctionPointerArith(std::string_view goSliceType) {
  return "zolvPointerArith" + util::GetExportedName(goSliceType);
}

std::string pointerArithFunction(std::string_view goSliceType) {
  const std::string name = getFunctionPointerArith(goSliceType);
  const std::string element = elementType(goSliceType);
  const std::string slice(goSliceType);
  return "\n\n"
         "// " + name + " - function of pointer arithmetic. generated by zolv \n"
         "func " + name + "(slice " + slice + ", position int)" + slice + " {\n"
         "\tif position < 0 {\n"
         "\t\t// invert sign\n"
         "\t\tposition = -position\n"
         "\t\t// the slice is rebuilt from the address of its element 0\n"
         "\t\tstart := unsafe.Add(unsafe.Pointer(&slice[0]), -position*int(unsafe.Sizeof(slice[0])))\n"
         "\t\t// repair size of slice\n"
         "\t\treturn unsafe.Slice((*" + element + ")(start), len(slice)+position)\n"
         "\t}\n"
         "\t// position >= 0:\n"
         "\treturn slice[position:]\n"
         "}\n"
         "\n";
}

ExprResult pointerArithmetic(program::Program& p, goast::Expr* left, std::string_view leftType, goast::Expr* right,
                             std::string_view rightType, token::Token op) {
  Frame frame("pointerArithmetic", nullptr);
  ExprResult r = moved(p, left, leftType, right, rightType, op);
  if (r.err) r.err = Errorf("cannot transpile pointerArithmetic. err = %v", r.err);
  return r;
}

// --- The dereference ---------------------------------------------------------------

namespace {

// The split of a dereference's operand into its one pointer part and the
// integer index beside it. The operand's tree is changed while the split
// lives: the pointer part's slot holds the literal 0 and the pointer-like
// operators above it have the type "int", so that the operand translates
// as the index. The tree gets its nodes and texts back when Undo runs or
// the split ends, on every way out; the type texts it visited stay in
// their cleaned form.
class PointerParts {
 public:
  PointerParts(ast::Node*& operand, program::Program& p) : p_(p) { err_ = split(operand); }
  ~PointerParts() { Undo(); }
  PointerParts(const PointerParts&) = delete;
  PointerParts& operator=(const PointerParts&) = delete;

  // "counter is not 1: N" and "pointer is nil", wrapped; empty on success.
  const base::Error& err() const { return err_; }
  // The pointer part, while the split lives.
  ast::Node* pointer() const { return pointer_; }

  void Undo() {
    for (auto& [field, text] : retyped_) *field = std::move(text);
    retyped_.clear();
    for (auto& [slot, part] : taken_) *slot = part;
    taken_.clear();
  }

 private:
  base::Error split(ast::Node*& operand) {
    std::vector<ast::Node**> pending{&operand};
    std::vector<std::string*> descended;
    while (!pending.empty()) {
      ast::Node** slot = pending.back();
      pending.pop_back();
      ast::Node* node = *slot;
      if (node == nullptr) continue;
      std::string* type = ast::GetTypeIfExist(node);
      if (type == nullptr) throw base::Panic(Sprintf("not support parent type %T in pointer seaching", node));
      *type = util::CleanCType(*type);
      // An integer part keeps its type and C's conversions in it.
      if (!types::IsPointer(*type, &p_)) continue;
      const ast::Kind kind = node->kind();
      if (kind == ast::Kind::BinaryOperator || kind == ast::Kind::ParenExpr || kind == ast::Kind::ImplicitCastExpr) {
        descended.push_back(type);
        std::vector<ast::Node*>& children = node->Children();
        for (size_t i = children.size(); i-- > 0;) pending.push_back(&children[i]);
        continue;
      }
      taken_.emplace_back(slot, node);
      *slot = zero();
    }
    if (taken_.size() != 1)
      return Errorf("cannot pointerParts: err = %v", Errorf("counter is not 1: %d", taken_.size()));
    pointer_ = taken_.front().second;
    if (pointer_ == nullptr) return Errorf("cannot pointerParts: err = %v", "pointer is nil");
    // All saved before any is changed: a node met twice keeps its text.
    for (std::string* type : descended) retyped_.emplace_back(type, *type);
    for (std::string* type : descended) *type = "int";
    return {};
  }

  ast::IntegerLiteral* zero() {
    if (zero_ == nullptr) {
      zero_ = p_.BuiltNodes().New<ast::IntegerLiteral>();
      zero_->Type = "int";
      zero_->Value = "0";
    }
    return zero_;
  }

  program::Program& p_;
  base::Error err_;
  ast::Node* pointer_ = nullptr;
  ast::IntegerLiteral* zero_ = nullptr;
  std::vector<std::pair<ast::Node**, ast::Node*>> taken_;
  std::vector<std::pair<std::string*, std::string>> retyped_;
};

// X[I] for the translated pointer part X of `part`, by its kind.
[[gnu::noinline]] base::Result<goast::Expr*> indexed(ast::Node& part, goast::Expr* x, goast::Expr* index,
                                                     program::Program& p) {
  goast::Arena& arena = p.Arena();
  goast::Expr* base = nullptr;
  switch (part.kind()) {
    case ast::Kind::DeclRefExpr:
      base = util::NewIdent(arena, ast::Cast<ast::DeclRefExpr>(part).Name);
      break;
    case ast::Kind::CallExpr:
    case ast::Kind::VAArgExpr:
    case ast::Kind::CStyleCastExpr:
    case ast::Kind::ArraySubscriptExpr:
    case ast::Kind::UnaryOperator:
      base = util::NewParenExpr(arena, x);
      break;
    case ast::Kind::MemberExpr:
      base = x;
      break;
    default:
      return {nullptr, Errorf("cannot found : %#v", &part)};
  }
  // A void pointer holds its bytes in an interface{}.
  if (const std::string* type = ast::GetTypeIfExist(&part); type != nullptr && *type == "void *") {
    base = util::NewTypeAssertExpr(arena, base, util::typeToExpr(arena, "[]byte"));
  }
  return {util::NewIndexExpr(arena, base, index), {}};
}

// Whether the pointer in the operand of a dereference is moved backwards:
// a pointer-typed "-" among the operators above it, *(q - 1).
bool movedBackwards(ast::Node* operand, program::Program& p) {
  std::vector<ast::Node*> pending{operand};
  while (!pending.empty()) {
    ast::Node* node = pending.back();
    pending.pop_back();
    const std::string* type = ast::GetTypeIfExist(node);
    if (type == nullptr || !types::IsPointer(util::CleanCType(*type), &p)) continue;
    if (auto* binary = ast::As<ast::BinaryOperator>(node)) {
      if (binary->Operator == "-") return true;
    } else if (ast::As<ast::ParenExpr>(node) == nullptr && ast::As<ast::ImplicitCastExpr>(node) == nullptr) {
      continue;
    }
    pending.insert(pending.end(), node->Children().begin(), node->Children().end());
  }
  return false;
}

[[gnu::noinline]] ExprResult dereference(ast::UnaryOperator& n, program::Program& p) {
  if (n.Operator != "*") return ExprResult::Failed(Errorf("not valid operator : %s", n.Operator));
  ast::Node*& operand = base::At(n.ChildNodes, 0);
  // An index below 0 is no Go index: the moved pointer's element 0.
  if (movedBackwards(operand, p)) {
    ExprResult x = atomicOperation(operand, p);
    if (x.err) return ExprResult::Failed(std::move(x.err));
    return ExprResult::Of(util::NewIndexZero(p.Arena(), x.expr), n.Type).WithStmts(std::move(x.preStmts),
                                                                                  std::move(x.postStmts));
  }
  PointerParts parts(operand, p);
  if (parts.err()) return ExprResult::Failed(parts.err());
  ast::Node* part = parts.pointer();
  ExprResult index = atomicOperation(operand, p);
  parts.Undo();
  if (index.err) return ExprResult::Failed(std::move(index.err));

  ExprResult x = atomicOperation(part, p);
  if (x.err) return ExprResult::Failed(std::move(x.err));
  auto [expr, err] = indexed(*part, x.expr, index.expr, p);
  if (err) return ExprResult::Failed(std::move(err));
  auto [pre, post] = combinePreAndPostStmts(index.preStmts, index.postStmts, x.preStmts, x.postStmts);
  return ExprResult::Of(expr, n.Type).WithStmts(std::move(pre), std::move(post));
}

}  // namespace

ExprResult transpilePointerArith(ast::UnaryOperator& n, program::Program& p) {
  Frame frame("transpilePointerArith", &n);
  ExprResult r = dereference(n, p);
  if (r.err) r.err = Errorf("cannot transpilePointerArith: err = %v", r.err);
  return r;
}

}  // namespace zolv::transpiler
