/*
 * Builds Go syntax tree nodes in the caller's arena and answers questions about trees built that
 * way. Names and type texts are settled as plain text first, then stored in identifier nodes;
 * larger shapes, such as called function literals, are put together from the small builders. The
 * questions (is this a constant, which type does it take, does control go past this statement) are
 * answered by walking the nodes and leave them unchanged. No state is kept between calls: the
 * arena and the nodes passed in are all that is shared, so a node placed in two trees shows a
 * later change in both.
 */
#include "zolv/util/builders.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/panic.h"
#include "golang/strconv/strconv.h"
#include "zolv/util/util.h"

namespace zolv::util {
namespace ast = golang::ast;
namespace token = golang::token;

namespace {

// Each of these bytes becomes a token of its own, because MarkTypeTokens cuts on both sides of it.
bool IsTypeSeparator(char c) {
  switch (c) {
    case ' ':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

// The type text with "_" after each token that would clash with a keyword
// or a package name.
std::string MarkTypeTokens(std::string_view text) {
  // cut[i]: a token boundary lies before byte i.
  std::vector<bool> cut(text.size() + 1, false);
  // Both ends count as boundaries, so the loop below also writes out the last token. The extra
  // element keeps cut[i + 1] in range when the last byte is a separator.
  cut[0] = cut[text.size()] = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsTypeSeparator(text[i])) cut[i] = cut[i + 1] = true;
  }
  // This has to follow the separator pass, since it takes back cuts made there. In "func(int)" the
  // "(" at byte 4 has set cut[4] and cut[5]; clearing 1 to 4 leaves the token "func(", which is no
  // keyword. Otherwise "func" would stand alone and come out as "func_(".
  for (std::string_view whole : {std::string_view("func("), std::string_view("interface{}")}) {
    for (size_t at = text.find(whole); at != std::string_view::npos; at = text.find(whole, at + whole.size())) {
      for (size_t i = at + 1; i < at + whole.size(); ++i) cut[i] = false;
    }
  }
  std::string out;
  out.reserve(text.size() + 4);
  size_t start = 0;
  // For "map[string]int" the cuts are 0, 3, 4, 10, 11 and 14, which gives the tokens map, [,
  // string, ] and int. Only the first is a keyword, so the result is "map_[string]int". An empty
  // text does not enter the loop and stays empty.
  for (size_t i = 1; i <= text.size(); ++i) {
    if (!cut[i]) continue;
    const std::string_view token = text.substr(start, i - start);
    out += token;
    if (IsGoKeyword(token) || IsGoPackage(token)) out += '_';
    start = i;
  }
  return out;
}

// A list that is present but has no fields, as distinct from a null list.
ast::FieldList* EmptyFieldList(ast::Arena& arena) { return arena.New<ast::FieldList>(); }

// A results list of one unnamed field whose type is an identifier holding
// `type` raw.
ast::FieldList* RawResult(ast::Arena& arena, std::string_view type) {
  auto* field = arena.New<ast::Field>();
  field->Type = RawIdent(arena, type);
  auto* results = arena.New<ast::FieldList>();
  results->List.push_back(field);
  return results;
}

// A call without arguments of func <type> { body }.
ast::CallExpr* CallOfLiteral(ast::Arena& arena, ast::FuncType* type, ast::BlockStmt* body) {
  auto* literal = arena.New<ast::FuncLit>();
  literal->Type = type;
  literal->Body = body;
  auto* call = arena.New<ast::CallExpr>();
  call->Fun = literal;
  return call;
}

// A func type without parameters whose single result is `returnType` raw.
ast::FuncType* RawResultFuncType(ast::Arena& arena, std::string_view returnType) {
  auto* type = arena.New<ast::FuncType>();
  type->Params = EmptyFieldList(arena);
  type->Results = RawResult(arena, returnType);
  return type;
}

// Unlike NewCallExpr, this neither marks the tokens of the name nor replaces a null argument. It
// serves the conversions below, whose type text must come out as given.
ast::CallExpr* RawCall(ast::Arena& arena, std::string_view function, ast::Expr* arg) {
  auto* call = arena.New<ast::CallExpr>();
  call->Fun = RawIdent(arena, function);
  call->Args.push_back(arg);
  return call;
}

}  // namespace

ast::Ident* RawIdent(ast::Arena& arena, std::string_view name) {
  auto* ident = arena.New<ast::Ident>();
  ident->Name = std::string(name);
  return ident;
}

ast::Ident* NewIdent(ast::Arena& arena, std::string_view name) {
  std::string text(name);
  // The test looks at the whole text, before "const " is removed: "type" becomes
  // "type_zolv_postfix", while "const type" is no keyword here and ends as "type". Swapping the
  // two steps would change such names.
  if (IsGoKeyword(text) || IsGoPackage(text)) text += "_zolv_postfix";
  if (text.starts_with("const ")) text.erase(0, 6);
  // The check comes last so that it sees the final text. "const " with nothing after it has become
  // empty by now and panics too.
  if (!IsAValidFunctionName(text)) throw base::Panic("invalid identity: '" + text + "'");
  return RawIdent(arena, text);
}

ast::Expr* typeToExpr(ast::Arena& arena, std::string_view t) {
  if (t.empty()) return nullptr;
  ast::Expr* out = nullptr;
  // Any panic raised while marking is replaced by one that quotes the complete type text, so the
  // message shows what the caller passed rather than an inner detail.
  if (base::Recover([&] { out = RawIdent(arena, MarkTypeTokens(t)); })) {
    throw base::Panic("bad type: '" + std::string(t) + "'");
  }
  return out;
}

ast::Expr* NewTypeIdent(ast::Arena& arena, std::string_view t) { return typeToExpr(arena, t); }

ast::CallExpr* NewCallExpr(ast::Arena& arena, std::string_view functionName, std::vector<ast::Expr*>& args) {
  // The loop variable is a reference to the pointer, so the placeholder lands in the caller's
  // vector. The call node later gets a copy of that vector, but both hold the same argument nodes.
  for (ast::Expr*& arg : args) {
    if (arg == nullptr) arg = RawIdent(arena, "ZOLV_NOT_TRANSPILED_EXPRESSION");
  }
  auto* call = arena.New<ast::CallExpr>();
  // The package case must skip typeToExpr, which would turn "os.Exit" into "os_.Exit". A name
  // without a dot, or with a dot as its first byte, has no package part and takes the other
  // branch.
  const size_t dot = functionName.find('.');
  if (dot != std::string_view::npos && dot != 0 && IsGoPackage(functionName.substr(0, dot))) {
    call->Fun = RawIdent(arena, functionName);
  } else {
    call->Fun = typeToExpr(arena, functionName);
  }
  call->Args = args;
  return call;
}

// Inside the body `args` is a named variable and therefore an lvalue, so the call picks the
// overload above and does not recurse. Placeholders written there are lost with the temporary.
ast::CallExpr* NewCallExpr(ast::Arena& arena, std::string_view functionName, std::vector<ast::Expr*>&& args) {
  return NewCallExpr(arena, functionName, args);
}

ast::FuncType* NewFuncType(ast::Arena& arena, ast::FieldList* params, std::string_view returnType,
                           bool addDefaultReturn) {
  auto* type = arena.New<ast::FuncType>();
  type->Params = params;
  type->Results = EmptyFieldList(arena);
  // An empty text would give a null type from NewTypeIdent, so no field is made for it;
  // addDefaultReturn then has no effect. With a named result, Go accepts a bare return in the
  // function body.
  if (!returnType.empty()) {
    auto* field = arena.New<ast::Field>();
    if (addDefaultReturn) field->Names.push_back(NewIdent(arena, "zolvDefaultReturn"));
    field->Type = NewTypeIdent(arena, returnType);
    type->Results->List.push_back(field);
  }
  return type;
}

// The return type goes through typeToExpr by way of NewFuncType, so keywords in it are marked:
// "struct{}" is held as "struct_{}". NewAnonymousFunction differs here and keeps its type text
// raw.
ast::CallExpr* NewFuncClosure(ast::Arena& arena, std::string_view returnType, std::vector<ast::Stmt*> stmts) {
  return CallOfLiteral(arena, NewFuncType(arena, EmptyFieldList(arena), returnType, false),
                       NewBlockStmt(arena, std::move(stmts)));
}

ast::CallExpr* NewAnonymousFunction(ast::Arena& arena, const std::vector<ast::Stmt*>& body,
                                    std::optional<std::vector<ast::Stmt*>> deferBody, ast::Expr* returnValue,
                                    std::string_view returnType) {
  std::vector<ast::Stmt*> list = body;
  if (deferBody) {
    // Results stays null on this type, since the deferred function returns nothing.
    auto* deferred_type = arena.New<ast::FuncType>();
    deferred_type->Params = EmptyFieldList(arena);
    auto* defer = arena.New<ast::DeferStmt>();
    defer->Defer = 1;
    defer->Call = CallOfLiteral(arena, deferred_type, NewBlockStmt(arena, std::move(*deferBody)));
    defer->Call->Lparen = 1;
    // The defer stands after the body and just before the return. Go evaluates the return value
    // first and runs the deferred statements afterwards, so with x at 5, a deferred x++ and a
    // returned x, the call yields 5 and leaves x at 6. A return inside `body` would leave before
    // the defer is registered.
    list.push_back(defer);
  }
  list.push_back(NewReturnStmt(arena, returnValue));
  return CallOfLiteral(arena, RawResultFuncType(arena, returnType), NewBlockStmt(arena, std::move(list)));
}

namespace {

// var zolv_temp_name TYPE, or var zolv_temp_name TYPE = value.
ast::DeclStmt* declareTemporary(ast::Arena& arena, std::string_view type, ast::Expr* value) {
  auto* spec = arena.New<ast::ValueSpec>();
  spec->Names.push_back(RawIdent(arena, "zolv_temp_name"));
  spec->Type = RawIdent(arena, type);
  if (value != nullptr) spec->Values.push_back(value);
  auto* decl = arena.New<ast::GenDecl>();
  decl->Tok = token::VAR;
  decl->Specs.push_back(spec);
  auto* declare = arena.New<ast::DeclStmt>();
  declare->Decl = decl;
  return declare;
}

}  // namespace

ast::Expr* ConvertToUnsigned(ast::Arena& arena, ast::Expr* expr, std::string_view returnType) {
  // uint32(x) is unwrapped: the temporary must see the signed value of x.
  if (const ast::CallExpr* call = ast::As<ast::CallExpr>(expr); call != nullptr && !call->Args.empty()) {
    // Only a callee that is a plain identifier with one of these three names is unwrapped, and
    // only one level: uint32(uint32(x)) still keeps the inner call.
    if (const ast::Ident* fun = ast::As<ast::Ident>(call->Fun);
        fun != nullptr && (fun->Name == "uint" || fun->Name == "uint32" || fun->Name == "uint64")) {
      expr = call->Args.front();
    }
  }

  ast::DeclStmt* declare = declareTemporary(arena, "int64", nullptr);
  // int64(expr): a typed operand such as ^x of an int32 must be converted,
  // not assigned, to the temporary.
  auto* assign = NewAssignStmt(arena, RawIdent(arena, "zolv_temp_name"), token::ASSIGN, RawCall(arena, "int64", expr));
  // The operand is now a variable, so Go converts it at run time and wraps. With -1 and "uint32"
  // the temporary holds -1 and the result is 4294967295, whereas Go rejects uint32(-1) as a
  // constant.
  auto* ret = NewReturnStmt(arena, RawCall(arena, returnType, RawIdent(arena, "zolv_temp_name")));

  return CallOfLiteral(arena, RawResultFuncType(arena, returnType), NewBlockStmt(arena, {declare, assign, ret}));
}

ast::Expr* ConvertThroughVariable(ast::Arena& arena, ast::Expr* expr, std::string_view fromType,
                                  std::string_view toType) {
  // The declaration itself carries the value, so `expr` must be assignable to `fromType`. For 5 /
  // 2.0 with "float64" and "int32" the variable holds 2.5 and the conversion cuts it to 2. A null
  // `expr` leaves the variable at its zero value.
  ast::DeclStmt* declare = declareTemporary(arena, fromType, expr);
  auto* ret = NewReturnStmt(arena, RawCall(arena, toType, RawIdent(arena, "zolv_temp_name")));
  return CallOfLiteral(arena, RawResultFuncType(arena, toType), NewBlockStmt(arena, {declare, ret}));
}

GoNumberType GoNumberTypeOf(std::string_view name) {
  struct Entry {
    std::string_view name;
    GoNumberType type;
  };
  // The values after each name are known, bits, isSigned and isFloat, in the field order of
  // GoNumberType. The aliases byte and rune repeat the rows of uint8 and int32, and both float
  // types count as signed.
  static constexpr Entry kTypes[] = {
      {"int8", {true, 8, true, false}},     {"uint8", {true, 8, false, false}},   {"byte", {true, 8, false, false}},
      {"int16", {true, 16, true, false}},   {"uint16", {true, 16, false, false}}, {"int32", {true, 32, true, false}},
      {"rune", {true, 32, true, false}},    {"uint32", {true, 32, false, false}}, {"int64", {true, 64, true, false}},
      {"uint64", {true, 64, false, false}}, {"int", {true, 64, true, false}},     {"uint", {true, 64, false, false}},
      {"uintptr", {true, 64, false, false}}, {"float32", {true, 32, true, true}}, {"float64", {true, 64, true, true}},
  };
  for (const Entry& entry : kTypes) {
    if (entry.name == name) return entry.type;
  }
  return {};
}

bool IsGoConstantExpr(const ast::Expr* expr) {
  // An explicit stack replaces recursion, so a deeply nested expression does not use up the call
  // stack. The order of visits does not matter, as one unsuitable node makes the whole answer
  // false.
  std::vector<const ast::Expr*> pending{expr};
  while (!pending.empty()) {
    const ast::Expr* next = pending.back();
    pending.pop_back();
    if (const auto* literal = ast::As<ast::BasicLit>(next)) {
      // String and imaginary literals end here with false.
      if (literal->Kind != token::INT && literal->Kind != token::FLOAT && literal->Kind != token::CHAR) return false;
    } else if (const auto* paren = ast::As<ast::ParenExpr>(next)) {
      pending.push_back(paren->X);
    } else if (const auto* unary = ast::As<ast::UnaryExpr>(next)) {
      if (unary->Op != token::SUB && unary->Op != token::ADD && unary->Op != token::XOR) return false;
      pending.push_back(unary->X);
    } else if (const auto* binary = ast::As<ast::BinaryExpr>(next)) {
      // Comparisons and the logical operators have precedences 1 to 3. Tokens that are no binary
      // operator, such as the assignment tokens NewBinaryExpr may put in a BinaryExpr, have a
      // lower one still, so this test refuses them as well.
      const int precedence = token::Precedence(binary->Op);
      // Arithmetic and bit operators: precedences 4 and 5.
      if (precedence < 4) return false;
      pending.push_back(binary->X);
      pending.push_back(binary->Y);
    } else if (const auto* call = ast::As<ast::CallExpr>(next)) {
      // A conversion of a constant to a number type, such as int32(1).
      const auto* fun = ast::As<ast::Ident>(call->Fun);
      // The callee is matched by name alone: int32(1) passes, while string(65), a call through a
      // selector and a call with two arguments do not.
      if (fun == nullptr || call->Args.size() != 1 || !GoNumberTypeOf(fun->Name).known) return false;
      pending.push_back(call->Args.front());
    } else {
      return false;
    }
  }
  return true;
}

std::string UntypedConstantType(const ast::Expr* expr) {
  // The kind of an untyped constant operation is the later one in this
  // order of its operands' kinds.
  enum Kind { kNone, kInteger, kRune, kFloat };
  // The enumerators are in rising order, so std::max keeps the strongest kind seen: 'a' + 1 gives
  // "rune", and 'a' + 1.5 gives "float64".
  Kind kind = kNone;
  std::vector<const ast::Expr*> pending{expr};
  while (!pending.empty()) {
    const ast::Expr* next = pending.back();
    pending.pop_back();
    if (const auto* literal = ast::As<ast::BasicLit>(next)) {
      if (literal->Kind == token::INT) {
        kind = std::max(kind, kInteger);
      } else if (literal->Kind == token::CHAR) {
        kind = std::max(kind, kRune);
      } else if (literal->Kind == token::FLOAT) {
        // kFloat is the highest kind, so it can be set without a comparison.
        kind = kFloat;
      } else {
        return "";
      }
    } else if (const auto* paren = ast::As<ast::ParenExpr>(next)) {
      pending.push_back(paren->X);
    } else if (const auto* unary = ast::As<ast::UnaryExpr>(next)) {
      if (unary->Op != token::SUB && unary->Op != token::ADD && unary->Op != token::XOR) return "";
      pending.push_back(unary->X);
    } else if (const auto* binary = ast::As<ast::BinaryExpr>(next)) {
      // Arithmetic and bit operators: precedences 4 and 5. A shift takes
      // its left operand's kind; its count only has to be constant.
      if (token::Precedence(binary->Op) < 4) return "";
      pending.push_back(binary->X);
      // The count is checked but not pushed, so its kind cannot leak into the result: 1 << 2.0 is
      // still "int". It may also be a typed constant, as in 1 << int32(2), though a conversion
      // elsewhere in the expression gives "".
      if (binary->Op == token::SHL || binary->Op == token::SHR) {
        if (!IsGoConstantExpr(binary->Y)) return "";
      } else {
        pending.push_back(binary->Y);
      }
    } else {
      return "";
    }
  }
  switch (kind) {
    case kInteger:
      return "int";
    case kRune:
      return "rune";
    case kFloat:
      return "float64";
    default:
      return "";
  }
}

ast::Expr* NewBinaryExpr(ast::Arena& arena, ast::Expr* left, token::Token op, ast::Expr* right,
                         std::string_view /*returnType*/, bool /*stmt*/) {
  PanicIfNil(left, "left is nil");
  PanicIfNil(right, "right is nil");
  auto* binary = arena.New<ast::BinaryExpr>();
  binary->X = left;
  binary->Op = op;
  binary->Y = right;
  return binary;
}

ast::Expr* NewUnaryExpr(ast::Arena& arena, ast::Expr* expr, token::Token op) {
  // The printer cannot print a unary expression without operand.
  if (expr == nullptr) expr = RawIdent(arena, "ZOLV_RECOVER_EXPR_NIL");
  auto* unary = arena.New<ast::UnaryExpr>();
  unary->Op = op;
  unary->X = expr;
  return unary;
}

ast::ParenExpr* NewParenExpr(ast::Arena& arena, ast::Expr* x) {
  auto* paren = arena.New<ast::ParenExpr>();
  paren->X = x;
  return paren;
}

ast::StarExpr* NewStarExpr(ast::Arena& arena, ast::Expr* x) {
  auto* star = arena.New<ast::StarExpr>();
  star->X = x;
  return star;
}

ast::SelectorExpr* NewSelectorExpr(ast::Arena& arena, ast::Expr* x, std::string_view sel) {
  auto* selector = arena.New<ast::SelectorExpr>();
  selector->X = x;
  selector->Sel = RawIdent(arena, sel);
  return selector;
}

ast::IndexExpr* NewIndexExpr(ast::Arena& arena, ast::Expr* x, ast::Expr* index) {
  auto* indexed = arena.New<ast::IndexExpr>();
  indexed->X = x;
  indexed->Index = index;
  return indexed;
}

ast::IndexExpr* NewIndexZero(ast::Arena& arena, ast::Expr* x) { return NewIndexExpr(arena, x, NewIntLit(arena, 0)); }

ast::SliceExpr* NewSliceExpr(ast::Arena& arena, ast::Expr* x, ast::Expr* low, ast::Expr* high) {
  auto* slice = arena.New<ast::SliceExpr>();
  slice->X = x;
  slice->Low = low;
  slice->High = high;
  return slice;
}

ast::TypeAssertExpr* NewTypeAssertExpr(ast::Arena& arena, ast::Expr* x, ast::Expr* type) {
  auto* assertion = arena.New<ast::TypeAssertExpr>();
  assertion->X = x;
  assertion->Type = type;
  return assertion;
}

ast::AssignStmt* NewAssignStmt(ast::Arena& arena, ast::Expr* left, token::Token tok, ast::Expr* right) {
  auto* stmt = arena.New<ast::AssignStmt>();
  stmt->Lhs = {left};
  stmt->Tok = tok;
  stmt->Rhs = {right};
  return stmt;
}

ast::ReturnStmt* NewReturnStmt(ast::Arena& arena, ast::Expr* value) {
  auto* stmt = arena.New<ast::ReturnStmt>();
  if (value != nullptr) stmt->Results = {value};
  return stmt;
}

ast::BlockStmt* NewBlockStmt(ast::Arena& arena, std::vector<ast::Stmt*> stmts) {
  auto* block = arena.New<ast::BlockStmt>();
  block->List = std::move(stmts);
  return block;
}

ast::ExprStmt* NewCommentStmt(ast::Arena& arena, std::string_view text) {
  auto* stmt = arena.New<ast::ExprStmt>();
  stmt->X = RawIdent(arena, text);
  return stmt;
}

std::vector<ast::Stmt*> CommentStmts(ast::Arena& arena, const std::vector<ast::Comment*>& comments) {
  std::vector<ast::Stmt*> stmts;
  stmts.reserve(comments.size());
  for (const ast::Comment* comment : comments) stmts.push_back(NewCommentStmt(arena, base::Deref(comment).Text));
  return stmts;
}

bool IsCommentStmt(const ast::ExprStmt& stmt) {
  const auto* ident = ast::As<ast::Ident>(stmt.X);
  return ident != nullptr && (ident->Name.starts_with("//") || ident->Name.starts_with("/*"));
}

namespace {

// The last statement of a list that Go sees: comment statements and empty
// statements do not count. Null when there is none.
const ast::Stmt* lastStatement(const std::vector<ast::Stmt*>& list) {
  // Scans from the end: for a return followed by a comment and an empty statement the result is
  // the return. Without the skipping, a trailing comment would make a block that ends in a return
  // look as if control could pass its end.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (ast::Is<ast::EmptyStmt>(*it)) continue;
    if (const auto* expr = ast::As<ast::ExprStmt>(*it); expr != nullptr && IsCommentStmt(*expr)) continue;
    return *it;
  }
  return nullptr;
}

// The statements an unlabelled break leaves.
bool isBreakable(const ast::Stmt* stmt) {
  // An if or a plain block is not in the list, because a break inside one acts on the loop or
  // switch around it.
  return ast::Is<ast::ForStmt>(stmt) || ast::Is<ast::RangeStmt>(stmt) || ast::Is<ast::SwitchStmt>(stmt);
}

// The statements directly inside `stmt`, as the translation builds them
// (function literals, which are expressions, are not entered).
std::vector<const ast::Stmt*> innerStatements(const ast::Stmt* stmt) {
  std::vector<const ast::Stmt*> inner;
  auto add = [&](const std::vector<ast::Stmt*>& list) { inner.insert(inner.end(), list.begin(), list.end()); };
  if (const auto* block = ast::As<ast::BlockStmt>(stmt)) add(block->List);
  if (const auto* labelled = ast::As<ast::LabeledStmt>(stmt)) inner.push_back(labelled->Stmt);
  // Else is null for an if without one, so the result may contain null entries and callers must
  // pass over them.
  if (const auto* branch = ast::As<ast::IfStmt>(stmt)) inner.insert(inner.end(), {branch->Body, branch->Else});
  if (const auto* loop = ast::As<ast::ForStmt>(stmt)) inner.push_back(loop->Body);
  if (const auto* loop = ast::As<ast::RangeStmt>(stmt)) inner.push_back(loop->Body);
  if (const auto* choice = ast::As<ast::SwitchStmt>(stmt)) inner.push_back(choice->Body);
  if (const auto* clause = ast::As<ast::CaseClause>(stmt)) add(clause->Body);
  return inner;
}

// Whether a break inside the for or switch `stmt` leaves it: an
// unlabelled one outside the breakable statements nested in it, or one
// naming `label` anywhere.
bool hasBreakOutOf(const ast::Stmt* stmt, const ast::Ident* label) {
  std::vector<std::pair<const ast::Stmt*, bool>> pending;  // a statement, and whether it is nested in another
  // The walk starts with the contents of `stmt`, not `stmt` itself; otherwise its own breaks would
  // already count as nested.
  for (const ast::Stmt* inner : innerStatements(stmt)) pending.emplace_back(inner, false);
  while (!pending.empty()) {
    auto [current, nested] = pending.back();
    pending.pop_back();
    if (current == nullptr) continue;
    if (const auto* branch = ast::As<ast::BranchStmt>(current); branch != nullptr && branch->Tok == token::BREAK) {
      // Without a label, a break counts only if no inner loop or switch takes it. With one, depth
      // is irrelevant and the names must match. In for { switch x { case 1: break } } the break is
      // nested and does not leave the for, but `break outer` does when the for is labelled outer.
      if (branch->Label == nullptr ? !nested : label != nullptr && branch->Label->Name == label->Name) return true;
    }
    // The flag passes down and is not reset: once a loop or switch has been entered, everything
    // below it is nested.
    const bool innerNested = nested || isBreakable(current);
    for (const ast::Stmt* inner : innerStatements(current)) pending.emplace_back(inner, innerNested);
  }
  return false;
}

// A switch's clauses: one is the default, and each ends in a terminating
// statement or in fallthrough.
bool clausesTerminate(const ast::BlockStmt* body) {
  if (body == nullptr) return false;
  bool hasDefault = false;
  for (const ast::Stmt* stmt : body->List) {
    const auto* clause = ast::As<ast::CaseClause>(stmt);
    // Anything in the body that is not a case clause, a comment statement included, makes the
    // switch count as not terminating.
    if (clause == nullptr) return false;
    // The default clause is recognised by its empty expression list. Without a default, a value
    // that matches no case would run past the switch.
    hasDefault = hasDefault || clause->List.empty();
    // For a clause with no real statements this is null, which IsTerminatingStmt answers with
    // false.
    const ast::Stmt* last = lastStatement(clause->Body);
    const auto* jump = ast::As<ast::BranchStmt>(last);
    if (jump != nullptr && jump->Tok == token::FALLTHROUGH) continue;
    if (!IsTerminatingStmt(last)) return false;
  }
  return hasDefault;
}

// `label` is the label written directly on `stmt`, or null. It matters only to a for or a switch,
// where a break naming it leaves the statement. Blocks and if branches pass null on, as a label
// belongs only to the statement it precedes.
bool isTerminating(const ast::Stmt* stmt, const ast::Ident* label) {
  if (stmt == nullptr) return false;
  if (ast::Is<ast::ReturnStmt>(stmt)) return true;
  // Among the jumps only goto counts; break, continue and a stray fallthrough give false.
  if (const auto* jump = ast::As<ast::BranchStmt>(stmt)) return jump->Tok == token::GOTO;
  if (const auto* expr = ast::As<ast::ExprStmt>(stmt)) {
    const auto* call = ast::As<ast::CallExpr>(expr->X);
    // Only a call of the bare identifier panic qualifies. A call such as os.Exit(1) does not,
    // matching Go, which demands a return after it.
    const auto* name = call == nullptr ? nullptr : ast::As<ast::Ident>(call->Fun);
    return name != nullptr && name->Name == "panic";
  }
  if (const auto* block = ast::As<ast::BlockStmt>(stmt)) return isTerminating(lastStatement(block->List), nullptr);
  if (const auto* branch = ast::As<ast::IfStmt>(stmt)) {
    // Without an else, control can pass the if when the condition is false.
    return branch->Else != nullptr && isTerminating(branch->Body, nullptr) && isTerminating(branch->Else, nullptr);
  }
  // Only an absent condition counts: `for true {}` has one and is not terminating in Go either. A
  // range loop can run out of elements, so it reaches the final false.
  if (const auto* loop = ast::As<ast::ForStmt>(stmt)) return loop->Cond == nullptr && !hasBreakOutOf(loop, label);
  if (const auto* choice = ast::As<ast::SwitchStmt>(stmt)) {
    return clausesTerminate(choice->Body) && !hasBreakOutOf(choice, label);
  }
  if (const auto* labelled = ast::As<ast::LabeledStmt>(stmt)) return isTerminating(labelled->Stmt, labelled->Label);
  return false;
}

}  // namespace

bool IsTerminatingStmt(const ast::Stmt* stmt) { return isTerminating(stmt, nullptr); }

ast::GenDecl* NewTypeDecl(ast::Arena& arena, ast::Ident* name, ast::Expr* type, bool alias) {
  auto* spec = arena.New<ast::TypeSpec>();
  spec->Name = name;
  // Assign is the position of the "=" sign, and any position other than 0 marks the declaration as
  // an alias.
  if (alias) spec->Assign = 1;
  spec->Type = type;
  auto* decl = arena.New<ast::GenDecl>();
  decl->Tok = token::TYPE;
  decl->Specs = {spec};
  return decl;
}

// The caller must give a type or at least one value, since Go has no declaration of the form `var
// name` alone.
ast::GenDecl* NewVarDecl(ast::Arena& arena, ast::Ident* name, ast::Expr* type, std::vector<ast::Expr*> values) {
  auto* spec = arena.New<ast::ValueSpec>();
  spec->Names = {name};
  spec->Type = type;
  spec->Values = std::move(values);
  auto* decl = arena.New<ast::GenDecl>();
  decl->Tok = token::VAR;
  decl->Specs = {spec};
  return decl;
}

ast::ExprStmt* NewExprStmt(ast::Arena& arena, ast::Expr* expr) {
  PanicIfNil(expr, "expr is nil");
  auto* stmt = arena.New<ast::ExprStmt>();
  stmt->X = expr;
  return stmt;
}

ast::BasicLit* NewBasicLit(ast::Arena& arena, token::Token kind, std::string value) {
  auto* lit = arena.New<ast::BasicLit>();
  lit->Kind = kind;
  lit->Value = std::move(value);
  return lit;
}

// A negative value becomes a single literal with the sign in its text, such as "-5", not a unary
// expression around 5.
ast::BasicLit* NewIntLit(ast::Arena& arena, int64_t value) {
  return NewBasicLit(arena, token::INT, std::to_string(value));
}

// The node keeps kind FLOAT even where the text has no point or exponent: 2.0 is written "2".
// UntypedConstantType goes by the kind, not by the text.
ast::BasicLit* NewFloatLit(ast::Arena& arena, double value) {
  return NewBasicLit(arena, token::FLOAT, golang::strconv::FormatFloat(value));
}

ast::BasicLit* NewStringLit(ast::Arena& arena, std::string_view value) {
  return NewBasicLit(arena, token::STRING, std::string(value));
}

ast::Ident* NewNil(ast::Arena& arena) { return NewIdent(arena, "nil"); }

ast::CallExpr* NewNilSafeTypeAssert(ast::Arena& arena, ast::Expr* x, ast::Expr* type) {
  // The parameter holds x's value; no name of x can be captured by it.
  constexpr std::string_view value = "zolvValue";
  auto* param = arena.New<ast::Field>();
  param->Names = {RawIdent(arena, value)};
  param->Type = RawIdent(arena, "interface{}");
  auto* result = arena.New<ast::Field>();
  // The same node is used again in the assertion below, so changing it in place later alters both
  // spots.
  result->Type = type;
  auto* funcType = arena.New<ast::FuncType>();
  funcType->Params = arena.New<ast::FieldList>();
  funcType->Params->List = {param};
  funcType->Results = arena.New<ast::FieldList>();
  funcType->Results->List = {result};

  // The test has to come before the assertion, which panics on a nil interface. It catches only an
  // interface that holds nothing: one that holds a nil pointer of type T compares unequal to nil,
  // and the assertion then returns that nil pointer.
  auto* isNil = arena.New<ast::IfStmt>();
  isNil->Cond = NewBinaryExpr(arena, RawIdent(arena, value), token::EQL, NewNil(arena));
  isNil->Body = NewBlockStmt(arena, {NewReturnStmt(arena, NewNil(arena))});
  ast::TypeAssertExpr* assertion = NewTypeAssertExpr(arena, RawIdent(arena, value), type);

  auto* literal = arena.New<ast::FuncLit>();
  literal->Type = funcType;
  literal->Body = NewBlockStmt(arena, {isNil, NewReturnStmt(arena, assertion)});
  auto* call = arena.New<ast::CallExpr>();
  call->Fun = literal;
  // Because `x` is the argument and stands outside the literal, its side effects happen once
  // although zolvValue is read twice.
  call->Args = {x};
  return call;
}

}  // namespace zolv::util
