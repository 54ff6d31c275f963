// The dispatcher, the reading frame and the readers of each family, on real
// clang 14 lines (addresses as clang printed them) and on the forms around
// them that must or must not be read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/panic.h"
#include "golang/fmt/fmt.h"

#include "zolv/ast/parse.h"
#include "zolv/ast/test_support.h"
#include "zolv/ast/tree.h"

namespace zolv::ast {
namespace {

using testing::TextFields;

// ---- Dispatcher ----

TEST(Parse, SelectsTheReaderByTheWholeWord) {
  struct Case {
    std::string line;
    Kind kind;
  };
  // The words share their beginnings, such as Enum, EnumDecl and EnumType. A reader chosen by
  // prefix alone would take the longer words for the shorter ones.
  const Case cases[] = {
      {"Enum 0xcb530b0 'mode'", Kind::Enum},
      {"EnumDecl 0xcb530b0 <line:6:1, col:21> col:6 mode", Kind::EnumDecl},
      {"EnumType 0xcb53150 'enum mode'", Kind::EnumType},
      {"Record 0x1a7b9548 'point'", Kind::Record},
      {"RecordDecl 0x1a7b9548 <line:10:1, col:26> col:8 struct point definition", Kind::RecordDecl},
      {"Typedef 0x1a74c298 '__builtin_va_list'", Kind::Typedef},
      {"TypedefType 0x1a74c2f0 '__builtin_va_list' sugar", Kind::TypedefType},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse(c.line);
    ASSERT_FALSE(r.err) << c.line << ": " << r.err.Text();
    EXPECT_EQ(r.node->kind(), c.kind) << c.line;
  }
}

// A null pointer without an error is a valid result, so callers have to test `err` and `node`
// separately. The word gives this result with or without an address and range.
TEST(Parse, NullStatementsGiveNoNodeAndNoError) {
  for (std::string_view line : {"NullStmt", "NullStmt 0x1a7ce178 <line:105:3>"}) {
    ParseResult r = Parse(line);
    EXPECT_FALSE(r.err) << line;
    EXPECT_EQ(r.node, nullptr) << line;
  }
}

// On failure `node` is not null but the shared error node, and the message quotes the complete
// input line. Code that looks only at the pointer would take a failure for a record.
TEST(Parse, FailuresGiveTheErrorNodeAndTheWholeLine) {
  struct Case {
    std::string line;
    std::string error_prefix;
  };
  // Two kinds of message are told apart: "unknown node type" for a word with no reader, and
  // "cannot parse line" for a known word whose rest does not fit. The second goes on with the
  // cause, which may be the pattern, the position or a number.
  const Case cases[] = {
      {"AtomicExpr 0x55 <col:3, col:9> 'int' load", "unknown node type: `AtomicExpr 0x55 <col:3, col:9> 'int' load`"},
      {"value: Int 8", "unknown node type: `value: Int 8`"},
      // A known word alone: its rest is the word itself.
      {"BreakStmt",
       "cannot parse line: `BreakStmt`. could not match regexp with string\n"
       "^(?P<address>[0-9a-fx]+) <(?P<position>.*)>[\\s]*$\nBreakStmt\n"},
      // A second blank before the address.
      {"BreakStmt  0x1a7cdd80 <col:13>", "cannot parse line: `BreakStmt  0x1a7cdd80 <col:13>`. could not match"},
      // A position that no form reads.
      {"BreakStmt 0x1 <ab:c.c:1:2>", "cannot parse line: `BreakStmt 0x1 <ab:c.c:1:2>`. unable to understand position 'ab:c.c:1:2'"},
      // A number beyond 64 bits.
      {"ConstantArrayType 0x1 'char[99999999999999999999]' 99999999999999999999",
       "cannot parse line: `ConstantArrayType 0x1 'char[99999999999999999999]' 99999999999999999999`. bad integer: "},
  };
  for (const Case& c : cases) {
    ParseResult r = Parse(c.line);
    ASSERT_TRUE(r.err) << c.line;
    // Cutting the text to the length of the prefix makes a mismatch print both strings. A text
    // shorter than the prefix is compared whole and fails.
    EXPECT_EQ(r.err.Text().substr(0, c.error_prefix.size()), c.error_prefix);
    ASSERT_NE(r.node, nullptr);
    EXPECT_EQ(r.node->kind(), Kind::ZolvErrorNode);
    // Compared by address, since failures share this one instance.
    EXPECT_EQ(r.node.get(), &ZolvErrorNode::Instance());
  }
}

TEST(Parse, TrailingBlanksStillMatch) {
  // The blanks follow the optional "has_else", so the flag must still be recognized with them
  // there.
  ParseResult r = Parse("IfStmt 0x3797f760 <line:7:3, line:10:3> has_else   ");
  ASSERT_FALSE(r.err) << r.err.Text();
  EXPECT_TRUE(As<IfStmt>(r.node.get())->HasElse);
}

TEST(Parse, WrappedWordsDelegateToTheHeldRecord) {
  ParseResult call = Parse("CXXMemberCallExpr 0x2eba9c40 <col:10, col:17> 'int'");
  ASSERT_FALSE(call.err);
  // As gives null for another kind, hence the assertion before the wrapper is used.
  auto* wrapper = As<CXXMemberCallExpr>(call.node.get());
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->CallExpr->Type, "int");
  EXPECT_EQ(wrapper->NodeAddress(), 0x2eba9c40u);
  EXPECT_EQ(wrapper->Position().ColumnEnd, 17);
  IntegerLiteral child;
  wrapper->AddChild(&child);
  // A null child is stored as an entry of its own and not dropped, which is why the list has two
  // entries below.
  wrapper->AddChild(nullptr);
  ASSERT_EQ(wrapper->CallExpr->ChildNodes.size(), 2u);
  EXPECT_EQ(wrapper->CallExpr->ChildNodes[0], &child);
  // The same list object is expected, not an equal copy: a child added through the wrapper must
  // appear in the held record.
  EXPECT_EQ(&wrapper->Children(), &wrapper->CallExpr->ChildNodes);
  // The held CallExpr has a type, yet the lookup does not reach through the wrapper. The text
  // fields are empty for the same reason: they cover the wrapper's own fields only.
  EXPECT_EQ(GetTypeIfExist(wrapper), nullptr);
  EXPECT_EQ(TextFields(wrapper), "");

  ParseResult record = Parse("CXXRecordDecl 0x2eba9230 <line:3:1, line:9:1> line:3:7 referenced class Counter definition");
  ASSERT_FALSE(record.err);
  auto* decl = As<CXXRecordDecl>(record.node.get());
  ASSERT_NE(decl, nullptr);
  // The class key and the name are separate fields, and "referenced" before them must not end up
  // in either.
  EXPECT_EQ(decl->RecordDecl->Kind, "class");
  EXPECT_EQ(decl->RecordDecl->Name, "Counter");
  EXPECT_TRUE(decl->RecordDecl->IsDefinition);
  // The wrapper reports the held record's position, here the begin of the range.
  EXPECT_EQ(decl->Position().Line, 3);
  // As with the call wrapper, the child has to arrive in the held record's list.
  decl->AddChild(nullptr);
  EXPECT_EQ(decl->RecordDecl->ChildNodes.size(), 1u);
}

TEST(Parse, ArrayFillers) {
  // In the one-line form the inner record follows the marker on the same line and becomes the
  // filler's single child.
  ParseResult one_line = Parse("array_filler: ImplicitValueInitExpr 0xcb53598 <<invalid sloc>> 'int'");
  ASSERT_FALSE(one_line.err) << one_line.err.Text();
  auto* filler = As<ArrayFiller>(one_line.node.get());
  ASSERT_NE(filler, nullptr);
  ASSERT_EQ(filler->ChildNodes.size(), 1u);
  auto* inner = As<ImplicitValueInitExpr>(filler->ChildNodes[0]);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Type1, "int");
  // The address on the line belongs to the inner record; the filler itself reports 0 and the zero
  // position.
  EXPECT_EQ(filler->NodeAddress(), 0u);
  EXPECT_EQ(filler->Position(), Position{});

  // The marker without a colon stands alone on its line, so the filler is read with no children.
  ParseResult own_line = Parse("array filler");
  ASSERT_FALSE(own_line.err);
  EXPECT_TRUE(As<ArrayFiller>(own_line.node.get())->ChildNodes.empty());

  // A null statement behind the marker gives one null entry, which differs from the empty list of
  // the bare marker.
  ParseResult null_inner = Parse("array_filler: NullStmt");
  ASSERT_FALSE(null_inner.err);
  ASSERT_EQ(As<ArrayFiller>(null_inner.node.get())->ChildNodes.size(), 1u);
  EXPECT_EQ(As<ArrayFiller>(null_inner.node.get())->ChildNodes[0], nullptr);

  // The failure of the inner line is wrapped in the failure of the whole line, so both texts
  // appear in the message.
  ParseResult unknown_inner = Parse("array_filler: AtomicExpr 0x1 <col:1> 'int'");
  ASSERT_TRUE(unknown_inner.err);
  EXPECT_EQ(unknown_inner.err.Text(),
            "cannot parse line: `array_filler: AtomicExpr 0x1 <col:1> 'int'`. "
            "unknown node type: `AtomicExpr 0x1 <col:1> 'int'`");

  // The marker with its colon is 13 characters long, and the inner text would begin after one
  // blank, at offset 14. The error has the wording of Go's slice bounds failure, [14:13], and is
  // returned as an ordinary parse error.
  ParseResult ends_at_colon = Parse("array_filler:");
  ASSERT_TRUE(ends_at_colon.err);
  EXPECT_EQ(ends_at_colon.err.Text(),
            "cannot parse line: `array_filler:`. runtime error: slice bounds out of range [14:13]");
}

TEST(ParseAddress, FollowsTheGoIntegerPrefixes) {
  struct Case {
    std::string text;
    Address want;
  };
  // The prefix selects the base: "010" is octal and gives 8, "0b101" gives 5. Malformed text such
  // as "08", "0b2" or "0x1g" gives 0 with no partial value, while well-formed numbers that are too
  // large stop at UINT64_MAX. "0x1ffffffffffffffff" needs 65 bits and so reaches that limit.
  const Case cases[] = {
      {"0x10", 16},       {"010", 8},    {"08", 0},         {"0b101", 5},
      {"0", 0},           {"0x", 0},     {"0b2", 0},        {"12", 12},
      {"0x1ffffffffffffffff", UINT64_MAX}, {"123456789012345678901", UINT64_MAX},
      {"0xffffffffffffffff", UINT64_MAX},  {"", 0},       {"0x1g", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseAddress(c.text), c.want) << c.text;
}

// A pair is removed only when both ends have the same quote character. A single quote character is
// not a pair, and for "\"'a'\"" only the outer pair goes, so the inner quotes stay.
TEST(RemoveQuotes, TrimsThenTakesOffOnePair) {
  EXPECT_EQ(RemoveQuotes(" 'int' "), "int");
  EXPECT_EQ(RemoveQuotes("\"\""), "");
  EXPECT_EQ(RemoveQuotes("''"), "");
  EXPECT_EQ(RemoveQuotes("'mixed\""), "'mixed\"");
  EXPECT_EQ(RemoveQuotes("'"), "'");
  EXPECT_EQ(RemoveQuotes("\"'a'\""), "'a'");
}

// ---- Families ----

struct Row {
  std::string line;
  Kind kind;
  // Written as Name=value pairs joined by "|", with empty fields included. Flags and numeric
  // fields do not show up here, so rows that depend on them need a `check`.
  std::string texts;                     // TextFields of the record
  // Empty by default; RunRows calls it only when a row supplies one.
  std::function<void(Node*)> check = {};  // further fields
};

// The order of the checks matters: the error and null checks protect the dereference, and the kind
// check comes before `check`, whose typed access throws on a wrong kind. A failed ASSERT leaves
// this function, so the rows after it are not run.
void RunRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ParseResult r = Parse(row.line);
    ASSERT_FALSE(r.err) << r.err.Text();
    ASSERT_NE(r.node, nullptr);
    ASSERT_EQ(r.node->kind(), row.kind);
    EXPECT_EQ(TextFields(r.node.get()), row.texts);
    // Reading a single line does not link records to each other; for these kinds the child list is
    // still empty.
    EXPECT_TRUE(r.node->Children().empty());
    if (row.check) row.check(r.node.get());
  }
}

// Meant for lines that begin with a known word. An unknown word fails too, but with "unknown node
// type", and would not match the prefix expected here.
void ExpectUnreadable(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    ParseResult r = Parse(line);
    EXPECT_TRUE(r.err) << line;
    // EXPECT_TRUE does not stop the loop, so the message is looked at only if there is an error.
    if (r.err) {
      EXPECT_TRUE(r.err.Text().starts_with("cannot parse line: `" + line + "`. ")) << r.err.Text();
    }
  }
}

// Throws instead of using an ASSERT, because a function that returns a reference cannot leave
// early without one. The exception ends the test body and is reported as a failure.
template <class T>
T& Get(Node* node) {
  T* typed = As<T>(node);
  if (typed == nullptr) throw std::runtime_error("wrong kind");
  return *typed;
}

TEST(Statements, Records) {
  RunRows({
      {"CompoundStmt 0x3d7e7508 <line:4:1, line:12:1>", Kind::CompoundStmt, "",
       [](Node* n) {
         auto& s = Get<CompoundStmt>(n);
         EXPECT_FALSE(s.BelongsToSwitch);
         EXPECT_EQ(s.Addr, 0x3d7e7508u);
         EXPECT_EQ(s.Pos.Line, 4);
         EXPECT_EQ(s.Pos.LineEnd, 12);
         EXPECT_EQ(s.Pos.StringValue, "line:4:1, line:12:1");
       }},
      {"IfStmt 0x3797f760 <line:7:3, line:10:3>", Kind::IfStmt, "",
       [](Node* n) { EXPECT_FALSE(Get<IfStmt>(n).HasElse); }},
      {"IfStmt 0x1a7ce0c0 <col:3, col:58> has_else", Kind::IfStmt, "",
       [](Node* n) { EXPECT_TRUE(Get<IfStmt>(n).HasElse); }},
      {"GotoStmt 0x1a7ce140 <col:10, col:15> 'out' 0x1a7ce0f0", Kind::GotoStmt, "Name=out|Position2=0x1a7ce0f0"},
      {"LabelStmt 0x1a7ce230 <line:106:1, line:107:16> 'out'", Kind::LabelStmt, "Name=out"},
      {"ForStmt 0x1a7c1570 <col:18, col:28>", Kind::ForStmt, ""},
      {"CaseStmt 0x31dc4208 <line:6:3, col:20>", Kind::CaseStmt, "",
       [](Node* n) { EXPECT_FALSE(Get<CaseStmt>(n).IsGNURange); }},
      // A GNU case range, `case '0' ... '9':`.
      {"CaseStmt 0x31dc4010 <line:3:3, col:28> gnu_range", Kind::CaseStmt, "",
       [](Node* n) {
         auto& c = Get<CaseStmt>(n);
         EXPECT_TRUE(c.IsGNURange);
         EXPECT_EQ(c.Pos.StringValue, "line:3:3, col:28");
       }},
      {"GCCAsmStmt 0x1a7ce1d8 <col:3, col:16>", Kind::GCCAsmStmt, ""},
  });
  ExpectUnreadable({
      "IfStmt 0x1 <col:3, col:9> has_var",
      "LabelStmt 0x1 <col:3, col:9>",
      "CaseStmt 0x1 <col:3, col:9> gnu_rang",
  });
}

TEST(Comments, Records) {
  // The quoted text runs to the last quote on the line, so `Text=" say "hi" "` keeps the inner
  // quotes and the outer blanks. InlineCommandComment and ParamCommandComment leave all that
  // follows the range in Other, while VerbatimBlockComment splits its two names into fields.
  RunRows({
      {"FullComment 0xcb6d570 <line:26:3, line:33:1>", Kind::FullComment, ""},
      {"TextComment 0xcb6d180 <line:26:3, col:25> Text=\" A documented function.\"", Kind::TextComment,
       "Text= A documented function."},
      {"TextComment 0x1 <col:3, col:9> Text=\" say \"hi\" \"", Kind::TextComment, "Text= say \"hi\" "},
      {"HTMLStartTagComment 0xcb6d1c0 <col:4, col:6> Name=\"b\"", Kind::HTMLStartTagComment, "Name=b"},
      {"InlineCommandComment 0xcb6d2a0 <col:20, col:21> Name=\"c\" RenderMonospaced Arg[0]=\"code.\"",
       Kind::InlineCommandComment, "Other=Name=\"c\" RenderMonospaced Arg[0]=\"code.\""},
      {"ParamCommandComment 0x1a7cf0e0 <col:4, line:27:3> [in] implicitly Param=\"a\" ParamIndex=0",
       Kind::ParamCommandComment, "Other=[in] implicitly Param=\"a\" ParamIndex=0"},
      {"VerbatimBlockComment 0xcb6d340 <col:4, col:13> Name=\"verbatim\" CloseName=\"endverbatim\"",
       Kind::VerbatimBlockComment, "Name=verbatim|CloseName=endverbatim"},
      {"VerbatimBlockLineComment 0xcb6d390 <line:29:3, col:12> Text=\" raw text\"", Kind::VerbatimBlockLineComment,
       "Text= raw text"},
  });
}

TEST(Declarations, Records) {
  RunRows({
      {"FunctionDecl 0x3d7e70b0 <line:2:1, line:12:1> line:3:1 f 'int (int, int)'", Kind::FunctionDecl,
       "Prev=|Parent=|Position2=line:3:1|Name=f|Type=int (int, int)|Type2=",
       [](Node* n) {
         auto& f = Get<FunctionDecl>(n);
         EXPECT_EQ(f.Pos.Line, 2);
         EXPECT_EQ(f.Pos.LineEnd, 12);
         EXPECT_FALSE(f.IsExtern || f.IsStatic || f.IsInline || f.IsUsed);
       }},
      {"FunctionDecl 0x1a7c1690 prev 0x1a7c1420 <line:32:1, col:30> col:6 used die 'void (void)' extern static inline",
       Kind::FunctionDecl, "Prev=0x1a7c1420|Parent=|Position2=col:6|Name=die|Type=void (void)|Type2=",
       [](Node* n) {
         auto& f = Get<FunctionDecl>(n);
         EXPECT_TRUE(f.IsUsed && f.IsExtern && f.IsStatic && f.IsInline);
       }},
      {"ParmVarDecl 0xcb53a80 <col:11, col:22> col:15 used values 'int *':'int *'", Kind::ParmVarDecl,
       "Position2=col:15|Name=values|Type=int *|Type2=int *", [](Node* n) { EXPECT_TRUE(Get<ParmVarDecl>(n).IsUsed); }},
      {"ParmVarDecl 0x2eba9070 <col:22> col:25 'int'", Kind::ParmVarDecl, "Position2=col:25|Name=|Type=int|Type2="},
      {"ParmVarDecl 0x1 <<invalid sloc>> col:3 x 'int'", Kind::ParmVarDecl,
       "Position2=<invalid sloc>|Name=x|Type=int|Type2=", [](Node* n) { EXPECT_EQ(Get<ParmVarDecl>(n).Pos, Position{}); }},
      {"VarDecl 0xcb53470 prev 0xcb53360 <line:9:1, col:18> col:5 table 'int[2]' cinit", Kind::VarDecl,
       "Position2=col:5|Name=table|Type=int[2]|Type2=",
       [](Node* n) {
         auto& v = Get<VarDecl>(n);
         EXPECT_EQ(v.Prev, 0xcb53360u);
         EXPECT_EQ(v.Parent, 0u);
         EXPECT_TRUE(v.IsCInit);
         EXPECT_FALSE(v.IsExtern || v.IsStatic || v.IsCallInit);
       }},
      {"VarDecl 0xcb53260 <line:7:1, col:11> col:11 current 'enum mode':'enum mode'", Kind::VarDecl,
       "Position2=col:11|Name=current|Type=enum mode|Type2=enum mode"},
      // Flags are bound by name, not by their place.
      {"VarDecl 0x1 <col:1, col:20> col:19 used counter 'int' static tls cinit", Kind::VarDecl,
       "Position2=col:19|Name=counter|Type=int|Type2=",
       [](Node* n) {
         auto& v = Get<VarDecl>(n);
         EXPECT_TRUE(v.IsUsed && v.IsStatic && v.IsTls && v.IsCInit);
         EXPECT_FALSE(v.IsRegister || v.IsNrvo || v.IsExtern);
       }},
      {"VarDecl 0x3bcc1058 <line:2:1, ./inc/val.h:1:1> include.c:2:5 used x 'int' cinit", Kind::VarDecl,
       "Position2=include.c:2:5|Name=x|Type=int|Type2="},
      {"TypedefDecl 0x2eb64920 <<invalid sloc>> <invalid sloc> implicit __int128_t '__int128'", Kind::TypedefDecl,
       "Position2=<invalid sloc>|Name=__int128_t|Type=__int128|Type2=",
       [](Node* n) {
         EXPECT_TRUE(Get<TypedefDecl>(n).IsImplicit);
         EXPECT_EQ(Get<TypedefDecl>(n).Pos, Position{});
       }},
      {"TypedefDecl 0x1 <line:6:1, col:24> col:24 referenced u16 'unsigned short'", Kind::TypedefDecl,
       "Position2=col:24|Name=u16|Type=unsigned short|Type2=",
       [](Node* n) { EXPECT_TRUE(Get<TypedefDecl>(n).IsReferenced); }},
      {"TypedefDecl 0x1 <col:1, col:20> col:20 T 'struct S':'struct S'", Kind::TypedefDecl,
       "Position2=col:20|Name=T|Type=struct S|Type2=struct S"},
      {"RecordDecl 0x1a7b9548 <line:10:1, col:26> col:8 struct point definition", Kind::RecordDecl,
       "Prev=|Position2=col:8|Kind=struct|Name=point", [](Node* n) { EXPECT_TRUE(Get<RecordDecl>(n).IsDefinition); }},
      {"RecordDecl 0x1 <line:13:3, line:13:30> line:13:3 union definition", Kind::RecordDecl,
       "Prev=|Position2=line:13:3|Kind=union|Name=", [](Node* n) { EXPECT_TRUE(Get<RecordDecl>(n).IsDefinition); }},
      {"RecordDecl 0x1 <col:1, col:8> col:8 struct foo", Kind::RecordDecl, "Prev=|Position2=col:8|Kind=struct|Name=foo",
       [](Node* n) { EXPECT_FALSE(Get<RecordDecl>(n).IsDefinition); }},
      // The greedy range runs to the last ">": the second location is inside it.
      {"RecordDecl 0x2eb649e8 <<invalid sloc>> <invalid sloc> implicit struct __NSConstantString_tag definition",
       Kind::RecordDecl, "Prev=|Position2=|Kind=struct|Name=__NSConstantString_tag",
       [](Node* n) {
         auto& r = Get<RecordDecl>(n);
         EXPECT_TRUE(r.IsImplicit && r.IsDefinition);
         EXPECT_EQ(r.Pos, Position{});
       }},
      {"FieldDecl 0x2eba9640 <line:8:3, col:7> col:7 referenced count 'int'", Kind::FieldDecl,
       "Position2=col:7|Name=count|Type=int|Type2=", [](Node* n) { EXPECT_TRUE(Get<FieldDecl>(n).IsReferenced); }},
      {"FieldDecl 0x1 <line:13:3> col:3 implicit 'union holder::(anonymous at records.c:13:3)'", Kind::FieldDecl,
       "Position2=col:3|Name=|Type=union holder::(anonymous at records.c:13:3)|Type2=",
       [](Node* n) { EXPECT_TRUE(Get<FieldDecl>(n).IsImplicit); }},
      {"FieldDecl 0x1 <col:3, col:9> col:9 small 'u16':'unsigned short'", Kind::FieldDecl,
       "Position2=col:9|Name=small|Type=u16|Type2=unsigned short"},
      {"IndirectFieldDecl 0x1a7b9af8 <col:15> col:15 implicit a 'int'", Kind::IndirectFieldDecl,
       "Position2=col:15|Name=a|Type=int"},
      {"EnumDecl 0xcb530b0 <line:6:1, col:21> col:6 mode", Kind::EnumDecl, "Prev=|Position2= col:6|Name=mode"},
      {"EnumConstantDecl 0x1a7c0b60 <col:19, col:27> col:19 referenced GREEN 'int'", Kind::EnumConstantDecl,
       "Position2=col:19|Name=GREEN|Type=int", [](Node* n) { EXPECT_TRUE(Get<EnumConstantDecl>(n).IsReferenced); }},
      {"EmptyDecl 0xcb535a8 <line:10:1> col:1", Kind::EmptyDecl, "",
       [](Node* n) { EXPECT_EQ(Get<EmptyDecl>(n).Position2.Column, 1); }},
      {"EmptyDecl 0x1 <line:10:1>", Kind::EmptyDecl, "", [](Node* n) { EXPECT_EQ(Get<EmptyDecl>(n).Position2, Position{}); }},
      {"StaticAssertDecl 0xcb536f0 <line:11:1, col:44> col:1", Kind::StaticAssertDecl, "Position2=col:1"},
      {"TranslationUnitDecl 0x2eb640b8 <<invalid sloc>> <invalid sloc>", Kind::TranslationUnitDecl, "",
       [](Node* n) { EXPECT_EQ(n->Position(), Position{}); }},
      {"LinkageSpecDecl 0x2eba9008 <cxx.cpp:2:1, col:25> col:8 C", Kind::LinkageSpecDecl, "Position2=col:8|Name=C"},
      {"AccessSpecDecl 0x2eba93d8 <line:4:2, col:8> col:2 public", Kind::AccessSpecDecl, "Position2=col:2|Name=public"},
      {"CXXConstructorDecl 0x2eba9468 <line:5:3, col:25> col:3 used Counter 'void ()'", Kind::CXXConstructorDecl,
       "Parent=|Prev=|Position2=col:3|Type=Counter|Type2=void ()|Other="},
      {"CXXMethodDecl 0x2eba9560 <line:6:3, col:38> col:7 used next 'int ()'", Kind::CXXMethodDecl,
       "Parent=|Prev=|Position2=col:7|MethodName=next|Type=int ()|Other="},
      // Destructors: declared in the class, defined outside it, implicit.
      {"CXXDestructorDecl 0x39131e38 <line:5:3, col:18> col:11 used ~Shape 'void ()' virtual", Kind::CXXDestructorDecl,
       "Parent=|Prev=|Position2=col:11|Name=~Shape|Type=void ()|Other= virtual",
       [](Node* n) { EXPECT_TRUE(Get<CXXDestructorDecl>(n).IsUsed); }},
      {"CXXDestructorDecl 0x39162730 parent 0x391318e0 prev 0x39131e38 <line:24:1, col:27> col:8 used ~Shape 'void ()'",
       Kind::CXXDestructorDecl, "Parent=0x391318e0|Prev=0x39131e38|Position2=col:8|Name=~Shape|Type=void ()|Other="},
      {"CXXDestructorDecl 0xe9aab00 <col:8> col:8 implicit used ~B 'void () noexcept(false)' inline default",
       Kind::CXXDestructorDecl, "Parent=|Prev=|Position2=col:8|Name=~B|Type=void () noexcept(false)|Other= default",
       [](Node* n) {
         EXPECT_TRUE(Get<CXXDestructorDecl>(n).IsImplicit);
         EXPECT_TRUE(Get<CXXDestructorDecl>(n).IsInline);
       }},
      // Namespaces: named, reopened, anonymous, inline.
      {"NamespaceDecl 0x13d172a0 <line:296:1, line:315:1> line:296:11 std", Kind::NamespaceDecl,
       "Prev=|Position2=line:296:11|Name=std"},
      {"NamespaceDecl 0x13d17900 prev 0x13d172a0 <line:329:1, line:332:1> line:329:11 std", Kind::NamespaceDecl,
       "Prev=0x13d172a0|Position2=line:329:11|Name=std"},
      {"NamespaceDecl 0xe9da338 <line:7:1, col:20> col:11", Kind::NamespaceDecl, "Prev=|Position2=col:11|Name="},
      {"NamespaceDecl 0x13d17a08 <line:331:3, col:69> col:20 __cxx11 inline", Kind::NamespaceDecl,
       "Prev=|Position2=col:20|Name=__cxx11", [](Node* n) { EXPECT_TRUE(Get<NamespaceDecl>(n).IsInline); }},
  });
  ExpectUnreadable({
      "FunctionDecl 0x1 <col:1, col:9> col:5 f",
      "StaticAssertDecl 0x1 <line:11:1, col:44> col:1 extra",
  });
}

// Type lines have no range, so the quoted type follows the address directly.
TEST(Types, Records) {
  // The type is taken up to the last quote on the line. For 'a' 'b' the field becomes a' 'b, and
  // ElaboratedType keeps both of its types, with the quotes and colon between them, in one field.
  // QualType may have an empty Kind, but the blank after its type is still there.
  RunRows({
      {"BuiltinType 0x2eb64680 'unsigned long'", Kind::BuiltinType, "Type=unsigned long"},
      {"BuiltinType 0x1 'a' 'b'", Kind::BuiltinType, "Type=a' 'b"},
      {"ConstantArrayType 0x2eba8ec0 '__va_list_tag[1]' 1 ", Kind::ConstantArrayType, "Type=__va_list_tag[1]",
       [](Node* n) { EXPECT_EQ(Get<ConstantArrayType>(n).Size, 1); }},
      {"ElaboratedType 0xcb53210 'struct S':'struct S' sugar", Kind::ElaboratedType, "Type=struct S':'struct S|Tags=sugar"},
      {"QualType 0xcafbf71 'const int' const", Kind::QualType, "Type=const int|Kind=const"},
      {"QualType 0x1 'const int' ", Kind::QualType, "Type=const int|Kind="},
      {"FunctionProtoType 0xcb6cf50 'void (int *)' cdecl", Kind::FunctionProtoType, "Type=void (int *)|Kind=cdecl"},
      {"FunctionNoProtoType 0xcb53730 'int ()' cdecl", Kind::FunctionNoProtoType, "Type=int ()|Kind=cdecl"},
      {"IncompleteArrayType 0xcb53310 'int[]' ", Kind::IncompleteArrayType, "Type=int[]"},
      {"AttributedType 0xcb6bea0 '__attribute__((address_space(1))) int' sugar", Kind::AttributedType,
       "Type=__attribute__((address_space(1))) int", [](Node* n) { EXPECT_TRUE(Get<AttributedType>(n).Sugar); }},
      {"ParenType 0xcb6bca0 'int ()' sugar", Kind::ParenType, "Type=int ()",
       [](Node* n) { EXPECT_TRUE(Get<ParenType>(n).Sugar); }},
      {"DecayedType 0xcb6ce80 'int *' sugar", Kind::DecayedType, "Type=int *|Tags=sugar"},
      {"TypedefType 0x1a74c2f0 '__builtin_va_list' sugar", Kind::TypedefType, "Type=__builtin_va_list|Tags=sugar"},
      {"Field 0x1a7b9a98 '' 'union holder::(anonymous at records.c:13:3)'", Kind::Field,
       "String1=|String2=union holder::(anonymous at records.c:13:3)"},
      {"Enum 0xcb530b0 'mode'", Kind::Enum, "Name=mode"},
  });
  // Each of these lacks something its pattern demands: the calling convention, the array size, the
  // blank after the type, and the word "sugar". The blank matters: 'int[]' followed by one is read
  // above, and the same line without it fails here.
  ExpectUnreadable({
      "FunctionProtoType 0x1 'int ()'",
      "ConstantArrayType 0x1 'char[10]'",
      "IncompleteArrayType 0x1 'int[]'",
      "ParenType 0x1 'int ()'",
  });
}

// Many of these expressions print a type and, after a colon, a second one. Kinds that split the
// pair leave the second field empty when only one type is printed.
TEST(Expressions, OperatorsCastsReferences) {
  // In DeclRefExpr the types before "lvalue" belong to the expression and those after the name to
  // the referenced declaration, and what remains goes to Other with its leading blank. MemberExpr
  // sets IsPointer for "->" but not for ".", and its name may be empty. BinaryConditionalOperator
  // does not split its types and keeps the quotes and colon in Type.
  RunRows({
      {"BinaryOperator 0xcb53640 <col:16, col:31> 'int' '=='", Kind::BinaryOperator, "Type=int|Type2=|Operator==="},
      {"BinaryOperator 0x1 <col:3, col:9> 'size_t':'unsigned long' ','", Kind::BinaryOperator,
       "Type=size_t|Type2=unsigned long|Operator=,"},
      {"UnaryOperator 0x1a7cb690 <col:30, col:31> 'int' postfix '++'", Kind::UnaryOperator, "Type=int|Type2=|Operator=++",
       [](Node* n) { EXPECT_FALSE(Get<UnaryOperator>(n).IsPrefix); }},
      {"UnaryOperator 0x1a7cc228 <col:22, col:23> 'struct point *' prefix '&' cannot overflow", Kind::UnaryOperator,
       "Type=struct point *|Type2=|Operator=&",
       [](Node* n) { EXPECT_TRUE(Get<UnaryOperator>(n).IsPrefix && Get<UnaryOperator>(n).IsCannotOverflow); }},
      {"UnaryExprOrTypeTraitExpr 0x1a7cd068 <col:7, col:26> 'unsigned long' sizeof 'struct point':'struct point'",
       Kind::UnaryExprOrTypeTraitExpr, "Type1=unsigned long|Function=sizeof|Type2=struct point|Type3=struct point"},
      {"UnaryExprOrTypeTraitExpr 0x1 <col:26, col:33> 'unsigned long' sizeof", Kind::UnaryExprOrTypeTraitExpr,
       "Type1=unsigned long|Function=sizeof|Type2=|Type3="},
      {"ImplicitCastExpr 0x1 <col:5> 'int *' <ArrayToPointerDecay> part_of_explicit_cast", Kind::ImplicitCastExpr,
       "Type=int *|Type2=|Kind=ArrayToPointerDecay", [](Node* n) { EXPECT_TRUE(Get<ImplicitCastExpr>(n).IsPartExplicitCast); }},
      {"CStyleCastExpr 0x1a7ccb70 <col:18, col:31> 'const int *' <NoOp>", Kind::CStyleCastExpr,
       "Type=const int *|Type2=|Kind=NoOp"},
      {"ParenExpr 0x1a7cd6d0 <col:7, col:13> 'int'", Kind::ParenExpr, "Type=int|Type2="},
      {"DeclRefExpr 0xcb53bc0 <col:34> 'int *':'int *' lvalue ParmVar 0xcb53a80 'values' 'int *':'int *'",
       Kind::DeclRefExpr, "Type=int *|Type1=int *|For=ParmVar|Address2=0xcb53a80|Name=values|Type2=int *|Type3=int *|Other=",
       [](Node* n) { EXPECT_TRUE(Get<DeclRefExpr>(n).IsLvalue); }},
      {"DeclRefExpr 0x1 <col:3> 'int' lvalue Var 0x2 'i' 'int' non_odr_use_unevaluated", Kind::DeclRefExpr,
       "Type=int|Type1=|For=Var|Address2=0x2|Name=i|Type2=int|Type3=|Other= non_odr_use_unevaluated"},
      {"MemberExpr 0x1a7cd290 <col:7, col:11> 'int' lvalue ->x 0x1a7b9608", Kind::MemberExpr,
       "Type=int|Type2=|Name=x|Address2=0x1a7b9608|Other=", [](Node* n) { EXPECT_TRUE(Get<MemberExpr>(n).IsPointer); }},
      {"MemberExpr 0x1 <col:15, col:17> 'u16':'unsigned short' lvalue .small 0x2", Kind::MemberExpr,
       "Type=u16|Type2=unsigned short|Name=small|Address2=0x2|Other=",
       [](Node* n) { EXPECT_FALSE(Get<MemberExpr>(n).IsPointer); }},
      {"MemberExpr 0x1 <col:3, col:5> 'int' lvalue . 0x2", Kind::MemberExpr, "Type=int|Type2=|Name=|Address2=0x2|Other="},
      {"ConditionalOperator 0x1a7ccdb0 <col:7, col:15> 'int'", Kind::ConditionalOperator, "Type=int|Type2="},
      {"BinaryConditionalOperator 0x1 <col:7, col:12> 'size_t':'unsigned long'", Kind::BinaryConditionalOperator,
       "Type=size_t':'unsigned long"},
      {"CompoundAssignOperator 0x1a7cb760 <col:35, col:54> 'int' '+=' ComputeLHSTy='int' ComputeResultTy='int'",
       Kind::CompoundAssignOperator,
       "Type=int|Type2=|Opcode=+=|ComputationLHSType=int|ComputationLHSType2=|ComputationResultType=int|"
       "ComputationResultType2="},
      {"ArraySubscriptExpr 0xcb53c18 <col:34, col:42> 'int' lvalue", Kind::ArraySubscriptExpr, "Type=int|Type2="},
      {"CallExpr 0x3797f540 <col:11, line:6:14> 'int'", Kind::CallExpr, "Type=int|Type2="},
  });
  // The same words are read above in other forms. Here "lvalue" stands where the pattern has no
  // place for it, or an unlisted word follows it, and the line fails as a whole.
  ExpectUnreadable({
      "ImplicitCastExpr 0x1 <col:3> 'int' lvalue <NoOp>",
      "CompoundAssignOperator 0x1 <col:3, col:8> 'int' lvalue '+=' ComputeLHSTy='int' ComputeResultTy='int'",
      "ArraySubscriptExpr 0x1 <col:3, col:8> 'float' lvalue vectorcomponent",
  });
}

TEST(Expressions, LiteralsAndOthers) {
  RunRows({
      {"IntegerLiteral 0x2eba96d8 <col:21> 'int' 007", Kind::IntegerLiteral, "Type=int|Value=007"},
      {"IntegerLiteral 0x1 <col:21> 'unsigned __int128' 340282366920938463463374607431768211455", Kind::IntegerLiteral,
       "Type=unsigned __int128|Value=340282366920938463463374607431768211455"},
      {"CharacterLiteral 0xcb6b950 <col:20> 'int' 4294967295", Kind::CharacterLiteral, "Type=int",
       [](Node* n) { EXPECT_EQ(Get<CharacterLiteral>(n).Value, 4294967295); }},
      {"CharacterLiteral 0x1 <col:20> 'char' 0", Kind::CharacterLiteral, "Type=char",
       [](Node* n) { EXPECT_EQ(Get<CharacterLiteral>(n).Value, 0); }},
      {"FloatingLiteral 0xcb6b8b0 <col:19> 'float' 1.000000e+06", Kind::FloatingLiteral, "Type=float",
       [](Node* n) { EXPECT_EQ(Get<FloatingLiteral>(n).Value, 1e6); }},
      {"FloatingLiteral 0x1 <col:19> 'double' INF", Kind::FloatingLiteral, "Type=double",
       [](Node* n) { EXPECT_TRUE(std::isinf(Get<FloatingLiteral>(n).Value)); }},
      {"StringLiteral 0x1a7cc9e8 <col:19> 'char[15]' lvalue \"tab\\there \\\"q\\\" A\"", Kind::StringLiteral,
       "Type=char[15]|Type2=|Value=tab\there \"q\" A|RawValue=",
       [](Node* n) { EXPECT_TRUE(Get<StringLiteral>(n).IsLvalue && !Get<StringLiteral>(n).Runes); }},
      {"StringLiteral 0x1 <col:19> 'char[3]' lvalue \"\\101\\n\"", Kind::StringLiteral, "Type=char[3]|Type2=|Value=A\n|RawValue="},
      {"StringLiteral 0x1a7ccb18 <col:31> 'int[5]' lvalue L\"wide\"", Kind::StringLiteral, "Type=int[5]|Type2=|Value=wide|RawValue=\"wide\"",
       [](Node* n) { EXPECT_TRUE(Get<StringLiteral>(n).Runes); }},
      {"StringLiteral 0x1 <col:18> 'wchar_t[5]' L\"ab\\x20AC\\351\"", Kind::StringLiteral,
       "Type=wchar_t[5]|Type2=|Value=ab AC\xe9|RawValue=\"ab\\x20AC\\351\""},
      // An escape Go does not know keeps the raw text; no lvalue still reads as one.
      {"StringLiteral 0x1 <col:19> 'char[3]' \"\\q\"", Kind::StringLiteral, "Type=char[3]|Type2=|Value=\"\\q\"|RawValue=",
       [](Node* n) { EXPECT_TRUE(Get<StringLiteral>(n).IsLvalue); }},
      {"PredefinedExpr 0x1a7ce748 <col:47> 'const char[5]' lvalue __func__", Kind::PredefinedExpr,
       "Type=const char[5]|Name=__func__"},
      {"InitListExpr 0x1a7cc0b8 <col:20, col:25> 'struct point':'struct point'", Kind::InitListExpr,
       "Type1=struct point|Type2=struct point|UnionMember="},
      {"InitListExpr 0x1a7cc418 <col:20, col:29> 'union number':'union number' field Field 0x1a7b97e0 'd' 'double'",
       Kind::InitListExpr, "Type1=union number|Type2=union number|UnionMember=d"},
      {"InitListExpr 0x1 <col:13, col:19> 'union U' field Field 0x2 'd' 'double'", Kind::InitListExpr,
       "Type1=union U|Type2=|UnionMember=d"},
      // An anonymous union inside a record; a member of record type.
      {"InitListExpr 0x1 <col:19, col:21> 'union A::(anonymous at a.c:2:19)' field Field 0x2 'x' 'int'",
       Kind::InitListExpr, "Type1=union A::(anonymous at a.c:2:19)|Type2=|UnionMember=x"},
      {"InitListExpr 0x1 <col:9, col:20> 'union W':'union W' field Field 0x2 'p' 'struct P':'struct P'",
       Kind::InitListExpr, "Type1=union W|Type2=union W|UnionMember=p"},
      {"CompoundLiteralExpr 0x1a7cd5d8 <col:7, col:14> 'int' lvalue", Kind::CompoundLiteralExpr, "Type1=int|Type2="},
      {"ConstantExpr 0x1a7c0b40 <col:27> 'int'", Kind::ConstantExpr, "Position2=|Type=int|Value="},
      {"ConstantExpr 0x1 <col:27> 'size_t':'unsigned long'", Kind::ConstantExpr,
       "Position2=|Type=size_t|Value=:'unsigned long'"},
      {"StmtExpr 0x1a7cdb68 <col:7, col:25> 'int'", Kind::StmtExpr, "Type=int"},
      {"OffsetOfExpr 0x1a7cd470 <col:24, col:47> 'unsigned long'", Kind::OffsetOfExpr, "Type=unsigned long"},
      {"VAArgExpr 0x1a7cb738 <col:29, col:54> 'int'", Kind::VAArgExpr, "Type=int|Type2="},
      {"GenericSelectionExpr 0x1a7cdc58 <col:7, col:37> 'int'", Kind::GenericSelectionExpr, "Type=int"},
      {"CXXConstructExpr 0x2eba9bb0 <col:11> 'Counter' 'void ()'", Kind::CXXConstructExpr,
       "Position2=|Type=Counter|Type2=void ()"},
      {"CXXThisExpr 0x2eba9750 <col:25> 'Counter *' this", Kind::CXXThisExpr, "Type=Counter *",
       [](Node* n) { EXPECT_TRUE(Get<CXXThisExpr>(n).IsThis); }},
  });
  ExpectUnreadable({
      "FloatingLiteral 0x1 <col:19> 'double' 1.5 ",
      "FloatingLiteral 0x1 <col:19> 'double' 1e999",
      "IntegerLiteral 0x1 <col:3> 'int' -1",
      "StringLiteral 0x1 <col:11> 'char[3]' lvalue u8\"\\303\\251\"",
      "CXXThisExpr 0x1 <col:25> 'Counter *' implicit this",
      "StmtExpr 0x1 <col:7, col:25> 'int' extra",
  });
}

// Attributes differ mainly in which of the words Inherited and Implicit they accept and in which
// order, and in what follows them.
TEST(Attributes, Records) {
  // ConstAttr and WarnUnusedResultAttr keep the rest of the line with its leading blank. The three
  // spellings aligned, _Alignas and alignas set the same flag. Optional numbers that are not
  // printed read as 0, so a stored 0 does not tell whether the line had one.
  RunRows({
      {"AlignedAttr 0x1a7b8fc0 <line:21:22, col:56> aligned", Kind::AlignedAttr, "",
       [](Node* n) { EXPECT_TRUE(Get<AlignedAttr>(n).IsAligned); }},
      {"AlignedAttr 0x1a7c0e70 <line:21:34, col:43> Inherited aligned", Kind::AlignedAttr, "",
       [](Node* n) { EXPECT_TRUE(Get<AlignedAttr>(n).IsAligned); }},
      {"AlignedAttr 0x1 <col:1, col:12> _Alignas", Kind::AlignedAttr, "",
       [](Node* n) { EXPECT_TRUE(Get<AlignedAttr>(n).IsAligned); }},
      {"AlignedAttr 0x1 <col:1, col:12> alignas", Kind::AlignedAttr, "",
       [](Node* n) { EXPECT_TRUE(Get<AlignedAttr>(n).IsAligned); }},
      {"C11NoReturnAttr 0x1a7c1538 <line:31:1> Inherited", Kind::C11NoReturnAttr, ""},
      {"NoInlineAttr 0x1a7c1718 <line:34:16> Inherited", Kind::NoInlineAttr, ""},
      {"UsedAttr 0x1a7c1770 <col:26>", Kind::UsedAttr, ""},
      {"UnusedAttr 0x1 <col:32> Inherited unused", Kind::UnusedAttr, "",
       [](Node* n) { EXPECT_TRUE(Get<UnusedAttr>(n).IsUnused); }},
      {"AlwaysInlineAttr 0x1 <col:34> Inherited always_inline", Kind::AlwaysInlineAttr, ""},
      {"AnnotateAttr 0x1a7c4b20 <col:16, col:31> Inherited \"note\"", Kind::AnnotateAttr, "Text=note"},
      {"FormatArgAttr 0x1a7c6578 <col:16, col:28> Inherited 1", Kind::FormatArgAttr, "Arg=1"},
      {"SentinelAttr 0x1a7c4468 <col:16> Inherited 0 1", Kind::SentinelAttr, "",
       [](Node* n) { EXPECT_EQ(Get<SentinelAttr>(n).A, 0); EXPECT_EQ(Get<SentinelAttr>(n).B, 1); }},
      {"RestrictAttr 0x1a7c4228 <line:40:16> Inherited malloc", Kind::RestrictAttr, "Name=malloc"},
      {"ModeAttr 0x1a7c5290 <col:16, col:23> DI", Kind::ModeAttr, "Name=DI"},
      {"AllocSizeAttr 0x1a7c4280 <col:24, col:36> 1", Kind::AllocSizeAttr, "",
       [](Node* n) { EXPECT_EQ(Get<AllocSizeAttr>(n).A, 1); EXPECT_EQ(Get<AllocSizeAttr>(n).B, 0); }},
      {"AllocSizeAttr 0x1 <col:24, col:36> Inherited Implicit 1 2", Kind::AllocSizeAttr, "",
       [](Node* n) {
         // Here Inherited comes before Implicit; the FormatAttr row below has them the other way
         // round.
         EXPECT_TRUE(Get<AllocSizeAttr>(n).IsInherited);
         EXPECT_EQ(Get<AllocSizeAttr>(n).B, 2);
       }},
      {"NonNullAttr 0x1a7c3fe8 <col:38, col:47> 1 2", Kind::NonNullAttr, "",
       [](Node* n) {
         auto& a = Get<NonNullAttr>(n);
         // One to four numbers are accepted, and the places that are not filled stay 0.
         EXPECT_EQ(a.A, 1); EXPECT_EQ(a.B, 2); EXPECT_EQ(a.C, 0); EXPECT_EQ(a.D, 0);
       }},
      {"FormatAttr 0x1 <line:37:16, col:35> Implicit Inherited printf 1 2", Kind::FormatAttr, "FunctionName=printf",
       [](Node* n) {
         auto& a = Get<FormatAttr>(n);
         // Both words are read in this order only; the reversed order is among the unreadable
         // lines below.
         EXPECT_TRUE(a.IsImplicit && a.IsInherited);
         EXPECT_EQ(a.Unknown1, 1); EXPECT_EQ(a.Unknown2, 2);
       }},
      {"VisibilityAttr 0x1a7c4900 <col:22, col:41> Default", Kind::VisibilityAttr, "",
       [](Node* n) {
         auto& a = Get<VisibilityAttr>(n);
         // The visibility word sets one flag, and the flags for words that are absent must stay
         // clear.
         EXPECT_TRUE(a.IsDefault);
         EXPECT_FALSE(a.IsHidden || a.IsInherited || a.IsImplicit);
       }},
      {"AvailabilityAttr 0x1 <col:32, col:109> macos 10.12 10.13 0 \"\" \"\" 0", Kind::AvailabilityAttr,
       "OS=macos|Version=10.12|Message1=|Message2=|Message3=0",
       [](Node* n) {
         // Version stays text, but this field is a floating number, so it is compared with a
         // tolerance.
         EXPECT_DOUBLE_EQ(Get<AvailabilityAttr>(n).Unknown1, 10.13);
         EXPECT_EQ(Get<AvailabilityAttr>(n).Unknown2, 0);
       }},
      {"DeprecatedAttr 0x1a7c4690 <col:16, col:36> \"old api\" \"\"", Kind::DeprecatedAttr, "Message1=old api|Message2="},
      {"EnableIfAttr 0xcb6b7e8 <col:30, col:51> \"always\"", Kind::EnableIfAttr, "Message1=always"},
      {"BuiltinAttr 0x1 <<invalid sloc>> Inherited Implicit 123", Kind::BuiltinAttr, "Name=123",
       [](Node* n) {
         EXPECT_EQ(n->Position(), Position{});
         EXPECT_TRUE(Get<BuiltinAttr>(n).IsImplicit && Get<BuiltinAttr>(n).IsInherited);
       }},
      {"ConstAttr 0x1a7c17f0 <col:60> Implicit", Kind::ConstAttr, "Tags= Implicit"},
      {"WarnUnusedResultAttr 0x1a7c17c0 <col:40> warn_unused_result \"\"", Kind::WarnUnusedResultAttr, "Other= \"\""},
      {"MaxFieldAlignmentAttr 0xcb52f90 <<invalid sloc>> Implicit 16", Kind::MaxFieldAlignmentAttr, "",
       [](Node* n) { EXPECT_EQ(Get<MaxFieldAlignmentAttr>(n).Size, 16); }},
      {"AsmLabelAttr 0x1a7c5498 <col:27> \"other_name\" IsLiteralLabel", Kind::AsmLabelAttr, "FunctionName=other_name",
       [](Node* n) { EXPECT_TRUE(Get<AsmLabelAttr>(n).IsLiteralLabel); }},
      {"PureAttr 0x1 <col:16> Inherited Implicit", Kind::PureAttr, "",
       [](Node* n) { EXPECT_TRUE(Get<PureAttr>(n).IsInherited && Get<PureAttr>(n).IsImplicit); }},
  });
  // NonNullAttr needs at least one number and takes no more than four. For AvailabilityAttr,
  // "10.13.1" is no floating number and "10.14" does not fit the place where the row above has a
  // plain 0. VisibilityAttr takes neither two visibility words nor one it does not know, and
  // MaxFieldAlignmentAttr needs its number.
  ExpectUnreadable({
      "NonNullAttr 0x1 <col:1> 1 2 3 4 5",
      "NonNullAttr 0x1 <col:1>",
      "FormatAttr 0x1 <col:1> Inherited Implicit printf 1 2",
      "VisibilityAttr 0x1 <col:1> Hidden Default",
      "VisibilityAttr 0x1 <col:1> Protected",
      "AvailabilityAttr 0x1 <col:1> macos 10.12 10.13 10.14 \"\" \"\" 0",
      "AvailabilityAttr 0x1 <col:1> macos 10.12 10.13.1 0 \"\" \"\" 0",
      "MaxFieldAlignmentAttr 0x1 <col:1> Implicit ",
  });
}

// ---- Tree utilities ----

TEST(GetTypeIfExist, FindsTheFirstTypeFieldAsAWritableReference) {
  ParseResult init = Parse("InitListExpr 0x1a7cc0b8 <col:20, col:25> 'struct point':'struct point'");
  // The result points into the record, so it is valid only as long as the record lives, and
  // writing through it changes the record, as the check on Type1 shows.
  std::string* type = GetTypeIfExist(init.node.get());
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(*type, "struct point");
  *type = "struct other";
  EXPECT_EQ(As<InitListExpr>(init.node.get())->Type1, "struct other");

  ParseResult ref = Parse("DeclRefExpr 0xcb53bc0 <col:34> 'int *':'int *' lvalue ParmVar 0xcb53a80 'values' 'long'");
  // This record has four type fields. Comparing addresses proves that the first one is returned,
  // which equal text could not do.
  EXPECT_EQ(GetTypeIfExist(ref.node.get()), &As<DeclRefExpr>(ref.node.get())->Type);

  ParseResult call = Parse("CXXMemberCallExpr 0x2eba9c40 <col:10, col:17> 'int'");
  // The wrapper has no type field of its own, so callers that need the type must go to the held
  // CallExpr.
  EXPECT_EQ(GetTypeIfExist(call.node.get()), nullptr);
  EXPECT_EQ(GetTypeIfExist(nullptr), nullptr);
  // The error node gives null here, although its node operations panic.
  EXPECT_EQ(GetTypeIfExist(&ZolvErrorNode::Instance()), nullptr);
}

TEST(GetAllNodesOfType, PreOrderAndDeepTrees) {
  // The arena creates the records, and AddChild only links them, so the arena must outlive every
  // use of the tree.
  Arena arena;
  auto* root = arena.New<CompoundStmt>();
  auto* a = arena.New<FloatingLiteral>();
  auto* b = arena.New<ParenExpr>();
  auto* c = arena.New<FloatingLiteral>();
  auto* d = arena.New<FloatingLiteral>();
  root->AddChild(a);
  // The walk has to pass over null entries, which stand for empty statements or operands in real
  // trees.
  root->AddChild(nullptr);
  root->AddChild(b);
  b->AddChild(c);
  a->AddChild(d);
  // `a` is itself a match, yet its child `d` must still be found, and before `c`: a subtree is
  // finished before the next sibling starts. Creation order would have given a, c, d.
  EXPECT_EQ(GetAllNodesOfType(root, Kind::FloatingLiteral), (std::vector<Node*>{a, d, c}));
  // The root is part of the search and not just its descendants.
  EXPECT_EQ(GetAllNodesOfType(root, Kind::CompoundStmt), (std::vector<Node*>{root}));
  EXPECT_TRUE(GetAllNodesOfType(nullptr, Kind::CompoundStmt).empty());

  // A chain of 100,000 records: no recursion in the walk nor in freeing.
  Arena deep;
  Node* top = deep.New<ParenExpr>();
  Node* last = top;
  // Each record becomes the only child of the one before, so the depth grows by one per step.
  for (int i = 0; i < 100000; ++i) {
    Node* next = deep.New<ParenExpr>();
    last->AddChild(next);
    last = next;
  }
  // The 100,000 added records and the one at the top.
  EXPECT_EQ(GetAllNodesOfType(top, Kind::ParenExpr).size(), 100001u);
  // In a chain, pre-order reaches the deepest record last.
  EXPECT_EQ(GetAllNodesOfType(top, Kind::ParenExpr).back(), last);
}

TEST(WithoutParens, TakesOffEveryLayer) {
  Arena arena;
  auto* inner = arena.New<FloatingLiteral>();
  auto* outer = arena.New<ParenExpr>();
  auto* middle = arena.New<ParenExpr>();
  outer->AddChild(middle);
  middle->AddChild(inner);
  EXPECT_EQ(WithoutParens(outer), inner);
  EXPECT_EQ(WithoutParens(inner), inner);
  EXPECT_EQ(WithoutParens(nullptr), nullptr);
  EXPECT_THROW(WithoutParens(arena.New<ParenExpr>()), base::Panic);
}

TEST(ErrorNode, EveryOperationPanics) {
  ZolvErrorNode& e = ZolvErrorNode::Instance();
  // Takes any callable, runs it and demands the exact message. Another exception type is not
  // caught here and ends the test.
  auto expect_panic = [](auto f) {
    try {
      f();
      ADD_FAILURE() << "no panic";
    } catch (const base::Panic& p) {
      EXPECT_STREQ(p.what(), "Not acceptable to use for that node");
    }
  };
  expect_panic([&] { e.AddChild(nullptr); });
  expect_panic([&] { (void)e.NodeAddress(); });
  expect_panic([&] { (void)e.Children(); });
  // The casts to void discard the results, since only the panic matters.
  expect_panic([&] { (void)e.Position(); });
  // Asking for names is still allowed on the error node, so it can appear in messages without
  // causing a second panic.
  EXPECT_EQ(TypeName(e), "ast.ZolvErrorNode");
  EXPECT_EQ(KindName(Kind::BinaryOperator), "BinaryOperator");
}

TEST(Cast, AssertsTheKindAsGoDoes) {
  // `node` owns the record, so the reference that Cast returns is valid while it is in scope.
  auto [node, err] = Parse("BreakStmt 0x55d0d6f0b2f8 <line:5:5>");
  ASSERT_FALSE(err) << err.Text();
  // Cast gives a reference to the same object and makes no copy.
  EXPECT_EQ(&Cast<BreakStmt>(*node), node.get());
  try {
    (void)Cast<ContinueStmt>(*node);
    ADD_FAILURE() << "no panic";
  } catch (const base::Panic& p) {
    // Where As answers a wrong kind with null, Cast panics, with the wording of a failed Go type
    // assertion naming the actual and the wanted type.
    EXPECT_STREQ(p.what(), "interface conversion: ast.Node is *ast.BreakStmt, not *ast.ContinueStmt");
  }
}

}  // namespace
}  // namespace zolv::ast

namespace zolv::ast {
namespace {

TEST(Rendering, GoSyntaxOfARecordWithANestedChildAndAnEmptyEntry) {
  IntegerLiteral child;
  child.Type = "int";
  IntegerLiteral node;
  node.Addr = 0x55d4;
  node.Pos.File = "a.c";
  node.Pos.Line = 3;
  node.Pos.Column = 5;
  node.Type = "int";
  node.Value = "1";
  node.AddChild(&child);
  node.AddChild(nullptr);
  EXPECT_EQ(golang::fmt::Sprintf("%#v", &node),
            "&ast.IntegerLiteral{Addr:0x55d4, Pos:ast.Position{File:\"a.c\", Line:3, LineEnd:0, Column:5, "
            "ColumnEnd:0, StringValue:\"\"}, Type:\"int\", Value:\"1\", "
            "ChildNodes:[]ast.Node{(*ast.IntegerLiteral)(#1), ast.Node(nil)}}");
  EXPECT_EQ(golang::fmt::Sprintf("%T", static_cast<const Node*>(&node)), "*ast.IntegerLiteral");
  // An address stays hexadecimal under %v, as clang writes it.
  EXPECT_EQ(golang::fmt::Sprintf("%v", &node),
            "&{0x55d4 {a.c 3 0 5 0 } int 1 [#1 <nil>]}");

  CXXMemberCallExpr call;
  call.CallExpr->Type = "int";
  EXPECT_EQ(golang::fmt::Sprintf("%#v", &call), "&ast.CXXMemberCallExpr{CallExpr:(*ast.CallExpr)(#1)}");
}

}  // namespace
}  // namespace zolv::ast
