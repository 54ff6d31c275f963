// The declaration dispatcher on clang 14 dumps of testdata/decls: filter,
// doc comments, recovery and the translation unit's error tree.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/panic.h"
#include "base/path.h"
#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/frame.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/transpiler/transpiler.h"
#include "zolv/types/resolve.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
namespace token = golang::token;
using testing::Fixture;
using testing::MessagesFrom;
using testing::TestTables;

// A null group gives an empty list, so a declaration without a doc comment compares as "no lines"
// and the tests need no null check of their own.
std::vector<std::string> texts(const goast::CommentGroup* group) {
  std::vector<std::string> out;
  if (group == nullptr) return out;
  for (const goast::Comment* comment : group->List) out.push_back(comment->Text);
  return out;
}

// Function and general declarations are the two kinds looked at here. Null therefore means either
// that the declaration has no comment or that it is of another kind, such as a BadDecl.
goast::CommentGroup* docOf(goast::Decl* decl) {
  if (auto* func = goast::As<goast::FuncDecl>(decl)) return func->Doc;
  if (auto* gen = goast::As<goast::GenDecl>(decl)) return gen->Doc;
  return nullptr;
}

goast::Ident* ident(goast::Arena& arena, const std::string& name) {
  auto* id = arena.New<goast::Ident>();
  id->Name = name;
  return id;
}

// The token and the spec must agree (TYPE with a TypeSpec, VAR or CONST with a ValueSpec), since
// nothing here checks the pair.
goast::GenDecl* genDecl(goast::Arena& arena, token::Token tok, goast::Spec* spec) {
  auto* decl = arena.New<goast::GenDecl>();
  decl->Tok = tok;
  decl->Specs = {spec};
  return decl;
}

// The type is int32 whatever the C source says. These tests look at names, comments and order, not
// at the declared type.
goast::GenDecl* valueDecl(goast::Arena& arena, token::Token tok, const std::string& name) {
  auto* spec = arena.New<goast::ValueSpec>();
  spec->Names = {ident(arena, name)};
  spec->Type = ident(arena, "int32");
  return genDecl(arena, tok, spec);
}

// Two calls build up the comment. The first has neither a source comment nor a pending warning to
// add, so two lines result; the second has both, which shows the order of all four parts.
TEST(TranspileToNode, DocCommentOrder) {
  Fixture f("doc.c");
  ASSERT_EQ(f.error, "");
  // A variable translator that already gives its declaration a comment.
  TestTables tables(f.p);
  // The row is replaced for f.p alone. Setting Doc in advance makes the dispatcher add to an
  // existing group: its heading must go in front of the held line and everything else after it.
  tables.declarations[ast::Kind::VarDecl] = [](ast::Node& node, program::Program& p) -> DeclResult {
    goast::GenDecl* decl = valueDecl(p.Arena(), token::VAR, static_cast<ast::VarDecl&>(node).Name);
    decl->Doc = p.Arena().New<goast::CommentGroup>();
    auto* held = p.Arena().New<goast::Comment>();
    held->Text = "// held before";
    decl->Doc->List = {held};
    return {{decl}, base::Error()};
  };

  auto [first, firstErr] = transpileToNode(f.Find<ast::VarDecl>("before"), f.p);
  ASSERT_FALSE(firstErr);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(texts(docOf(first[0])),
            (std::vector<std::string>{"// before - transpiled function from " + f.Location(1), "// held before"}));

  // The message is added between the two calls on purpose. Added earlier, it would be pending
  // during the first call and end up in the doc comment of `before`.
  ASSERT_TRUE(f.p.AddMessage("// Warning pending"));
  auto [second, secondErr] = transpileToNode(f.Find<ast::VarDecl>("documented"), f.p);
  ASSERT_FALSE(secondErr);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(texts(docOf(second[0])),
            (std::vector<std::string>{"// documented - transpiled function from " + f.Location(4), "// held before",
                                      "// Above the variable.", "// Warning pending"}));
  // The comment and the warning were handed out once.
  EXPECT_TRUE(f.p.GetMessageComments().empty());
}

// Checks where the heading takes its name from for each form of declaration, and which declaration
// of a result gets the heading.
TEST(TranspileToNode, DocCommentNames) {
  Fixture f("doc.c");
  ASSERT_EQ(f.error, "");
  goast::Arena& arena = f.p.Arena();
  auto* noName = arena.New<goast::FuncDecl>();
  auto* function = arena.New<goast::FuncDecl>();
  function->Name = ident(arena, "f");
  auto* typeSpec = arena.New<goast::TypeSpec>();
  typeSpec->Name = ident(arena, "T");
  typeSpec->Type = ident(arena, "int32");
  auto* importSpec = arena.New<goast::ImportSpec>();
  importSpec->Path = arena.New<goast::BasicLit>();
  struct Case {
    std::string kind;
    std::vector<goast::Decl*> decls;
    goast::Decl* documented;
    std::string name;
  };
  goast::GenDecl* var = valueDecl(arena, token::VAR, "v");
  goast::GenDecl* constant = valueDecl(arena, token::CONST, "K");
  goast::GenDecl* type = genDecl(arena, token::TYPE, typeSpec);
  goast::GenDecl* import = genDecl(arena, token::IMPORT, importSpec);
  // This declaration has no specs at all, so looking up its name must not assume a first entry.
  goast::GenDecl* empty = arena.New<goast::GenDecl>();
  auto* bad = arena.New<goast::BadDecl>();
  // Each row gives the declarations the translator returns, the one that must carry the heading,
  // and the name expected in it. In the last row the BadDecl is passed over and `var`, the next in
  // order, is documented.
  const Case cases[] = {
      {"var", {var}, var, "v"},
      {"const", {constant}, constant, "K"},
      {"type", {type}, type, "T"},
      {"import", {import}, import, "zolv_name_is_not_found"},
      {"no spec", {empty}, empty, "zolv_name_is_not_found"},
      {"function", {function}, function, "f"},
      {"function without a name", {noName}, noName, "zolv_noname"},
      {"the first that can hold one", {bad, var, function}, var, "v"},
  };
  // The tables live for one round and put the previous ones back at its end. The fixture and the
  // declarations are shared by all rounds, so comments stay on them from one case to the next.
  for (const Case& c : cases) {
    TestTables tables(f.p);
    // Capturing `c` by reference holds because the table with this lambda is destroyed before the
    // loop moves on.
    tables.declarations[ast::Kind::VarDecl] = [&](ast::Node&, program::Program&) -> DeclResult {
      return {c.decls, base::Error()};
    };
    auto [decls, err] = transpileToNode(f.Find<ast::VarDecl>("before"), f.p);
    ASSERT_FALSE(err) << c.kind;
    // The same pointers in the same order: documenting changes the declarations in place and
    // neither drops nor replaces one, not even the BadDecl.
    EXPECT_EQ(decls, c.decls) << c.kind;
    const std::vector<std::string> doc = texts(docOf(c.documented));
    ASSERT_FALSE(doc.empty()) << c.kind;
    // Only the front line is compared. `var` is documented in the first and again in the last
    // case, so its group already holds lines by then, and the new heading must still come first.
    EXPECT_EQ(doc.front(), "// " + c.name + " - transpiled function from " + f.Location(1)) << c.kind;
  }
  // The placeholder is not just comment text. The function had a null Name, and the dispatcher has
  // to give it a real identifier.
  EXPECT_EQ(noName->Name->Name, "zolv_noname");
}

TEST(TranspileToNode, NoDocCommentInsideAFunctionOrBesideAnError) {
  Fixture f("doc.c");
  ASSERT_EQ(f.error, "");
  // Captured by reference below, so one row serves both halves: it succeeds while this is empty
  // and fails once the error is assigned.
  base::Error err;
  TestTables tables(f.p);
  tables.declarations[ast::Kind::VarDecl] = [&](ast::Node& node, program::Program& p) -> DeclResult {
    return {{valueDecl(p.Arena(), token::VAR, static_cast<ast::VarDecl&>(node).Name)}, err};
  };

  // A non-null p.Function is what marks the call as being inside a function. `after` has no other
  // part in this test and is not translated.
  f.p.Function = f.Find<ast::FunctionDecl>("after");
  auto [inside, insideErr] = transpileToNode(f.Find<ast::VarDecl>("before"), f.p);
  // Back to file level before the second half. Otherwise the missing doc comment there could come
  // from being inside a function and would say nothing about the error.
  f.p.Function = nullptr;
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(docOf(inside[0]), nullptr);

  // The error becomes a warning at the node; the declarations stay.
  err = base::Error("half done");
  auto [failed, failedErr] = transpileToNode(f.Find<ast::VarDecl>("documented"), f.p);
  EXPECT_FALSE(failedErr);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(docOf(failed[0]), nullptr);
  EXPECT_EQ(f.p.Messages().back(), "// Warning (*ast.VarDecl): " + f.Location(4) + ":half done");
}

TEST(TranspileToNode, OutsideDeclarationsOnlyWithTheSwitch) {
  // The switch is each run's own: two Programs side by side, the one with
  // it translated first, keep theirs.
  Fixture with("filter.c");
  Fixture without("filter.c");
  ASSERT_EQ(with.error, "");
  ASSERT_EQ(without.error, "");
  with.p.Settings.OutsideStructs = true;
  for (Fixture* run : {&with, &without}) {
    Fixture& f = *run;
    const bool withOutside = f.p.Settings.OutsideStructs;
    auto [decls, err] = transpileToNode(f.unit, f.p);
    EXPECT_FALSE(err);
    std::vector<std::string> functions;
    bool outsideRecord = false;
    bool outsideAlias = false;
    for (goast::Decl* decl : decls) {
      if (auto* function = goast::As<goast::FuncDecl>(decl)) {
        functions.push_back(function->Name->Name);
      } else if (auto* gen = goast::As<goast::GenDecl>(decl)) {
        // Every general declaration of this fixture is expected to be a type with at least one
        // spec. A variable added to filter.c or its header would not fit this cast.
        const std::string& name = goast::Cast<goast::TypeSpec>(gen->Specs.at(0))->Name->Name;
        outsideRecord |= name == "outside";
        outsideAlias |= name == "outside_count";
      }
    }
    // The header's typedef is known either way; only the switch declares
    // its alias, and without it the name stands for its Go type.
    EXPECT_EQ(outsideAlias, withOutside);
    EXPECT_EQ(f.p.TypedefType["outside_count"], "unsigned int");
    // With the switch the alias exists, so the name can stand in the Go output. Without it the
    // name must be followed: outside_count to unsigned int to uint32.
    EXPECT_EQ(types::ResolveType(f.p, "outside_count").value, withOutside ? "outside_count" : "uint32");
    // Registering the header's typedef has to be silent in both runs, so no message may start with
    // the typedef prefix.
    for (const std::string& message : f.p.Messages()) {
      EXPECT_FALSE(message.starts_with("// Warning (*ast.TypedefDecl)")) << message;
    }
    EXPECT_EQ(outsideRecord, withOutside);
    // Without the switch outside_body is dropped although it has a body, since only prototypes and
    // typedefs pass the filter. With it, the header's function comes first, in the order of the
    // unit. The prototype gives no Go function in either run.
    EXPECT_EQ(functions, withOutside ? (std::vector<std::string>{"outside_body", "inside"})
                                     : (std::vector<std::string>{"inside"}));
    // The system header's prototype registers either way.
    auto prototype = f.p.GetFunctionDefinition("outside_prototype");
    ASSERT_TRUE(prototype) << withOutside;
    EXPECT_EQ(prototype->IncludeFile, "testdata/decls/sys/outside.h");
    EXPECT_FALSE(prototype->HaveBody);
  }
}

// Makes the translation of `boom` fail in four ways and checks that the functions on both sides of
// it survive and that the failure leaves exactly one warning.
TEST(TranspileToNode, RecoveryKeepsTheNextDeclaration) {
  const std::vector<int> none;
  struct Case {
    std::string name;
    std::function<void()> fail;
    std::string value;  // %#v of what was caught
  };
  // The expected value shows how each failure is printed: a text in quotes, an error as an
  // errors.errorString. The checked access reports a text, and the standard library exception is
  // printed like an error.
  const Case cases[] = {
      {"text panic", [] { throw base::Panic(std::string("text failure")); }, "\"text failure\""},
      {"error panic", [] { throw base::Panic(base::Error("error failure")); },
       "&errors.errorString{s:\"error failure\"}"},
      {"checked access", [&] { (void)base::At(none, 3); }, "\"runtime error: index out of range [3] with length 0\""},
      {"library exception", [] { throw std::out_of_range("vector::_M_range_check"); },
       "&errors.errorString{s:\"vector::_M_range_check\"}"},
  };
  for (const Case& c : cases) {
    // A new fixture per case, because messages pile up in the Program and the whole list is
    // compared below.
    Fixture f("recovery.c");
    ASSERT_EQ(f.error, "");
    TestTables tables(f.p);
    tables.declarations[ast::Kind::FunctionDecl] = [&](ast::Node& node, program::Program& p) -> DeclResult {
      auto& function = static_cast<ast::FunctionDecl&>(node);
      // The other functions go to the real translator, so `next` gets a real body in which the
      // warning can appear.
      if (function.Name != "boom") return transpileFunctionDecl(function, p);
      // The frame must be open when the failure is thrown, as it supplies the "injected" line of
      // the stack. Frames are listed innermost first, so that line stands before the one of
      // transpileToNode.
      Frame frame("injected", &node);
      c.fail();
      return {};
    };
    auto [decls, err] = transpileToNode(f.unit, f.p);
    EXPECT_FALSE(err) << c.name;
    EXPECT_EQ(f.p.Function, nullptr);

    // The warning's prefix keeps the location text as it is, while the stack lines carry it
    // without surrounding blanks, hence the two forms.
    const std::string at = std::string(base::TrimSpace(f.Location(3)));
    const std::string warning = "// Warning (*ast.FunctionDecl): {prefix: n:boom,t1:int (void),t2:}. " +
                                f.Location(3) + ":transpileToNode: error - panic : " + c.value +
                                ". translator stack:\n\tinjected (*ast.FunctionDecl) " + at +
                                "\n\ttranspileToNode (*ast.FunctionDecl) " + at;
    // Comparing the whole list also proves that `good` and `next` raised no warnings.
    EXPECT_EQ(f.p.Messages(), (std::vector<std::string>{warning})) << c.name;
    std::vector<std::string> functions;
    for (goast::Decl* decl : decls) functions.push_back(goast::Cast<goast::FuncDecl>(decl)->Name->Name);
    ASSERT_EQ(functions, (std::vector<std::string>{"good", "next"})) << c.name;
    // The warning stands, line by line, before the next function's body,
    // the first statement that finishes.
    auto* body = goast::Cast<goast::FuncDecl>(decls[1])->Body;
    ASSERT_FALSE(body->List.empty()) << c.name;
    // The warning sits in the statement list as an expression statement whose identifier's name is
    // the comment text, so it is read back through ExprStmt and Ident.
    auto* comment = goast::As<goast::ExprStmt>(body->List.front());
    ASSERT_NE(comment, nullptr) << c.name;
    EXPECT_EQ(goast::Cast<goast::Ident>(comment->X)->Name, program::MessageComment(warning)) << c.name;
  }
}

// The same recovery with the built-in tables and no injected failure. `pick` has a parameter type
// at index 1 but only one child, so the checked access in the function translator raises the
// panic.
TEST(TranspileToNode, RecoveryFromARealTree) {
  Fixture f("signatures.c");
  ASSERT_EQ(f.error, "");
  auto [decls, err] = transpileToNode(f.Find<ast::FunctionDecl>("pick"), f.p);
  EXPECT_FALSE(err);
  EXPECT_TRUE(decls.empty());
  // The exception left transpileFunctionDecl midway, and p.Function must be null again even so. A
  // stale value would make later file-level declarations look as if they were inside `pick`.
  EXPECT_EQ(f.p.Function, nullptr);
  const std::string at = std::string(base::TrimSpace(f.Location(24)));
  // Calling back() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(f.p.Messages().empty());
  EXPECT_TRUE(f.p.Messages().back().ends_with(
      ":transpileToNode: error - panic : \"runtime error: index out of range [1] with length 1\". "
      "translator stack:\n\ttranspileFunctionDecl (*ast.FunctionDecl) " +
      at + "\n\ttranspileToNode (*ast.FunctionDecl) " + at))
      << f.p.Messages().back();
}

TEST(TranspileTranslationUnitDecl, RecordErrorsInOneTreeWarning) {
  // Both records fail as one whose translation cannot go on.
  const DeclTranslator failing = [](ast::Node& node, program::Program&) -> DeclResult {
    return {{}, golang::fmt::Errorf("%T failed", &node)};
  };
  Fixture f("records.c");
  ASSERT_EQ(f.error, "");
  TestTables tables(f.p);
  tables.declarations[ast::Kind::RecordDecl] = failing;
  // Calling the unit's translator directly hands the error tree to the caller. The second half
  // goes through transpileToNode, where the same tree becomes a warning and the error is cleared.
  auto [unitDecls, unitErr] = transpileTranslationUnitDecl(*f.unit, f.p);
  EXPECT_EQ(unitErr.Text(),
            "transpileTranslationUnitDecl\n"
            "├──*ast.RecordDecl failed\n"
            "└──*ast.RecordDecl failed\n");
  // Only records fail here, so the variable between them shows that the loop goes on after the
  // first error.
  ASSERT_EQ(unitDecls.size(), 1u);  // `between`
  // The user's three declarations, the two records lost.
  EXPECT_EQ(f.p.TopLevelDeclarations, 3u);
  EXPECT_EQ(f.p.LostDeclarations, 2u);

  // A second Program is needed: the first one's counters have already moved, and its replaced row
  // does not apply to g.p.
  Fixture g("records.c");
  ASSERT_EQ(g.error, "");
  TestTables gTables(g.p);
  gTables.declarations[ast::Kind::RecordDecl] = failing;
  auto [decls, err] = transpileToNode(g.unit, g.p);
  EXPECT_FALSE(err);
  ASSERT_EQ(decls.size(), 1u);
  // Located at the unit, which has no position: the working folder.
  EXPECT_EQ(g.p.Messages(), (std::vector<std::string>{"// Warning (*ast.TranslationUnitDecl):  " + base::Abs("").value +
                                                      ":0 :" + unitErr.Text()}));
  // No doc comment for the unit, so the warning is still pending.
  EXPECT_EQ(g.p.GetMessageComments().size(), 1u);
}

TEST(TranspileToNode, KindsOfCppInput) {
  Fixture f("cpp.cpp");
  // Unlike the C tests, this one requires only a tree. The error text is printed if there is none,
  // but an error beside a usable tree does not stop the test.
  ASSERT_NE(f.unit, nullptr) << f.error;
  std::vector<std::string> records;
  TestTables tables(f.p);
  // The row notes each name and returns no declarations, so `Plain` is absent from the result and
  // the two entries checked below are the class and the function.
  tables.declarations[ast::Kind::RecordDecl] = [&](ast::Node& node, program::Program&) -> DeclResult {
    records.push_back(static_cast<ast::RecordDecl&>(node).Name);
    return {};
  };
  auto [decls, err] = transpileToNode(f.unit, f.p);
  EXPECT_FALSE(err);
  // The struct takes the C path; the class goes to the class translator.
  EXPECT_EQ(records, (std::vector<std::string>{"Plain"}));
  ASSERT_EQ(decls.size(), 2u);
  EXPECT_EQ(goast::Cast<goast::TypeSpec>(goast::Cast<goast::GenDecl>(decls[0])->Specs.at(0))->Name->Name, "Klass");
  EXPECT_EQ(goast::Cast<goast::FuncDecl>(decls[1])->Name->Name, "unnamed");
  // Only the warnings of the function's return: the class has nothing but
  // its access specifier and field (clang's definition data and the class's
  // implicit self-declaration are not in the tree), and the linkage block and
  // the lone semicolon give nothing.
  for (const std::string& message : MessagesFrom(f.p, 0)) {
    EXPECT_TRUE(message.starts_with("// Warning (*ast.ImplicitCastExpr)") ||
                message.starts_with("// Warning (*ast.ReturnStmt)"))
        << message;
  }
}

TEST(TranspileToNode, UnknownKindsAndEmptyNodes) {
  Fixture f("doc.c");
  ASSERT_EQ(f.error, "");
  // With the switch on, no declaration is left out for the file it comes from, so the results
  // below depend on the node's kind alone.
  f.p.Settings.OutsideStructs = true;
  auto [none, noneErr] = transpileToNode(nullptr, f.p);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(noneErr);

  // A node built by hand: a FieldDecl has no translator in the declaration table. File and line
  // are set because the warning prints them.
  ast::FieldDecl field;
  field.Pos.File = f.path;
  field.Pos.Line = 2;
  field.Name = "x";
  auto [decls, err] = transpileToNode(&field, f.p);
  EXPECT_TRUE(decls.empty());
  EXPECT_FALSE(err);
  ASSERT_EQ(f.p.Messages().size(), 1u);
  // Only the start is compared, as the rest of the message is a dump of the whole node.
  EXPECT_TRUE(f.p.Messages()[0].starts_with("// Warning (*ast.FieldDecl): " + f.Location(2) +
                                            ":cannot transpile to node: &ast.FieldDecl{Addr:0x0, Pos:ast.Position{"))
      << f.p.Messages()[0];

  // An empty declaration with children is reported; one without is not.
  ast::EmptyDecl lone;
  lone.Pos = field.Pos;
  base::IgnoreError(transpileToNode(&lone, f.p).err);
  // Still the one message of the FieldDecl, so the childless node added none.
  EXPECT_EQ(f.p.Messages().size(), 1u);
  // The same node is used again, so the child is the only difference between the silent call and
  // the reported one.
  lone.AddChild(&field);
  base::IgnoreError(transpileToNode(&lone, f.p).err);
  ASSERT_EQ(f.p.Messages().size(), 2u);
  EXPECT_EQ(f.p.Messages()[1], "// Warning (*ast.EmptyDecl): " + f.Location(2) + ":EmptyDecl is not transpiled");
}

}  // namespace
}  // namespace zolv::transpiler
