// The Go source text of a finished translation.
#include <iostream>
#include <string>
#include <utility>

#include "golang/ast/ast.h"
#include "golang/printer/printer.h"
#include "zolv/program/program.h"
#include "zolv/version/settings.h"
#include "zolv/util/regex_cache.h"

namespace zolv::program {

namespace ast = golang::ast;
namespace token = golang::token;

namespace {

// A call whose function is a function literal: the literal, else null.
ast::FuncLit* calledLiteral(ast::Node* node) {
  auto* call = ast::As<ast::CallExpr>(node);
  return call != nullptr ? ast::As<ast::FuncLit>(call->Fun) : nullptr;
}

// The statements of a literal's body, or null when it has none.
std::vector<ast::Stmt*>* bodyOf(ast::FuncLit* literal) {
  return literal != nullptr && literal->Body != nullptr ? &literal->Body->List : nullptr;
}

// Whether a literal takes parameters: its body cannot stand in its place,
// which would lose the arguments.
bool hasParameters(const ast::FuncLit* literal) {
  return literal != nullptr && literal->Type != nullptr && literal->Type->Params != nullptr &&
         !literal->Type->Params->List.empty();
}

bool isIdentNamed(ast::Node* node, std::string_view name) {
  auto* ident = ast::As<ast::Ident>(node);
  return ident != nullptr && ident->Name == name;
}

ast::BlockStmt* blockOfAssignment(ast::Arena& arena, ast::Expr* left, const std::vector<ast::Expr*>& right) {
  auto* assign = arena.New<ast::AssignStmt>();
  assign->Lhs = {left};
  assign->Tok = token::ASSIGN;
  assign->Rhs = right;
  auto* block = arena.New<ast::BlockStmt>();
  block->List = {assign};
  return block;
}

// Undoes the shapes the translation builds for C expressions with side
// effects (immediately called function literals) where plain statements do.
// Nodes are rewritten in place; the walk reads the children after the visit,
// so rewritten statements are simplified in turn.
class simpleDefer final : public ast::Visitor {
 public:
  explicit simpleDefer(ast::Arena& arena) : arena_(arena) {}

  ast::Visitor* Visit(ast::Node* node) override {
    if (auto* block = ast::As<ast::BlockStmt>(node)) {
      ternaryAssignments(*block);
      trailingCalledLiteral(*block);
      postfixStatements(*block);
    } else if (auto* ifStmt = ast::As<ast::IfStmt>(node)) {
      innerBlocksOfIf(*ifStmt);
    } else if (auto* function = ast::As<ast::FuncDecl>(node)) {
      if (function->Body != nullptr && function->Body->List.size() == 1) {
        if (auto* inner = ast::As<ast::BlockStmt>(function->Body->List[0])) function->Body = inner;
      }
    } else if (auto* literal = ast::As<ast::FuncLit>(node)) {
      deferOfPostfix(*literal);
    }
    return this;
  }

 private:
  // x = func() T { if c { return a }; return b }()  =>  if c { x = a } else { x = b }
  // Only for a literal without parameters, when the if has no initialiser
  // and no else, and each return one result: anything else would be
  // dropped.
  void ternaryAssignments(ast::BlockStmt& block) {
    for (ast::Stmt*& statement : block.List) {
      auto* exprStmt = ast::As<ast::ExprStmt>(statement);
      if (exprStmt == nullptr) continue;
      auto* assignment = ast::As<ast::BinaryExpr>(exprStmt->X);
      if (assignment == nullptr || assignment->Op != token::ASSIGN) continue;
      if (hasParameters(calledLiteral(assignment->Y))) continue;
      auto* body = bodyOf(calledLiteral(assignment->Y));
      if (body == nullptr || body->size() != 2) continue;
      auto* condition = ast::As<ast::IfStmt>((*body)[0]);
      auto* otherwise = ast::As<ast::ReturnStmt>((*body)[1]);
      if (condition == nullptr || otherwise == nullptr || condition->Body == nullptr ||
          condition->Body->List.size() != 1) {
        continue;
      }
      auto* then = ast::As<ast::ReturnStmt>(condition->Body->List[0]);
      if (then == nullptr || condition->Init != nullptr || condition->Else != nullptr ||
          then->Results.size() != 1 || otherwise->Results.size() != 1) {
        continue;
      }
      auto* replacement = arena_.New<ast::IfStmt>();
      replacement->Cond = condition->Cond;
      replacement->Body = blockOfAssignment(arena_, assignment->X, then->Results);
      replacement->Else = blockOfAssignment(arena_, assignment->X, otherwise->Results);
      statement = replacement;
    }
  }

  // return func() T { ...; return y }()  as the last statement  =>  ...; return y
  // Only for a literal without parameters, whose body can stand in its place.
  void trailingCalledLiteral(ast::BlockStmt& block) {
    if (block.List.empty()) return;
    auto* ret = ast::As<ast::ReturnStmt>(block.List.back());
    if (ret == nullptr || ret->Results.size() != 1) return;
    auto* literal = calledLiteral(ret->Results[0]);
    auto* body = bodyOf(literal);
    if (body == nullptr || hasParameters(literal)) return;
    const std::vector<ast::Stmt*> statements = *body;
    block.List.pop_back();
    block.List.insert(block.List.end(), statements.begin(), statements.end());
  }

  // The statement of `defer func() { STATEMENT }()`, else null.
  static ast::Stmt* deferredStatement(ast::Node* node) {
    auto* deferStmt = ast::As<ast::DeferStmt>(node);
    if (deferStmt == nullptr) return nullptr;
    auto* body = bodyOf(calledLiteral(deferStmt->Call));
    return body != nullptr && body->size() == 1 ? (*body)[0] : nullptr;
  }

  // func() T { tempVarUnary = i; defer func() { i++ }(); return tempVarUnary }()
  // as a statement  =>  i++
  void postfixStatements(ast::BlockStmt& block) {
    for (ast::Stmt*& statement : block.List) {
      auto* exprStmt = ast::As<ast::ExprStmt>(statement);
      if (exprStmt == nullptr) continue;
      auto* literal = calledLiteral(exprStmt->X);
      auto* body = bodyOf(literal);
      if (body == nullptr || body->size() != 3) continue;
      if (literal->Type == nullptr || literal->Type->Results == nullptr ||
          literal->Type->Results->List.size() != 1) {
        continue;
      }
      auto* save = ast::As<ast::AssignStmt>((*body)[0]);
      if (save == nullptr || save->Lhs.size() != 1 || !isIdentNamed(save->Lhs[0], "tempVarUnary")) continue;
      ast::Stmt* deferred = deferredStatement((*body)[1]);
      if (deferred == nullptr) continue;
      auto* ret = ast::As<ast::ReturnStmt>((*body)[2]);
      if (ret == nullptr || ret->Results.size() != 1 || !isIdentNamed(ret->Results[0], "tempVarUnary")) {
        continue;
      }
      statement = deferred;
    }
  }

  // if c { { a() } } else { { b() } }  =>  if c { a() } else { b() }
  static void innerBlocksOfIf(ast::IfStmt& ifStmt) {
    if (ifStmt.Body != nullptr && ifStmt.Body->List.size() == 1) {
      if (auto* inner = ast::As<ast::BlockStmt>(ifStmt.Body->List[0])) ifStmt.Body = inner;
    }
    auto* otherwise = ast::As<ast::BlockStmt>(ifStmt.Else);
    if (otherwise != nullptr && otherwise->List.size() == 1) {
      if (auto* inner = ast::As<ast::BlockStmt>(otherwise->List[0])) ifStmt.Else = inner;
    }
  }

  // A literal whose first statement defers a literal holding a postfix
  // literal: the first statement becomes the innermost defer.
  static void deferOfPostfix(ast::FuncLit& literal) {
    auto* body = bodyOf(&literal);
    if (body == nullptr || body->size() != 2) return;
    auto* exprStmt = ast::As<ast::ExprStmt>(deferredStatement((*body)[0]));
    if (exprStmt == nullptr) return;
    auto* inner = bodyOf(calledLiteral(exprStmt->X));
    if (inner == nullptr || inner->size() != 3) return;
    if (!ast::Is<ast::AssignStmt>((*inner)[0]) || !ast::Is<ast::DeferStmt>((*inner)[1]) ||
        !ast::Is<ast::ReturnStmt>((*inner)[2])) {
      return;
    }
    (*body)[0] = (*inner)[1];
  }

  ast::Arena& arena_;
};

// Replaces a final "-= 1" of every line by "--", then a final "+= 1" by "++".
std::string rewriteIncrements(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with("-= 1")) {
      out.append(line.substr(0, line.size() - 4));
      out.append("--");
    } else if (line.ends_with("+= 1")) {
      out.append(line.substr(0, line.size() - 4));
      out.append("++");
    } else {
      out.append(line);
    }
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

base::Result<std::string> Program::String() {
  std::string buf;
  buf += "//\n//\tPackage - transpiled by zolv\n//\n//\tIf you have found any issues, please raise an issue at:\n//\t";
  buf += version::kProjectAddress;
  buf += "\n//\n\n";

  simpleDefer visitor(Arena());
  ast::Walk(visitor, File);

  for (size_t i = 0; i < messages.size(); ++i) {
    if (i > 0) buf += '\n';
    buf += MessageComment(messages[i]);
  }
  buf += "\n\n";

  auto [printed, err] = golang::printer::Print(golang::printer::Config::Gofmt(), FileSet.get(), File);
  if (err) {
    golang::token::FileSet empty;
    ast::DebugDump(std::cout, FileSet != nullptr ? *FileSet : empty, File);
    std::cout.flush();
    return {"", err};
  }
  buf += printed;

  // The comments never handed out: per file with a cursor, in file-name
  // order, those after the file's last requested line.
  const auto& comments = PreprocessorFile.GetComments();
  std::map<std::string_view, std::vector<size_t>> remaining;
  for (size_t i = 0; i < comments.size(); ++i) {
    auto cursor = commentLine.find(comments[i].File);
    if (cursor != commentLine.end() && comments[i].Line > cursor->second.line) {
      remaining[comments[i].File].push_back(i);
    }
  }
  for (const auto& [file, indexes] : remaining) {
    for (size_t i : indexes) {
      buf += comments[i].Comment;
      buf += '\n';
    }
  }

  buf = zolv::util::GetRegex(R"(interface( )?{(\r*)\n(\t*)})").ReplaceAllLiteralString(buf, "interface {}");
  return {rewriteIncrements(buf), base::Error()};
}

}  // namespace zolv::program
