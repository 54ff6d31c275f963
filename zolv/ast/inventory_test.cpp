// Every record kind: a real clang 14 line of its word yields the record of its
// name, and its field walk reports the fields in their declared order.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "zolv/ast/parse.h"
#include "zolv/ast/test_support.h"
#include "zolv/ast/tree.h"

namespace zolv::ast {
namespace {

using testing::FieldNames;
using testing::Lines;
using testing::ReadTestdata;
using testing::SplitPrefix;

// Field list shared by the kinds that declare nothing beyond address, position and children. Order
// counts, because the test compares the whole string: NoThrowAttr also has these three names
// first, but its flags follow ChildNodes, so it is spelled out in its own row.
constexpr const char* kStmt = "Addr Pos ChildNodes";

// The declared fields of every kind, written down once from the record
// descriptions (not from the code).
const std::map<std::string, std::string> kDeclaredFields = {
    // Statements.
    {"BreakStmt", kStmt}, {"CaseStmt", "Addr Pos IsGNURange ChildNodes"},
    {"CompoundStmt", "Addr Pos ChildNodes BelongsToSwitch"},
    {"ContinueStmt", kStmt}, {"DeclStmt", kStmt}, {"DefaultStmt", kStmt}, {"DoStmt", kStmt},
    {"ForStmt", kStmt}, {"GCCAsmStmt", kStmt}, {"GotoStmt", "Addr Pos Name Position2 ChildNodes"},
    {"IfStmt", "Addr Pos HasElse ChildNodes"}, {"LabelStmt", "Addr Pos Name ChildNodes"},
    {"ReturnStmt", kStmt}, {"SwitchStmt", kStmt}, {"WhileStmt", kStmt},
    // Documentation comments.
    {"FullComment", kStmt}, {"ParagraphComment", kStmt}, {"TextComment", "Addr Pos Text ChildNodes"},
    {"BlockCommandComment", "Addr Pos Name ChildNodes"}, {"InlineCommandComment", "Addr Pos Other ChildNodes"},
    {"ParamCommandComment", "Addr Pos Other ChildNodes"}, {"HTMLStartTagComment", "Addr Pos Name ChildNodes"},
    {"HTMLEndTagComment", "Addr Pos Name ChildNodes"},
    {"VerbatimBlockComment", "Addr Pos Name CloseName ChildNodes"},
    {"VerbatimBlockLineComment", "Addr Pos Text ChildNodes"}, {"VerbatimLineComment", "Addr Pos Text ChildNodes"},
    // Declarations.
    {"AccessSpecDecl", "Addr Pos Position2 Name ChildNodes"},
    {"CXXConstructorDecl",
     "Addr Parent Prev Pos Position2 IsImplicit IsUsed Type Type2 IsInline Other ChildNodes"},
    {"CXXDestructorDecl",
     "Addr Parent Prev Pos Position2 IsImplicit IsUsed Name Type IsInline Other ChildNodes"},
    {"CXXMethodDecl",
     "Addr Parent Prev Pos Position2 IsImplicit IsUsed MethodName Type IsInline Other ChildNodes"},
    {"CXXRecordDecl", "RecordDecl"}, {"EmptyDecl", "Addr Pos Position2 ChildNodes"},
    {"EnumConstantDecl", "Addr Pos Position2 IsReferenced Name Type ChildNodes"},
    {"EnumDecl", "Addr Prev Parent Pos Position2 Name ChildNodes"},
    {"FieldDecl", "Addr Pos Position2 Name Type Type2 IsImplicit IsReferenced ChildNodes"},
    {"FunctionDecl",
     "Addr Pos Prev Parent Position2 Name Type Type2 IsExtern IsImplicit IsUsed IsReferenced IsStatic "
     "IsInline ChildNodes"},
    {"IndirectFieldDecl", "Addr Pos Position2 IsImplicit Name Type ChildNodes"},
    {"LinkageSpecDecl", "Addr Pos Position2 IsImplicit Name ChildNodes"},
    {"NamespaceDecl", "Addr Prev Pos Position2 IsImplicit Name IsInline ChildNodes"},
    {"ParmVarDecl", "Addr Pos Position2 Name Type Type2 IsUsed IsReferenced IsRegister ChildNodes"},
    {"RecordDecl", "Addr Pos Prev Position2 Kind Name IsImplicit IsReferenced IsDefinition ChildNodes"},
    {"StaticAssertDecl", "Addr Pos Position2 ChildNodes"}, {"TranslationUnitDecl", "Addr ChildNodes"},
    {"TypedefDecl", "Addr Pos Position2 Name Type Type2 IsImplicit IsReferenced ChildNodes"},
    {"VarDecl",
     "Addr Prev Parent Pos Position2 Name Type Type2 IsExtern IsUsed IsCInit IsCallInit IsNrvo IsReferenced "
     "IsStatic IsRegister IsTls ChildNodes"},
    // Types and type references.
    {"AttributedType", "Addr Type Sugar ChildNodes"}, {"BuiltinType", "Addr Type ChildNodes"},
    {"ConstantArrayType", "Addr Type Size ChildNodes"}, {"CXXRecord", "Addr Type ChildNodes"},
    {"DecayedType", "Addr Type Tags ChildNodes"}, {"ElaboratedType", "Addr Type Tags ChildNodes"},
    {"Enum", "Addr Name ChildNodes"}, {"EnumType", "Addr Name ChildNodes"},
    {"Field", "Addr String1 String2 ChildNodes"}, {"FunctionNoProtoType", "Addr Type Kind ChildNodes"},
    {"FunctionProtoType", "Addr Type Kind ChildNodes"}, {"IncompleteArrayType", "Addr Type ChildNodes"},
    {"ParenType", "Addr Type Sugar ChildNodes"}, {"PointerType", "Addr Type ChildNodes"},
    {"QualType", "Addr Type Kind ChildNodes"}, {"Record", "Addr Type ChildNodes"},
    {"RecordType", "Addr Type ChildNodes"}, {"Typedef", "Addr Type ChildNodes"},
    {"TypedefType", "Addr Type Tags ChildNodes"},
    // Expressions: operators, casts, references and calls.
    {"BinaryOperator", "Addr Pos Type Type2 IsLvalue Operator ChildNodes"},
    {"CompoundAssignOperator",
     "Addr Pos Type Type2 Opcode ComputationLHSType ComputationLHSType2 ComputationResultType "
     "ComputationResultType2 ChildNodes"},
    {"UnaryOperator", "Addr Pos Type Type2 IsLvalue IsPrefix IsCannotOverflow Operator ChildNodes"},
    {"ConditionalOperator", "Addr Pos Type Type2 ChildNodes"},
    {"BinaryConditionalOperator", "Addr Pos Type ChildNodes"},
    {"UnaryExprOrTypeTraitExpr", "Addr Pos Type1 Function Type2 Type3 ChildNodes"},
    {"ImplicitCastExpr", "Addr Pos Type Type2 Kind IsPartExplicitCast ChildNodes"},
    {"CStyleCastExpr", "Addr Pos Type Type2 Kind ChildNodes"},
    {"ParenExpr", "Addr Pos Type Type2 IsLvalue IsBitfield ChildNodes"},
    {"DeclRefExpr", "Addr Pos Type Type1 IsLvalue For Address2 Name Type2 Type3 Other ChildNodes"},
    {"MemberExpr", "Addr Pos Type Type2 Name IsLvalue IsBitfield Address2 IsPointer Other ChildNodes"},
    {"ArraySubscriptExpr", "Addr Pos Type Type2 IsLvalue ChildNodes"},
    {"CallExpr", "Addr Pos Type Type2 ChildNodes"}, {"CXXMemberCallExpr", "CallExpr"},
    // Expressions: literals, initialisers and others.
    {"IntegerLiteral", "Addr Pos Type Value ChildNodes"}, {"CharacterLiteral", "Addr Pos Type Value ChildNodes"},
    {"FloatingLiteral", "Addr Pos Type Value ChildNodes"},
    {"StringLiteral", "Addr Pos Type Type2 Value RawValue Runes IsLvalue ChildNodes"},
    {"PredefinedExpr", "Addr Pos Type Name IsLvalue ChildNodes"},
    {"InitListExpr", "Addr Pos Type1 Type2 UnionMember ChildNodes"}, {"ImplicitValueInitExpr", "Addr Pos Type1 Type2 ChildNodes"},
    {"CompoundLiteralExpr", "Addr Pos Type1 Type2 IsLvalue ChildNodes"},
    {"ConstantExpr", "Addr Pos Position2 Type Value ChildNodes"}, {"StmtExpr", "Addr Pos Type ChildNodes"},
    {"OffsetOfExpr", "Addr Pos Type ChildNodes"}, {"OpaqueValueExpr", "Addr Pos Type ChildNodes"},
    {"VAArgExpr", "Addr Pos Type Type2 ChildNodes"}, {"GenericSelectionExpr", "Addr Pos Type IsLvalue ChildNodes"},
    {"CXXConstructExpr", "Addr Pos Position2 Type Type2 ChildNodes"},
    {"CXXThisExpr", "Addr Pos Type IsThis ChildNodes"},
    // Attributes.
    {"C11NoReturnAttr", kStmt}, {"DisableTailCallsAttr", kStmt}, {"MallocAttr", kStmt}, {"NoAliasAttr", kStmt},
    {"NoInlineAttr", kStmt}, {"NotTailCalledAttr", kStmt}, {"OverloadableAttr", kStmt}, {"PackedAttr", kStmt},
    {"TransparentUnionAttr", kStmt}, {"UsedAttr", kStmt}, {"AlwaysInlineAttr", kStmt},
    {"AllocAlignAttr", "Addr Pos Tags ChildNodes"}, {"ConstAttr", "Addr Pos Tags ChildNodes"},
    {"ModeAttr", "Addr Pos Name ChildNodes"}, {"RestrictAttr", "Addr Pos Name ChildNodes"},
    {"NoThrowAttr", "Addr Pos ChildNodes IsImplicit IsInherited"},
    {"ReturnsTwiceAttr", "Addr Pos ChildNodes IsInherited IsImplicit"},
    {"PureAttr", "Addr Pos IsImplicit IsInherited ChildNodes"}, {"AlignedAttr", "Addr Pos IsAligned ChildNodes"},
    {"AllocSizeAttr", "Addr Pos IsInherited A B ChildNodes"}, {"AnnotateAttr", "Addr Pos Text ChildNodes"},
    {"AsmLabelAttr", "Addr Pos IsInherited IsLiteralLabel FunctionName ChildNodes"},
    {"AvailabilityAttr",
     "Addr Pos OS Version Unknown1 Unknown2 IsUnavailable Message1 Message2 Message3 IsInherited ChildNodes"},
    {"BuiltinAttr", "Addr Pos IsImplicit IsInherited Name ChildNodes"},
    {"DeprecatedAttr", "Addr Pos Message1 Message2 IsInherited ChildNodes"},
    {"EnableIfAttr", "Addr Pos Message1 IsInherited ChildNodes"}, {"FormatArgAttr", "Addr Pos Arg ChildNodes"},
    {"FormatAttr", "Addr Pos IsImplicit IsInherited FunctionName Unknown1 Unknown2 ChildNodes"},
    {"MaxFieldAlignmentAttr", "Addr Pos Size ChildNodes"},
    {"NonNullAttr", "Addr Pos IsInherited A B C D ChildNodes"}, {"SentinelAttr", "Addr Pos A B ChildNodes"},
    {"UnusedAttr", "Addr Pos IsUnused ChildNodes"},
    {"VisibilityAttr", "Addr Pos ChildNodes IsDefault IsInherited IsHidden IsImplicit"},
    {"WarnUnusedResultAttr", "Addr Pos Inherited Other ChildNodes"}, {"WeakAttr", "Addr Pos IsInherited ChildNodes"},
    // The array filler.
    {"ArrayFiller", "ChildNodes"},
};

// The first line of every word in the checked-in dumps. Two words never
// occur in C dumps that zolv makes (clang prints __attribute__((malloc)) as
// RestrictAttr, and NoAliasAttr needs -fms-extensions); their lines are
// written in clang's form.
std::map<std::string, std::string> FirstLines() {
  // Seeded before the dumps are read, so these two words already count as found and a dump line
  // can't replace them. Without the seeds, the lookup by kind name in the first test would stop at
  // MallocAttr or NoAliasAttr.
  std::map<std::string, std::string> first = {
      {"MallocAttr", "MallocAttr 0x55d4c8 <col:16>"},
      {"NoAliasAttr", "NoAliasAttr 0x47cf188 <col:12>"},
  };
  // The order of the dumps matters: a word that occurs in several of them is represented by its
  // first readable line in the earliest one.
  for (const char* dump : {"records.c.dump", "extra.c.dump", "cxx.cpp.dump", "positions.c.dump"}) {
    // Kept in a named local for the whole inner loop, since the loop works on string_views, which
    // don't own their characters. Whatever must outlive this pass is copied into the map as
    // std::string.
    std::string text = ReadTestdata(dump);
    for (std::string_view line : Lines(text)) {
      // Parse expects a line without its tree prefix, so the branch drawing is cut off before the
      // word is taken and the line is stored.
      std::string_view node = SplitPrefix(line).text;
      // A line without a blank, such as a bare "NullStmt", makes find return npos, and substr then
      // takes the whole line. This matches how Parse splits off its word.
      std::string word(node.substr(0, node.find(' ')));
      // The cut at the first blank leaves the colon on the marker, while the tests look lines up
      // by kind name. The stored line keeps its original text, since Parse recognises the marker
      // and not the word "ArrayFiller".
      if (word == "array_filler:") word = "ArrayFiller";
      // Some lines of a word are forms the reader refuses (an
      // AvailabilityAttr with three versions); take the first one it reads.
      if (!first.contains(word) && !Parse(node).err) first.emplace(word, std::string(node));
    }
  }
  // The map can hold more than the record kinds: "NullStmt" reads without an error and so gets an
  // entry too. The tests walk the kinds and look up by name, so such extra entries are not
  // visited.
  return first;
}

// Walks the enum rather than the table, so a newly added record kind can't be passed over: it
// needs a row in kDeclaredFields, a readable line in the dumps and new totals here.
TEST(Inventory, EveryKindReadsFromARealLineWithItsDeclaredFields) {
  // A map keeps just one row per key, so a kind listed twice in the table by mistake, in place of
  // another, shows up here as a size below 130.
  ASSERT_EQ(kDeclaredFields.size(), 130u);
  ASSERT_EQ(kRecordKindCount, 130);
  auto lines = FirstLines();
  std::set<std::string> seen;
  // Kind values run from 0 without gaps and ZolvErrorNode comes last, so stopping at the count
  // visits each record kind once and leaves out the error node, whose node operations panic.
  for (int k = 0; k < kRecordKindCount; ++k) {
    const std::string word(KindName(static_cast<Kind>(k)));
    // Adds the kind's name to any failure reported in this pass; most of the checks below don't
    // print it themselves.
    SCOPED_TRACE(word);
    // Must come before the at() call further down, which would throw on an absent key instead of
    // giving a readable failure.
    ASSERT_TRUE(kDeclaredFields.contains(word));
    // Checked first because lines[word] would insert an empty string for an absent word, and the
    // failure would then look like a reading error instead of a gap in the dumps.
    ASSERT_TRUE(lines.contains(word)) << "no line of this word in the fixtures";
    ParseResult result = Parse(lines[word]);
    ASSERT_FALSE(result.err) << result.err.Text();
    // The absence of an error doesn't prove there is a record: Parse answers "NullStmt" with
    // neither. The checks below dereference the node, so this one has to stop the test.
    ASSERT_NE(result.node, nullptr);
    EXPECT_EQ(result.node->kind(), static_cast<Kind>(k));
    // Every record kind prints in pointer form, for example "*ast.BinaryOperator"; the error node
    // alone has no star.
    EXPECT_EQ(TypeName(*result.node), "*ast." + word);
    // Compares names and order in one string. CXXRecordDecl is expected to show the single field
    // "RecordDecl", because it holds a whole record instead of repeating that record's fields.
    EXPECT_EQ(FieldNames(*result.node), kDeclaredFields.at(word));
    seen.insert(word);
  }
  // A failed ASSERT leaves the test at once, so this line is reached after all kinds were read.
  // Being a set, seen would hold only 129 names if KindName gave two kinds the same word.
  EXPECT_EQ(seen.size(), 130u);
}

// The type lookup over all kinds: 31 kinds with Type alone and 19 with Type
// and Type2 answer Type, DeclRefExpr answers Type, four answer Type1, and the
// other 75 have none.
TEST(Inventory, TypeFieldLookupOverAllKinds) {
  auto lines = FirstLines();
  // Counters start at 0 on first use through operator[], so a group that is never hit compares as
  // 0 below.
  std::map<std::string, int> answers;
  for (int k = 0; k < kRecordKindCount; ++k) {
    std::string word(KindName(static_cast<Kind>(k)));
    // No separate check for an absent word here: lines[word] then gives an empty line, which Parse
    // refuses as an unknown node type, and the next line stops the test.
    ParseResult result = Parse(lines[word]);
    ASSERT_FALSE(result.err) << word;
    std::string names = FieldNames(*result.node);
    // Blanks around both strings make this a whole-name search that also works for the first and
    // last field. Without them "Type" would be found inside "Type1", and InitListExpr would be
    // counted in the wrong group.
    auto has = [&](const std::string& f) { return (" " + names + " ").find(" " + f + " ") != std::string::npos; };
    // Only whether the pointer is null is used; the group is then worked out from the field names.
    // The record stays alive in result for the rest of the pass.
    std::string* found = GetTypeIfExist(result.node.get());
    if (found == nullptr) {
      // A null answer is right only when none of the three names is declared. CXXMemberCallExpr
      // belongs here: its one field is the held CallExpr, and that record's own Type doesn't count
      // for the wrapper.
      EXPECT_FALSE(has("Type") || has("Type1") || has("Type2")) << word;
      ++answers["none"];
    } else if (has("Type")) {
      // DeclRefExpr is tested first because it declares Type, Type1 and Type2; otherwise it would
      // fall into "Type+Type2" and make that count 20.
      ++answers[word == "DeclRefExpr" ? "DeclRefExpr" : has("Type2") ? "Type+Type2" : "Type"];
    } else {
      // Reached by kinds that have an answer but no plain Type, such as CompoundLiteralExpr with
      // Type1 and Type2.
      EXPECT_TRUE(has("Type1")) << word;
      ++answers["Type1"];
    }
  }
  // The five totals add up to the number of kinds: 31 + 19 + 1 + 4 + 75 = 130. Giving a kind a new
  // Type field moves it between groups, so two of these numbers change together.
  EXPECT_EQ(answers["Type"], 31);
  EXPECT_EQ(answers["Type+Type2"], 19);
  EXPECT_EQ(answers["DeclRefExpr"], 1);
  EXPECT_EQ(answers["Type1"], 4);
  EXPECT_EQ(answers["none"], 75);
}

}  // namespace
}  // namespace zolv::ast
