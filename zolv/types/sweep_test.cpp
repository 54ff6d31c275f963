// Every type text of the standard headers through the type functions: the
// file that includes all 29 headers is dumped by clang 14 at test time, and
// each distinct text of its variable, parameter, field, function and typedef
// declarations (sugared and desugared) goes through the normaliser, the
// resolver, the sizes, the conversions and the predicates on a fresh
// Program. Nothing may panic, the guard stack must be empty after each call,
// results must be trimmed and errors carry the resolver's wrapping.
// Fails (never skips) when clang is missing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/panic.h"
#include "base/process.h"
#include "base/text.h"
#include "zolv/types/cast.h"
#include "zolv/types/predicates.h"
#include "zolv/types/resolve.h"
#include "zolv/types/sizeof.h"
#include "zolv/types/test_support.h"
#include "zolv/util/type_text.h"

#ifndef ZOLV_HEADERS_C
#error "ZOLV_HEADERS_C must name the file of all standard headers"
#endif

namespace zolv::types {
namespace {

std::set<std::string> typeTextsOfHeaders() {
  const base::ProcessResult run =
      base::Run({"clang", "-O0", "-Xclang", "-ast-dump", "-fsyntax-only", "-fno-color-diagnostics", ZOLV_HEADERS_C},
                base::StderrMode::Capture);
  EXPECT_FALSE(run.err) << run.err.Text() << "\n" << run.stderr_text;
  auto dump = testing::TreeOfDump(run.stdout_text);
  std::set<std::string> texts;
  auto add = [&](const std::string& text) {
    if (!text.empty()) texts.insert(text);
  };
  for (zolv::ast::Node* node : testing::AllNodes(dump)) {
    if (auto* n = zolv::ast::As<zolv::ast::VarDecl>(node)) {
      add(n->Type), add(n->Type2);
    } else if (auto* n = zolv::ast::As<zolv::ast::ParmVarDecl>(node)) {
      add(n->Type), add(n->Type2);
    } else if (auto* n = zolv::ast::As<zolv::ast::FieldDecl>(node)) {
      add(n->Type), add(n->Type2);
    } else if (auto* n = zolv::ast::As<zolv::ast::FunctionDecl>(node)) {
      add(n->Type), add(n->Type2);
    } else if (auto* n = zolv::ast::As<zolv::ast::TypedefDecl>(node)) {
      add(n->Type), add(n->Type2);
    }
  }
  return texts;
}

bool trimmed(std::string_view s) { return base::TrimSpace(s) == s; }

TEST(Sweep, EveryTypeTextOfTheStandardHeaders) {
  const std::set<std::string> texts = typeTextsOfHeaders();
  ASSERT_GT(texts.size(), 800u);
  for (const std::string& text : texts) {
    auto fault = base::Recover([&] {
      program::Program p = program::NewProgram();
      const std::string clean = util::CleanCType(text);
      EXPECT_EQ(util::CleanCType(clean), clean) << text;

      auto [goType, err] = ResolveType(p, text);
      EXPECT_TRUE(trimmed(goType)) << text << " -> |" << goType << "|";
      if (err) {
        EXPECT_TRUE(err.Text().starts_with("cannot resolve type '" + text + "' : ")) << err.Text();
      }

      (void)SizeOf(p, text);
      EXPECT_TRUE(SizeofStack().empty()) << text;
      (void)SizeOf(p, clean);
      EXPECT_TRUE(SizeofStack().empty()) << text;

      EXPECT_TRUE(trimmed(GetBaseType(text))) << text;
      EXPECT_TRUE(trimmed(GetArrayTypeAndSize(clean).text)) << text;
      (void)GetDereferenceType(clean);
      (void)GetAmountArraySize(clean, p);
      (void)IsCInteger(p, text), (void)IsCFloat(p, text), (void)IsSigned(p, text);
      (void)IsCPointer(text, &p), (void)IsCArray(text, &p), (void)IsPointer(text, nullptr);
      (void)IsTypedefFunction(p, text);

      auto* x = p.Arena().New<golang::ast::Ident>();
      x->Name = "x";
      (void)CastExpr(p, x, text, "int");
      (void)CastExpr(p, x, "int", text);
      (void)CastExpr(p, x, "void *", clean);
    });
    EXPECT_FALSE(fault.has_value()) << text << ": " << base::PanicText(*fault);
  }
}

}  // namespace
}  // namespace zolv::types
