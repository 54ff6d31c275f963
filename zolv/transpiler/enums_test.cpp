// Enumerations from the clang 14 dump of testdata/enums/enums.c.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/panic.h"
#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/enums.h"
#include "zolv/transpiler/enums_test_rows.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/test_support.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {
namespace {

namespace goast = golang::ast;
using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::NodesOf;
using testing::OperatorRows;
using testing::TestTables;
using testing::ShortWarnings;

// The enumerations of the fixture named `name`, in source order.
std::vector<ast::EnumDecl*> enumsNamed(Fixture& f, std::string_view name) {
  std::vector<ast::EnumDecl*> found;
  for (ast::EnumDecl* decl : NodesOf<ast::EnumDecl>(f.unit)) {
    // The name is compared as it stands in the tree, and an empty one finds unnamed enumerations.
    // Look declarations up before translating them, since transpileEnumDecl may rewrite Name.
    if (decl->Name == name) found.push_back(decl);
  }
  return found;
}

// Messages from index `from` on, each passed through ShortWarnings so that it can be compared
// whole. Where the cut detail matters, a test reads MessagesFrom instead.
std::vector<std::string> shortMessages(const program::Program& p, size_t from) {
  std::vector<std::string> messages;
  for (const std::string& message : MessagesFrom(p, from)) messages.push_back(ShortWarnings(message));
  return messages;
}

// The cases follow the counter through its states. In color, RED = 5 moves it to 6, which GREEN
// takes; BLUE = -2 moves it to -1, which WHITE takes. In flags, 1 << 3 leaves the number unknown,
// so FLAG_NEXT becomes FLAG_BIG plus offset 1 and FLAG_LAST plus offset 2.
TEST(TranspileEnumDecl, ValuesCountersAndRegistry) {
  struct Case {
    std::string name;
    std::string go;
    std::map<std::string, std::string> registered;  // enumerator -> its enum type
  };
  const Case cases[] = {
      {"", "const (\n\tA int32 = 0\n\tB       = 1\n\tC       = 2\n)\n",
       {{"A", "enum int32"}, {"B", "enum int32"}, {"C", "enum int32"}}},
      {"color",
       "type color = int32\n"
       "const (\n\tRED   color = 5\n\tGREEN       = 6\n\tBLUE        = -2\n\tWHITE       = -1\n)\n",
       {{"RED", "enum color"}, {"GREEN", "enum color"}, {"BLUE", "enum color"}, {"WHITE", "enum color"}}},
      // The minimum pattern of headers folds to the chosen literal.
      {"limits",
       "type limits = int32\n"
       "const (\n\tSMALL       limits = 4\n\tAFTER_SMALL        = 5\n\tLARGE              = 2\n"
       "\tAFTER_LARGE        = 3\n)\n",
       {}},
      // A shift stays as written; what follows counts on from it.
      {"flags",
       "type flags = int32\n"
       "const (\n\tFLAG_NONE flags = 0\n\tFLAG_BIG        = 1 << 3\n\tFLAG_NEXT       = FLAG_BIG + 1\n"
       "\tFLAG_LAST       = FLAG_BIG + 2\n)\n",
       {}},
      {"letters",
       "type letters = int32\n"
       "const (\n\tLETTER_A letters = 'a'\n\tLETTER_B         = LETTER_A + 1\n\tLETTER_C         = LETTER_A + 2\n)\n",
       {}},
      {"single", "type single = int32\nconst (\n\tONLY single = 0\n)\n", {{"ONLY", "enum single"}}},
      // A reference, a complement and a negated character keep their
      // operators.
      {"derived",
       "type derived = int32\n"
       "const (\n\tFIRST       derived = 3\n\tALSO_FIRST          = FIRST\n\tAFTER_FIRST         = ALSO_FIRST + 1\n"
       "\tMASK                = ^0\n\tAFTER_MASK          = MASK + 1\n\tMINUS_CHAR          = -'a'\n"
       "\tAFTER_MINUS         = MINUS_CHAR + 1\n)\n",
       {}},
  };
  for (const Case& c : cases) {
    // Each case gets a program of its own, because defined types, registered enumerators and
    // messages pile up in it and the checks below expect only this enumeration's.
    Fixture f("enums", "enums.c");
    ASSERT_EQ(f.error, "");
    OperatorRows rows(f.p);
    std::vector<ast::EnumDecl*> decls = enumsNamed(f, c.name);
    // Exactly one match is required, so that a name declared twice in the fixture cannot have just
    // its first declaration tested.
    ASSERT_EQ(decls.size(), 1u) << c.name;

    DeclResult r = transpileEnumDecl(*decls.front(), f.p);
    ASSERT_FALSE(r.err) << c.name;
    EXPECT_EQ(GoText(r.value), c.go) << c.name;
    EXPECT_EQ(shortMessages(f.p, 0), std::vector<std::string>{}) << c.name;
    // Only the enumerators listed are looked up; a case with an empty map leaves the registry
    // unchecked.
    for (const auto& [enumerator, type] : c.registered) {
      EXPECT_EQ(f.p.EnumConstantToEnum[enumerator], type) << enumerator;
    }
    // An unnamed enumeration gets no alias, so it must not define the empty name as a type either.
    EXPECT_EQ(f.p.IsTypeAlreadyDefined(c.name), !c.name.empty()) << c.name;
  }
}

// Names that are Go keywords are renamed alike in the alias and in the
// block's type.
TEST(TranspileEnumDecl, GoKeywordsAsNames) {
  Fixture f("enums", "enums.c");
  ASSERT_EQ(f.error, "");
  DeclResult r = transpileEnumDecl(*enumsNamed(f, "func").front(), f.p);
  ASSERT_FALSE(r.err);
  EXPECT_EQ(GoText(r.value),
            "type func_zolv_postfix = int32\n"
            "const (\n\ttype_zolv_postfix  func_zolv_postfix = 1\n\trange_zolv_postfix                   = 2\n)\n");
  // The registry is keyed by the C spelling and holds the C type name: the Go postfix appears in
  // the generated text only.
  EXPECT_EQ(f.p.EnumConstantToEnum["type"], "enum func");
}

// A second declaration of the enumeration (or a typedef that declared the
// name first) does not repeat the alias.
TEST(TranspileEnumDecl, AliasOnlyOnce) {
  Fixture f("enums", "enums.c");
  ASSERT_EQ(f.error, "");
  std::vector<ast::EnumDecl*> decls = enumsNamed(f, "later");
  ASSERT_EQ(decls.size(), 2u);
  // The order matters: translating the first declaration defines the type, and that is what makes
  // the second leave out its alias. The first has no enumerators, hence its empty block.
  DeclResult first = transpileEnumDecl(*decls[0], f.p);
  DeclResult second = transpileEnumDecl(*decls[1], f.p);
  EXPECT_EQ(GoText(first.value), "type later = int32\nconst ()\n");
  // Without an alias of its own, the block still types its first entry with the name declared
  // earlier.
  EXPECT_EQ(GoText(second.value), "const (\n\tLATE later = 7\n)\n");
  EXPECT_EQ(f.p.EnumConstantToEnum["LATE"], "enum later");
}

TEST(TranspileEnumDecl, NameLosesItsKeywordAndBecomesGoName) {
  Fixture f("enums", "enums.c");
  ASSERT_EQ(f.error, "");
  ast::EnumDecl* single = enumsNamed(f, "single").front();
  // The prefix is put on by hand, as the lookup above found the node without it.
  single->Name = "enum single";
  DeclResult r = transpileEnumDecl(*single, f.p);
  // The C tree itself is changed, not just the Go text, so later readers of the node see the bare
  // name.
  EXPECT_EQ(single->Name, "single");
  EXPECT_EQ(GoText(r.value), "type single = int32\nconst (\n\tONLY single = 0\n)\n");
}

TEST(TranspileEnumDeclWithType, ProblemsBecomeWarnings) {
  // A child that is no enumerator is skipped.
  {
    Fixture f("enums", "enums.c");
    ASSERT_EQ(f.error, "");
    OperatorRows rows(f.p);
    ast::EnumDecl* color = enumsNamed(f, "color").front();
    // A literal already inside the enumeration serves as the foreign child, which saves building a
    // node.
    ast::Node* literal = NodesOf<ast::IntegerLiteral>(color).front();
    // Index 1 puts it between RED and GREEN. GREEN must still be 6, which shows that a skipped
    // child does not advance the counter.
    color->ChildNodes.insert(color->ChildNodes.begin() + 1, literal);
    // Called below transpileEnumDecl, so the result is the block alone, without an alias.
    DeclResult r = transpileEnumDeclWithType(*color, f.p, "color");
    EXPECT_EQ(GoText(r.value), "const (\n\tRED   color = 5\n\tGREEN       = 6\n\tBLUE        = -2\n\tWHITE       = -1\n)\n");
    // The warning is attached to the child, not to the enumeration, so it names the literal's
    // type.
    EXPECT_EQ(shortMessages(f.p, 0),
              std::vector<std::string>{"// Warning (*ast.IntegerLiteral): unsupported type `*ast.IntegerLiteral` in enum"});
  }
  // Statements a value needs are dropped; a value of no countable kind is
  // kept, and what follows counts on from it.
  {
    Fixture f("enums", "enums.c");
    ASSERT_EQ(f.error, "");
    TestTables tables(f.p);
    // This row stands in for the translator of 'a'. A call is neither literal, identifier, binary
    // nor unary expression, so it reaches the counter's last branch and draws its warning. One
    // statement before and two after give the (1)(2) in the other warning.
    tables.expressions[ast::Kind::CharacterLiteral] = [](ast::Node&, program::Program& p, bool) {
      goast::Arena& arena = p.Arena();
      return ExprResult::Of(util::NewCallExpr(arena, "size", {}), "int")
          .WithStmts({util::NewCommentStmt(arena, "// before")},
                     {util::NewCommentStmt(arena, "// after"), util::NewCommentStmt(arena, "// after")});
    };
    // Only LETTER_A has a value and so passes through the row; the other two are built from the
    // counter as LETTER_A plus 1 and plus 2.
    DeclResult r = transpileEnumDeclWithType(*enumsNamed(f, "letters").front(), f.p, "letters");
    EXPECT_EQ(GoText(r.value),
              "const (\n\tLETTER_A letters = size()\n\tLETTER_B         = LETTER_A + 1\n"
              "\tLETTER_C         = LETTER_A + 2\n)\n");
    // Dropped statements are reported before the value's kind is examined, which fixes the order
    // of the two. Both are attached to the enumeration.
    EXPECT_EQ(shortMessages(f.p, 0),
              (std::vector<std::string>{"// Warning (*ast.EnumDecl): check - added in code : (1)(2)",
                                        "// Warning (*ast.EnumDecl): add support of continues counter for Go type"}));
    // The shortened form lacks the dump of the Go value, so the full text is searched for it, once
    // the size check has made index 1 valid.
    ASSERT_EQ(MessagesFrom(f.p, 0).size(), 2u);
    EXPECT_NE(MessagesFrom(f.p, 0)[1].find("Go type : &ast.CallExpr{"), std::string::npos) << MessagesFrom(f.p, 0)[1];
  }
}

// A value that fails to translate costs the enumeration, as a warning of
// the declaration dispatcher.
TEST(TranspileEnumDecl, FailingValueLosesTheEnumeration) {
  Fixture f("enums", "enums.c");
  ASSERT_EQ(f.error, "");
  TestTables tables(f.p);
  // The dispatcher wraps this error in its own text, and transpileEnumConstantDecl throws it as a
  // panic, which is why the message below reads "cannot transpileToExpr. err = no value".
  tables.expressions[ast::Kind::IntegerLiteral] = [](ast::Node&, program::Program&, bool) {
    return ExprResult::Failed(base::Error("no value"));
  };
  ast::EnumDecl* color = enumsNamed(f, "color").front();
  // Called directly, the panic reaches the caller and leaves no message behind; the single message
  // counted below comes from the second call.
  EXPECT_THROW(transpileEnumDecl(*color, f.p), base::Panic);

  // The same node goes through the declaration dispatcher, which catches the panic. The result is
  // empty: one bad value costs the whole block, not just its enumerator.
  DeclResult r = transpileToNode(color, f.p);
  EXPECT_TRUE(r.value.empty());
  std::vector<std::string> messages = shortMessages(f.p, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("panic : &errors.errorString{s:\"cannot transpileToExpr. err = no value\"}"),
            std::string::npos)
      << messages[0];
  // The message also names the translator that was running when the panic was raised, with the
  // type of its node.
  EXPECT_NE(messages[0].find("transpileEnumConstantDecl (*ast.EnumConstantDecl)"), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace zolv::transpiler
