/*
 * Checks and joins the statement and declaration lists that translators pass upwards; the two
 * combiners run the lists they append through nilFilterStmts, so an empty entry throws instead of
 * being copied.
 */
#include "zolv/transpiler/results.h"

#include <string>

#include "base/panic.h"

namespace zolv::transpiler {

namespace goast = golang::ast;

bool isNil(const goast::Node* node) { return goast::IsNil(node); }

const Stmts& nilFilterStmts(const Stmts& stmts) {
  for (const goast::Stmt* stmt : stmts) {
    if (isNil(stmt)) throw base::Panic(std::string("Found nil stmt"));
  }
  return stmts;
}

void nilFilterDecl(const std::vector<goast::Decl*>& decls) {
  for (const goast::Decl* decl : decls) {
    if (isNil(decl)) throw base::Panic(std::string("Found nil decl"));
  }
}

// pre and post are taken by value: a caller that moves its lists in saves a copy, and one that
// does not keeps its own unchanged.
std::pair<Stmts, Stmts> combinePreAndPostStmts(Stmts pre, Stmts post, const Stmts& newPre, const Stmts& newPost) {
  nilFilterStmts(newPre);
  pre.insert(pre.end(), newPre.begin(), newPre.end());
  nilFilterStmts(newPost);
  post.insert(post.end(), newPost.begin(), newPost.end());
  return {std::move(pre), std::move(post)};
}

Stmts combineStmts(const Stmts& pre, goast::Stmt* stmt, const Stmts& post) {
  nilFilterStmts(pre);
  nilFilterStmts(post);
  Stmts stmts;
  stmts.reserve(pre.size() + 1 + post.size());
  stmts.insert(stmts.end(), pre.begin(), pre.end());
  // With pre {a}, a null stmt and post {b}, the result is {a, b}.
  if (!isNil(stmt)) stmts.push_back(stmt);
  stmts.insert(stmts.end(), post.begin(), post.end());
  return stmts;
}

}  // namespace zolv::transpiler
