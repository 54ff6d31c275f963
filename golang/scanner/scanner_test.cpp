/*
 * Runs the tokenizer over short Go sources and compares tokens, positions and messages with fixed
 * texts, then tests the error list on its own. Table cases go through one helper, which registers
 * a file of exactly the source's size, scans until the end token and flattens what it saw into two
 * strings, so a mismatch shows the whole token stream at once. Behaviour the table does not cover,
 * such as repeated end tokens, the file's line count and the order of reported errors, has
 * separate tests that call the scanner or the list directly.
 */
#include "golang/scanner/scanner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golang/strconv/strconv.h"

namespace golang::scanner {
namespace {

using namespace std::string_view_literals;

// Scans `src` and writes each token as "line:col=TOKEN" followed by its
// literal in Go's %q form, and the errors as "line:col: message" joined by
// "; ". The same form, printed from Go's go/scanner, gave the expected texts.
struct ScanOutput {
  // Tokens in scan order, one space apart. An operator has an empty literal and shows only its
  // name, so in 1:3=:= the first equals sign is the separator and the rest is the token.
  std::string tokens;
  // Messages in the order they were reported, not sorted or merged: a NUL byte gives two of them,
  // both at 1:2.
  std::string errors;
};

// The empty file name makes positions print as line:col alone. The result owns its strings, so it
// stays valid after the scanner and the file set are gone.
ScanOutput ScanAll(std::string_view src, unsigned mode) {
  token::FileSet fset;
  token::File* file = fset.AddFile("", -1, static_cast<int>(src.size()));
  ScanOutput out;
  Scanner s;
  // The handler appends to `out` by reference while the scanner runs, so `out` has to be declared
  // before the scanner is set up.
  s.Init(
      file, src,
      [&](const token::Position& pos, std::string_view msg) {
        if (!out.errors.empty()) out.errors += "; ";
        out.errors += pos.String() + ": " + std::string(msg);
      },
      mode);
  // The bound ends the test even if the scanner stops advancing; the text would then lack its
  // closing EOF and fail the comparison. A case must therefore stay below 1000 tokens.
  for (int guard = 0; guard < 1000; ++guard) {
    Scanned t = s.Scan();
    if (!out.tokens.empty()) out.tokens += ' ';
    out.tokens += fset.PositionOf(t.pos).String() + "=" + std::string(token::String(t.tok));
    // The literal may point into the scanner's buffer, so it is copied into the text here, before
    // the next Scan can overwrite it.
    if (!t.lit.empty()) out.tokens += strconv::Quote(t.lit);
    if (t.tok == token::EOF_) break;
  }
  return out;
}

// Columns count bytes from 1: in "é ǅ" the first letter takes two bytes and the space one, so the
// second identifier starts at column 4. A source that contains a NUL needs the sv suffix, because
// a view made from a plain literal ends at the first NUL.
struct ScanCase {
  std::string_view src;
  std::string_view tokens;
  std::string_view errors;
};

// Checked with Go 1.19.8's go/scanner in ScanComments mode.
const ScanCase kCases[] = {
      {"x := 1\n",
       R"(1:1=IDENT"x" 1:3=:= 1:6=INT"1" 1:7=;"\n" 1:8=EOF)",
       ""},
      {"return\n}",
       R"(1:1=return"return" 1:7=;"\n" 2:1=} 2:2=;"\n" 2:2=EOF)",
       ""},
      {"a /* c */ + b",
       R"(1:1=IDENT"a" 1:3=COMMENT"/* c */" 1:11=+ 1:13=IDENT"b" 1:14=;"\n" 1:14=EOF)",
       ""},
      {"a /* multi\nline */ b",
       R"(1:1=IDENT"a" 1:3=;"\n" 1:3=COMMENT"/* multi\nline */" 2:9=IDENT"b" 2:10=;"\n" 2:10=EOF)",
       ""},
      {"a // c\nb",
       R"(1:1=IDENT"a" 1:3=;"\n" 1:3=COMMENT"// c" 2:1=IDENT"b" 2:2=;"\n" 2:2=EOF)",
       ""},
      {"a /* c */\nb",
       R"(1:1=IDENT"a" 1:3=;"\n" 1:3=COMMENT"/* c */" 2:1=IDENT"b" 2:2=;"\n" 2:2=EOF)",
       ""},
      {"&^= <<= ... <- ~ && &^ -- ++ != ..",
       R"(1:1=&^= 1:5=<<= 1:9=... 1:13=<- 1:16=~ 1:18=&& 1:21=&^ 1:24=-- 1:27=++ 1:30=!= 1:33=. 1:34=. 1:35=EOF)",
       ""},
      {"0x1p-2 1_000 0o17 0b1 1e3i .5 0777 09.5 0x_1F",
       R"(1:1=FLOAT"0x1p-2" 1:8=INT"1_000" 1:14=INT"0o17" 1:19=INT"0b1" 1:23=IMAG"1e3i" 1:28=FLOAT".5" 1:31=INT"0777" 1:36=FLOAT"09.5" 1:41=INT"0x_1F" 1:46=;"\n" 1:46=EOF)",
       ""},
      {"`a\r\nb`",
       R"(1:1=STRING"`a\nb`" 2:3=;"\n" 2:3=EOF)",
       ""},
      {"\ufeffpackage",
       R"(1:4=package"package" 1:11=EOF)",
       ""},
      {"é ǅ _x x٣",
       R"(1:1=IDENT"é" 1:4=IDENT"ǅ" 1:7=IDENT"_x" 1:10=IDENT"x٣" 1:13=;"\n" 1:13=EOF)",
       ""},
      {"break\ncontinue\nfallthrough\nreturn\ngoto\n",
       R"(1:1=break"break" 1:6=;"\n" 2:1=continue"continue" 2:9=;"\n" 3:1=fallthrough"fallthrough" 3:12=;"\n" 4:1=return"return" 4:7=;"\n" 5:1=goto"goto" 5:6=EOF)",
       ""},
      {"x := 0_1__2",
       R"(1:1=IDENT"x" 1:3=:= 1:6=INT"0_1__2" 1:12=;"\n" 1:12=EOF)",
       R"(1:10: '_' must separate successive digits)"},
      {"x := 09",
       R"(1:1=IDENT"x" 1:3=:= 1:6=INT"09" 1:8=;"\n" 1:8=EOF)",
       R"(1:7: invalid digit '9' in octal literal)"},
      {"x := 1.e+",
       R"(1:1=IDENT"x" 1:3=:= 1:6=FLOAT"1.e+" 1:10=;"\n" 1:10=EOF)",
       R"(1:10: exponent has no digits)"},
      {"x := ٣",
       R"(1:1=IDENT"x" 1:3=:= 1:6=ILLEGAL"٣" 1:8=EOF)",
       R"(1:6: illegal character U+0663 '٣')"},
      {"a\x00"sv,
       R"(1:1=IDENT"a" 1:2=ILLEGAL"\x00" 1:3=;"\n" 1:3=EOF)",
       R"(1:2: illegal character NUL; 1:2: illegal character U+0000)"},
      {"\xff",
       R"(1:1=ILLEGAL"�" 1:2=EOF)",
       R"(1:1: illegal UTF-8 encoding; 1:1: illegal character U+FFFD '�')"},
      {"a \ufeff",
       R"(1:1=IDENT"a" 1:3=ILLEGAL"\ufeff" 1:6=;"\n" 1:6=EOF)",
       R"(1:3: illegal byte order mark)"},
      {"'ab'",
       R"(1:1=CHAR"'ab'" 1:5=;"\n" 1:5=EOF)",
       R"(1:1: illegal rune literal)"},
      {"'\\q'",
       R"(1:1=CHAR"'\\q'" 1:5=;"\n" 1:5=EOF)",
       R"(1:3: unknown escape sequence)"},
      {"'\\ud800'",
       R"(1:1=CHAR"'\\ud800'" 1:9=;"\n" 1:9=EOF)",
       R"(1:3: escape sequence is invalid Unicode code point)"},
      {"'\\U00110000'",
       R"(1:1=CHAR"'\\U00110000'" 1:13=;"\n" 1:13=EOF)",
       R"(1:3: escape sequence is invalid Unicode code point)"},
      {"\"abc",
       R"(1:1=STRING"\"abc" 1:5=;"\n" 1:5=EOF)",
       R"(1:1: string literal not terminated)"},
      {"/* x",
       R"(1:1=COMMENT"/* x" 1:5=EOF)",
       R"(1:1: comment not terminated)"},
      {"`x",
       R"(1:1=STRING"`x" 1:3=;"\n" 1:3=EOF)",
       R"(1:1: raw string literal not terminated)"},
      {"0x",
       R"(1:1=INT"0x" 1:3=;"\n" 1:3=EOF)",
       R"(1:3: hexadecimal literal has no digits)"},
      {"0x1.5",
       R"(1:1=FLOAT"0x1.5" 1:6=;"\n" 1:6=EOF)",
       R"(1:6: hexadecimal mantissa requires a 'p' exponent)"},
      {"1p3",
       R"(1:1=FLOAT"1p3" 1:4=;"\n" 1:4=EOF)",
       R"(1:2: 'p' exponent requires hexadecimal mantissa)"},
      {"0b12",
       R"(1:1=INT"0b12" 1:5=;"\n" 1:5=EOF)",
       R"(1:4: invalid digit '2' in binary literal)"},
      {"0o1.5",
       R"(1:1=FLOAT"0o1.5" 1:6=;"\n" 1:6=EOF)",
       R"(1:4: invalid radix point in octal literal)"},
      {"'\\x4'",
       R"(1:1=CHAR"'\\x4'" 1:6=;"\n" 1:6=EOF)",
       R"(1:5: illegal character U+0027 ''' in escape sequence)"},
      {"\"\\400\"",
       R"(1:1=STRING"\"\\400\"" 1:7=;"\n" 1:7=EOF)",
       R"(1:3: escape sequence is invalid Unicode code point)"},
      {"'a",
       R"(1:1=CHAR"'a" 1:3=;"\n" 1:3=EOF)",
       R"(1:1: rune literal not terminated)"},
      {"a /* x\r\ny */",
       R"(1:1=IDENT"a" 1:3=;"\n" 1:3=COMMENT"/* x\ny */" 2:5=EOF)",
       ""},
      {"// c\r\n",
       R"(1:1=COMMENT"// c" 1:7=EOF)",
       ""},};

// Each case gets a new scanner and file set, so no state passes from one to the next. The
// expectations do not stop the loop, and the quoted source tells which case failed.
TEST(Scanner, TokensSemicolonsAndErrorsAsGo) {
  for (const ScanCase& c : kCases) {
    ScanOutput out = ScanAll(c.src, ScanComments);
    EXPECT_EQ(out.tokens, c.tokens) << strconv::Quote(c.src);
    EXPECT_EQ(out.errors, c.errors) << strconv::Quote(c.src);
  }
}

// The expected positions show that a skipped comment still moves the scanner on and can still end
// a line.
TEST(Scanner, WithoutScanCommentsSkipsCommentsButKeepsTheirSemicolons) {
  EXPECT_EQ(ScanAll("a // c\nb", 0).tokens, R"(1:1=IDENT"a" 1:3=;"\n" 2:1=IDENT"b" 2:2=;"\n" 2:2=EOF)");
  // The comment neither spans lines nor ends one, so no semicolon follows `a` and the expression
  // goes on at column 11.
  EXPECT_EQ(ScanAll("a /* c */ + b", 0).tokens, R"(1:1=IDENT"a" 1:11=+ 1:13=IDENT"b" 1:14=;"\n" 1:14=EOF)");
  EXPECT_EQ(ScanAll("a /* x\ny */ b", 0).tokens, R"(1:1=IDENT"a" 1:3=;"\n" 2:6=IDENT"b" 2:7=;"\n" 2:7=EOF)");
}

// A caller may keep calling Scan past the end. The pending semicolon must come out once, before
// the first EOF_, and not again.
TEST(Scanner, EndOfFileRepeats) {
  token::FileSet fset;
  token::File* file = fset.AddFile("", -1, 1);
  Scanner s;
  // Also covers a scanner without an error handler.
  s.Init(file, "x", nullptr, 0);
  EXPECT_EQ(s.Scan().tok, token::IDENT);
  EXPECT_EQ(s.Scan().tok, token::SEMICOLON);
  EXPECT_EQ(s.Scan().tok, token::EOF_);
  EXPECT_EQ(s.Scan().tok, token::EOF_);
  EXPECT_EQ(s.ErrorCount(), 0);
}

TEST(Scanner, LinesAreAddedToTheFile) {
  token::FileSet fset;
  const std::string src = "a\n\tb\n\n\"é\" c\n";
  token::File* file = fset.AddFile("f.go", -1, static_cast<int>(src.size()));
  Scanner s;
  s.Init(file, src, nullptr, 0);
  std::vector<std::string> positions;
  for (Scanned t = s.Scan(); t.tok != token::EOF_; t = s.Scan()) {
    // Inserted semicolons are left out so that the list holds just the tokens written in the
    // source. The position is looked up right after the scan, when the line starts up to that
    // token must already be in the file.
    if (t.tok != token::SEMICOLON) positions.push_back(fset.PositionOf(t.pos).String());
  }
  // A tab is one column, "é" two.
  EXPECT_EQ(positions, (std::vector<std::string>{"f.go:1:1", "f.go:2:2", "f.go:4:1", "f.go:4:6"}));
  // The source has four line feeds, but the last one is also its last byte and so starts no fifth
  // line.
  EXPECT_EQ(file->LineCount(), 4);
}

// One list goes through the steps in turn, so each check depends on the calls above it.
TEST(ErrorList, SortedOnePerLineWithGosText) {
  ErrorList list;
  EXPECT_EQ(list.Text(), "no errors");
  EXPECT_FALSE(list.Err());
  // The last two numbers are line and column. The entries are added out of order so that file
  // name, line and column each decide a comparison in the sort.
  list.Add({"b.go", 0, 2, 1}, "late");
  list.Add({"a.go", 0, 3, 4}, "second on line 3");
  list.Add({"a.go", 0, 3, 2}, "first on line 3");
  list.Add({"a.go", 0, 1, 9}, "first");
  list.Sort();
  EXPECT_EQ(list[0].String(), "a.go:1:9: first");
  EXPECT_EQ(list[1].String(), "a.go:3:2: first on line 3");
  EXPECT_EQ(list.Text(), "a.go:1:9: first (and 3 more errors)");
  list.RemoveMultiples();
  // An assertion that stops the test, since indexing a shorter list at 2 would throw.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].String(), "b.go:2:1: late");
  EXPECT_EQ(list.Err().Text(), "a.go:1:9: first (and 2 more errors)");

  // Without a file name the position is line:col; without any, the message.
  EXPECT_EQ((Error{{"", 0, 4, 4}, "m"}).String(), "4:4: m");
  EXPECT_EQ((Error{{}, "m"}).String(), "m");
}

}  // namespace
}  // namespace golang::scanner
