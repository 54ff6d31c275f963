/*
 * Checks token numbers, spellings, precedences and keyword lookup, and then the arithmetic of
 * positions. A few values are pinned by hand, while the full table is compared as text with the
 * oracle's tokens.txt under GOORACLE_DIR. The position tests build a small FileSet with known line
 * starts and compare resolved positions mostly through their printed form.
 */
#include "golang/token/token.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "base/panic.h"

namespace golang::token {
namespace {

TEST(Token, NumbersSpellingsAndPrecedences) {
  // The numbers show in Go's %#v of nodes.
  EXPECT_EQ(NEQ, 44);
  // SUB has no explicit number in the enum; it follows from ADD = 12.
  EXPECT_EQ(SUB, 13);
  EXPECT_EQ(INT, 5);
  struct Case {
    Token tok;
    std::string_view text;
    int precedence;
  };
  const Case cases[] = {
      {ILLEGAL, "ILLEGAL", 0}, {EOF_, "EOF", 0},      {IDENT, "IDENT", 0},  {STRING, "STRING", 0},
      {LOR, "||", 1},          {LAND, "&&", 2},       {EQL, "==", 3},       {NEQ, "!=", 3},
      {GEQ, ">=", 3},          {ADD, "+", 4},         {OR, "|", 4},         {XOR, "^", 4},
      {MUL, "*", 5},           {AND_NOT, "&^", 5},    {SHR, ">>", 5},       {ASSIGN, "=", 0},
      {ADD_ASSIGN, "+=", 0},   {DEFINE, ":=", 0},     {ARROW, "<-", 0},     {NOT, "!", 0},
      {FUNC, "func", 0},       {FALLTHROUGH, "fallthrough", 0},             {TILDE, "~", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String(c.tok), c.text);
    EXPECT_EQ(Precedence(c.tok), c.precedence) << c.text;
  }
  // 3 is a gap in the numbering, so this takes the fallback text.
  EXPECT_EQ(String(static_cast<Token>(3)), "token(3)");
}

TEST(Token, TableEqualsGos) {
  // "number\tspelling\tprecedence" per token, from the oracle.
  std::ifstream in(std::string(GOORACLE_DIR) + "/tokens.txt");
  // Stops here when the file cannot be opened, so that a missing oracle is not reported as a table
  // mismatch.
  ASSERT_TRUE(in) << "no token table from the Go oracle in " << GOORACLE_DIR;
  std::ostringstream go;
  go << in.rdbuf();
  std::string ours;
  for (Token t : AllTokens()) {
    // Token converts to an integer, so to_string writes the number and not a character. The order
    // of AllTokens is compared along with the contents.
    ours += std::to_string(t) + "\t" + std::string(String(t)) + "\t" + std::to_string(Precedence(t)) + "\n";
  }
  EXPECT_EQ(ours, go.str());
}

TEST(Token, KeywordLookup) {
  for (int t = BREAK; t <= VAR; ++t) {
    const Token tok = static_cast<Token>(t);
    EXPECT_EQ(Lookup(String(tok)), tok);
    EXPECT_TRUE(IsKeyword(tok));
    EXPECT_TRUE(IsKeyword(String(tok)));
  }
  // The names take different ways out of Lookup: "", "_" and "x" are too short, "Func" fails the
  // first-letter check, and "breaks" is compared with "break" in its bucket.
  for (std::string_view name : {"main", "Func", "", "_", "iota", "nil", "breaks", "x"}) {
    EXPECT_EQ(Lookup(name), IDENT) << name;
  }
  EXPECT_TRUE(IsLiteral(CHAR));
  EXPECT_FALSE(IsLiteral(FUNC));
  EXPECT_TRUE(IsOperator(TILDE));
  EXPECT_TRUE(IsOperator(COLON));
  EXPECT_FALSE(IsOperator(IDENT));
}

TEST(Position, Texts) {
  EXPECT_EQ((Position{"a.go", 10, 3, 7}).String(), "a.go:3:7");
  EXPECT_EQ((Position{"", 10, 3, 7}).String(), "3:7");
  EXPECT_EQ((Position{"a.go", 0, 0, 0}).String(), "a.go");
  EXPECT_EQ(Position{}.String(), "-");
}

TEST(FileSet, BasesStartAtOneAndFilesTakeTheirRange) {
  FileSet fset;
  EXPECT_EQ(fset.Base(), 1);
  // The tab is at offset 3, "é" at 4 and 5, the second line feed at 6 and "x" at 7, 8 bytes in
  // all. Lines therefore start at 0, 3 and 7.
  const std::string src = "ab\n\té\nx";
  File* a = fset.AddFile("a.go", -1, static_cast<int>(src.size()));
  EXPECT_EQ(a->Base(), 1);
  a->AddLine(3);
  a->AddLine(7);
  File* b = fset.AddFile("", -1, 4);
  EXPECT_EQ(b->Base(), 1 + static_cast<int>(src.size()) + 1);

  // Pos 1 is line 1, column 1 of the first file: a valid position.
  EXPECT_EQ(fset.PositionOf(1).String(), "a.go:1:1");
  // Columns count bytes: the tab is one, "é" two.
  EXPECT_EQ(fset.PositionOf(a->PosAt(4)).String(), "a.go:2:2");
  // Offset 6 minus the line start 3, plus 1, is column 4.
  EXPECT_EQ(fset.PositionOf(a->PosAt(6)).String(), "a.go:2:4");
  EXPECT_EQ(fset.PositionOf(a->PosAt(7)).String(), "a.go:3:1");
  // The end of a file has a position of its own.
  EXPECT_EQ(fset.PositionOf(a->PosAt(a->Size())).String(), "a.go:3:2");
  EXPECT_EQ(fset.PositionOf(b->PosAt(2)).String(), "1:3");
  EXPECT_EQ(fset.PositionOf(NoPos).String(), "-");
  // The last file, b, owns 10 to 14, far below this position.
  EXPECT_EQ(fset.PositionOf(10000).String(), "-");
  EXPECT_EQ(fset.FileOf(b->Base()), b);
  EXPECT_EQ(a->Offset(a->PosAt(5)), 5);
  EXPECT_EQ(a->Line(a->PosAt(5)), 2);

  // Lines must grow; others are ignored.
  a->AddLine(5);
  // Offset 5 is below the last start, 7, so the count stays at three.
  EXPECT_EQ(a->LineCount(), 3);
  // Base 2 lies inside the first file's range, and the next free base is 15.
  EXPECT_THROW(fset.AddFile("c.go", 2, 1), base::Panic);
}

}  // namespace
}  // namespace golang::token
