/*
 * Checks the marking of Go names from single texts up to a whole syntax tree. The text tests call
 * the marking functions directly with an explicit GOPATH value, and several run the fast and the
 * literal version on the same input so that both must agree. The tree test parses real dump lines,
 * links the nodes by hand and then runs the full pass. That pass reads GOPATH from the
 * environment, so the test has to fix the variable first.
 */
#include "zolv/keywords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "zolv/ast/parse.h"

namespace zolv {
namespace {

using ast::Node;

// Sets GOPATH for one test and restores it afterwards.
class ScopedGopath {
 public:
  explicit ScopedGopath(const char* value) {
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive a later setenv or unsetenv.
    if (const char* old = std::getenv("GOPATH")) old_ = old;
    if (value == nullptr) {
      unsetenv("GOPATH");
    } else {
      setenv("GOPATH", value, 1);
    }
  }
  ~ScopedGopath() {
    if (old_) {
      setenv("GOPATH", old_->c_str(), 1);
    } else {
      unsetenv("GOPATH");
    }
  }

 private:
  // Empty means that GOPATH was not set at all, which the destructor restores by unsetting it; a
  // GOPATH set to an empty text is kept as a value.
  std::optional<std::string> old_;
};

ast::NodePtr Read(std::string_view line) {
  ast::ParseResult parsed = ast::Parse(line);
  // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. A failed parse is
  // reported with its error text and the caller still gets whatever node there is.
  EXPECT_FALSE(parsed.err) << parsed.err.Text();
  return std::move(parsed.node);
}

TEST(GoKeywords, TableAndWordBytes) {
  EXPECT_EQ(goKeywords.size(), 71u);
  EXPECT_EQ(goKeywords.front(), "break");
  EXPECT_EQ(goKeywords.back(), "ComplexType");
  EXPECT_EQ(letters.size(), 39u);
  EXPECT_TRUE(isLetter('a'));
  EXPECT_TRUE(isLetter('Q'));  // lower-cased first
  EXPECT_TRUE(isLetter('<'));
  EXPECT_TRUE(isLetter('_'));
  EXPECT_FALSE(isLetter(' '));
  EXPECT_FALSE(isLetter('*'));
  EXPECT_FALSE(isLetter(0xC3));
  EXPECT_FALSE(isLetter(0xE9));
}

TEST(GoKeywords, MarkingOneText) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  // A word counts only when both neighbours are outside the word bytes. "goto" gets one mark
  // because the "go" in it is followed by "t", "IntegerType" is not marked again for "Type", and
  // "<len>" stays because the angle brackets are word bytes. "struct" and "int" are simply not in
  // the table.
  const Case cases[] = {
      {"len", "len_"},
      {"struct string", "struct string_"},
      {"unsigned int", "unsigned int"},
      {"char *", "char *"},
      {"Type1", "Type1_"},
      {"IntegerType", "IntegerType_"},
      {"goto", "goto_"},
      {"_Bool", "_Bool"},
      {"_", "__"},
      {"<len>", "<len>"},
      {"len(x)", "len_(x)"},
      {"int (*)(string, map)", "int (*)(string_, map_)"},
      {"/usr/go/src/a.h:3:1", "/usr/go_/src/a.h:3:1"},
      {"caf\xc3\xa9" "len", "caf\xc3\xa9len_"},  // bytes of 128 and above are boundaries
      {"Len", "Len"},                           // case-sensitive
      {"type:type", "type_:type_"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text(c.text);
    markGoKeywords(text, "");
    EXPECT_EQ(text, c.want) << c.text;
    std::string literal(c.text);
    markGoKeywordsLiterally(literal, "");
    EXPECT_EQ(literal, c.want) << c.text;
  }
}

TEST(GoKeywords, OnlyAHundredOccurrencesOfAWordAreExamined) {
  std::string text;
  // One occurrence more than the limit, so exactly the last "len" must stay unmarked. The inserted
  // "_" does not use up the limit, as the search goes on behind the word it has just examined.
  for (int i = 0; i < 101; ++i) text += "len ";
  std::string want;
  for (int i = 0; i < 100; ++i) want += "len_ ";
  want += "len ";
  for (auto mark : {markGoKeywords, markGoKeywordsLiterally}) {
    std::string marked = text;
    mark(marked, "");
    EXPECT_EQ(marked, want);
  }
  // Occurrences that are not whole count too.
  std::string mixed;
  // Each "lenx" contains "len" and counts as examined although it is not marked. The 100 of them
  // exhaust the limit, so the whole word at the end is never reached.
  for (int i = 0; i < 100; ++i) mixed += "lenx ";
  mixed += "len";
  std::string marked = mixed;
  markGoKeywords(marked, "");
  EXPECT_EQ(marked, mixed);
}

TEST(GoKeywords, GopathIsReplacedFirst) {
  std::string text = "/home/u/go/src/x.h:1:1 /home/u/go";
  // The order matters: if "go" were marked first, the path would read "/home/u/go_" and the value
  // would no longer be found in it.
  markGoKeywords(text, "/home/u/go");
  EXPECT_EQ(text, "GOPATH/src/x.h:1:1 GOPATH");
  std::string short_value = "cargo";
  // The GOPATH value is replaced wherever it occurs, with no check of its neighbours, so a short
  // one also changes the inside of a word.
  markGoKeywords(short_value, "go");
  EXPECT_EQ(short_value, "carGOPATH");
}

TEST(GoKeywords, ShortcutAgreesWithTheLiteralAlgorithm) {
  // Texts made of table words, their neighbours and separators.
  const std::string_view pieces[] = {"len", "_", "Type", "Type1", "go", "goto", "x", "<", ">", " ", "*", "(",
                                     ":", "\xc3", "1", "S", "string", "IntegerType", "__", "int"};
  // The fixed seed gives the same texts in every run, so a disagreement can be repeated. Lengths
  // run from 0 to 11 pieces, which includes the empty text.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    std::string fast = text;
    std::string literal = text;
    markGoKeywords(fast, "");
    markGoKeywordsLiterally(literal, "");
    ASSERT_EQ(fast, literal) << text;
  }
}

TEST(AvoidGoKeywords, FieldsOfRealRecords) {
  // Must come before the pass, which reads the variable when it is called.
  ScopedGopath gopath("/home/u/gopath");
  ast::Arena arena;
  auto adopt = [&](std::string_view line) { return arena.Adopt(Read(line)); };
  Node* unit = adopt("TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>");
  Node* var = adopt("VarDecl 0x2 </src/go/x.h:1:1, col:9> /src/go/x.h:1:5 len 'struct string':'struct string'");
  Node* ref = adopt("DeclRefExpr 0x3 <col:10> 'int' lvalue Var 0x2 'len' 'int'");
  Node* integer = adopt("IntegerLiteral 0x4 <col:3> 'int' 7");
  Node* string = adopt("StringLiteral 0x5 <col:34> 'char[4]' lvalue \"len\"");
  Node* in_string = adopt("DeclRefExpr 0x6 <col:10> 'int' lvalue Var 0x2 'len' 'int'");
  Node* constant = adopt("ConstantExpr 0x7 <col:20> 'int'");
  Node* call = adopt("CXXMemberCallExpr 0x8 <col:10, col:17> 'len'");
  Node* header = adopt("VarDecl 0x9 </home/u/gopath/src/y.h:1:1, col:9> /home/u/gopath/src/y.h:1:5 x 'int'");
  unit->AddChild(var);
  // A null child stands for an empty entry in the dump; the walk must step over it. The null in
  // the root list below checks the same at the top level.
  unit->AddChild(nullptr);
  var->AddChild(ref);
  unit->AddChild(integer);
  unit->AddChild(string);
  // Placed under the string literal to show that the whole subtree is skipped, not just the
  // literal itself: the same record under `var` does get its name marked.
  string->AddChild(in_string);
  unit->AddChild(constant);
  unit->AddChild(call);
  unit->AddChild(header);
  // A table word is put in by hand, since the parsed 7 would stay unchanged even if the field were
  // wrongly visited.
  ast::As<ast::IntegerLiteral>(integer)->Value = "len";
  ast::As<ast::ConstantExpr>(constant)->Value = "len";

  std::vector<Node*> tree = {unit, nullptr};
  avoidGoKeywords(tree);
  avoidGoKeywords({});

  auto* var_decl = ast::As<ast::VarDecl>(var);
  EXPECT_EQ(var_decl->Name, "len_");
  EXPECT_EQ(var_decl->Type, "struct string_");
  EXPECT_EQ(var_decl->Type2, "struct string_");
  EXPECT_EQ(var_decl->Position2, "/src/go_/x.h:1:5");  // a text field, marked
  EXPECT_EQ(var_decl->Pos.File, "/src/go/x.h");        // positions are not
  EXPECT_EQ(ast::As<ast::DeclRefExpr>(ref)->Name, "len_");
  EXPECT_EQ(ast::As<ast::IntegerLiteral>(integer)->Value, "len");
  EXPECT_EQ(ast::As<ast::ConstantExpr>(constant)->Value, "len");
  EXPECT_EQ(ast::As<ast::StringLiteral>(string)->Value, "len");
  EXPECT_EQ(ast::As<ast::DeclRefExpr>(in_string)->Name, "len");
  // The type belongs to the record held inside the call node, which is not one of the node's own
  // text fields.
  EXPECT_EQ(ast::As<ast::CXXMemberCallExpr>(call)->CallExpr->Type, "len");
  EXPECT_EQ(ast::As<ast::VarDecl>(header)->Position2, "GOPATH/src/y.h:1:5");
}

}  // namespace
}  // namespace zolv
