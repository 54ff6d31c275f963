// The readers of the 127 dump words with a reader of their own, and the
// dispatcher Parse.
//
// Each reader stores its pattern as written below (layout over several lines,
// removed by the frame), matches the rest of the line after its word and
// fills its record. Patterns that differ from the plain reading of clang's
// older dump forms say so: they accept words clang 14 prints (" Inherited" on
// redeclared attributes, the other alignment spellings, the member of a union
// initializer) without storing them.
#include <unordered_map>

#include "base/panic.h"
#include "base/text.h"
#include "base/utf8.h"
#include "golang/strconv/strconv.h"
#include "zolv/ast/frame.h"
#include "zolv/ast/parse.h"

namespace zolv::ast {

using detail::Frame;
using detail::Groups;

namespace {

// A new record with Addr and, for kinds with one, Pos from group "position".
template <class T>
std::unique_ptr<T> Begin(const Groups& g) {
  // Pos exists on some records but not on others, so the member test is made at compile time. A
  // kind with a Pos must name its range group "position"; a reader whose pattern uses another name
  // has to fill the record by hand, as parseFunctionDecl does.
  auto node = std::make_unique<T>();
  // The patterns here have no group for the node's own address. It comes from the frame, so a
  // pattern starts with what follows the address.
  node->Addr = g.Addr();
  if constexpr (requires(T& t) { t.Pos; }) node->Pos = g.PositionOf("position");
  return node;
}

// Kinds whose line is the address and the range only.
template <class T>
std::unique_ptr<T> parseRangeOnly(std::string_view rest) {
  // Being a static local of a template, this frame exists once per T and is built on the first
  // call. The greedy group runs to the last `>`, which keeps nested brackets whole: `<<invalid
  // sloc>>` gives the position `<invalid sloc>`.
  static const Frame frame("<(?P<position>.*)>");
  return Begin<T>(frame.Match(rest));
}

// ---- Statements ----

std::unique_ptr<CompoundStmt> parseCompoundStmt(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)>");
  auto n = Begin<CompoundStmt>(frame.Match(rest));
  // This is not read from the line; a compound statement fresh from the reader starts out as
  // false.
  n->BelongsToSwitch = false;
  return n;
}

// A GNU case range, `case LO ... HI:`, ends in " gnu_range"; its children
// are the low bound, the high bound and the statement.
std::unique_ptr<CaseStmt> parseCaseStmt(std::string_view rest) {
  // The range must end in `>`, so the greedy position cannot take in the suffix. `<line:3:5,
  // col:20> gnu_range` gives the position `line:3:5, col:20` and sets the flag.
  static const Frame frame("<(?P<position>.*)>(?P<gnuRange> gnu_range)?");
  auto g = frame.Match(rest);
  auto n = Begin<CaseStmt>(g);
  n->IsGNURange = g.Flag("gnuRange");
  return n;
}

std::unique_ptr<GotoStmt> parseGotoStmt(std::string_view rest) {
  // The last group takes whatever follows the quoted label, whatever its form. For `<col:3> 'done'
  // 0x55d0` the name is `done` and Position2 is the text `0x55d0`.
  static const Frame frame("<(?P<position>.*)> '(?P<name>.*)' (?P<position2>.*)");
  auto g = frame.Match(rest);
  auto n = Begin<GotoStmt>(g);
  n->Name = g["name"];
  n->Position2 = g["position2"];
  return n;
}

std::unique_ptr<IfStmt> parseIfStmt(std::string_view rest) {
  // The word is optional, so an if without an else matches as well and leaves HasElse false.
  static const Frame frame("<(?P<position>.*)>(?P<hasElse> has_else)?");
  auto g = frame.Match(rest);
  auto n = Begin<IfStmt>(g);
  n->HasElse = g.Flag("hasElse");
  return n;
}

std::unique_ptr<LabelStmt> parseLabelStmt(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> '(?P<name>.*)'");
  auto g = frame.Match(rest);
  auto n = Begin<LabelStmt>(g);
  n->Name = g["name"];
  return n;
}

// ---- Documentation comments ----

template <class T>
std::unique_ptr<T> parseTextAllComment(std::string_view rest) {
  // The greedy text runs to the last quote on the line, so quotes inside the comment stay in it:
  // `Text=" say "hi""` gives ` say "hi"`. The leading blank is part of the text and is kept.
  static const Frame frame("<(?P<position>.*)> Text=\"(?P<text>.*)\"");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Text = g["text"];
  return n;
}

std::unique_ptr<VerbatimBlockLineComment> parseVerbatimBlockLineComment(std::string_view rest) {
  // Lazy, unlike the pattern in parseTextAllComment: the group takes the shortest text that still
  // lets the whole pattern match.
  static const Frame frame("<(?P<position>.*)> Text=\"(?P<text>.*?)\"");
  auto g = frame.Match(rest);
  auto n = Begin<VerbatimBlockLineComment>(g);
  n->Text = g["text"];
  return n;
}

template <class T>
std::unique_ptr<T> parseNamedComment(std::string_view rest) {
  // The name group is greedy and ends at the last quote on the line, not at the first one after
  // `Name="`.
  static const Frame frame("<(?P<position>.*)> Name=\"(?P<name>.*)\"");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Name = g["name"];
  return n;
}

template <class T>
std::unique_ptr<T> parseOtherComment(std::string_view rest) {
  // What follows the range is kept as one unparsed text. The blank after `>` is required but is
  // not part of Other.
  static const Frame frame("<(?P<position>.*)> (?P<other>.*)");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Other = g["other"];
  return n;
}

std::unique_ptr<VerbatimBlockComment> parseVerbatimBlockComment(std::string_view rest) {
  // Once the layout is removed, the blank that follows the tabs in each piece is the one that must
  // be in the line. Dropping it would make the pattern expect `Name=` directly after the `>`.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t Name=\"(?P<name>.*?)\""
      "\n\t\t CloseName=\"(?P<close_name>.*?)\"");
  auto g = frame.Match(rest);
  auto n = Begin<VerbatimBlockComment>(g);
  n->Name = g["name"];
  n->CloseName = g["close_name"];
  return n;
}

// ---- Declarations ----

std::unique_ptr<AccessSpecDecl> parseAccessSpecDecl(std::string_view rest) {
  // Both the second location and the name are optional. `<line:4:1, col:7> col:1 public` gives the
  // position2 group ` col:1` and the name group ` public`.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<name>.*?)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<AccessSpecDecl>(g);
  // The groups include the blank in front of them, so that blank and word are present or missing
  // together. Trimmed takes that blank off again, here and in the other readers with groups of
  // this shape.
  n->Position2 = g.Trimmed("position2");
  n->Name = g.Trimmed("name");
  return n;
}

// The optional words are matched in the order of the dump, flags before the name, so ` used` is
// taken as the flag and the word after it as the name. `<line:5:3, col:10> col:3 used Shape 'void
// (int)' inline default` gives `Shape`, `void (int)`, both flags and the Other text ` default`.
std::unique_ptr<CXXConstructorDecl> parseCXXConstructorDecl(std::string_view rest) {
  static const Frame frame(
      "(?:parent (?P<parent>0x[0-9a-f]+) )?"
      "\n\t\t(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<used> used)?"
      "\n\t\t( (?P<type>\\w+)?)?"
      "\n\t\t( '(?P<type2>.*?)')?"
      "\n\t\t(?P<inline> inline)?"
      "\n\t\t(?P<other>.*)");
  auto g = frame.Match(rest);
  auto n = Begin<CXXConstructorDecl>(g);
  // Parent and Prev stay hexadecimal text here, as they do for methods, destructors and functions.
  // parseVarDecl reads the same two groups through AddressOf instead.
  n->Parent = g["parent"];
  n->Prev = g["prev"];
  n->Position2 = g.Trimmed("position2");
  n->IsImplicit = g.Flag("implicit");
  n->IsUsed = g.Flag("used");
  // Despite its name, Type receives the word before the quoted signature, which is the
  // constructor's name; the signature goes to Type2. parseCXXMethodDecl puts the same two parts
  // into MethodName and Type.
  n->Type = g["type"];
  n->Type2 = g["type2"];
  n->IsInline = g.Flag("inline");
  n->Other = g["other"];
  return n;
}

// The layout is that of a constructor line, so a change to the shared words at the front belongs
// in the constructor, method and destructor patterns alike.
std::unique_ptr<CXXMethodDecl> parseCXXMethodDecl(std::string_view rest) {
  static const Frame frame(
      "(?:parent (?P<parent>0x[0-9a-f]+) )?"
      "\n\t\t(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<used> used)?"
      "\n\t\t( (?P<name>\\w+)?)?"
      "\n\t\t( '(?P<type>.*?)')?"
      "\n\t\t(?P<inline> inline)?"
      "\n\t\t(?P<other>.*)");
  auto g = frame.Match(rest);
  auto n = Begin<CXXMethodDecl>(g);
  n->Parent = g["parent"];
  n->Prev = g["prev"];
  n->Position2 = g.Trimmed("position2");
  n->IsImplicit = g.Flag("implicit");
  n->IsUsed = g.Flag("used");
  n->MethodName = g["name"];
  n->Type = g["type"];
  n->IsInline = g.Flag("inline");
  // Everything after the recognised words is kept with its leading blank, so code that looks for a
  // word in Other has to allow for it.
  n->Other = g["other"];
  return n;
}

// Read like a method line; the name keeps its "~" (~Shape).
std::unique_ptr<CXXDestructorDecl> parseCXXDestructorDecl(std::string_view rest) {
  // The name group demands the `~`. A word without it is not taken as the name and is left to the
  // groups that follow.
  static const Frame frame(
      "(?:parent (?P<parent>0x[0-9a-f]+) )?"
      "\n\t\t(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<used> used)?"
      "\n\t\t( (?P<name>~\\w+))?"
      "\n\t\t( '(?P<type>.*?)')?"
      "\n\t\t(?P<inline> inline)?"
      "\n\t\t(?P<other>.*)");
  auto g = frame.Match(rest);
  auto n = Begin<CXXDestructorDecl>(g);
  n->Parent = g["parent"];
  n->Prev = g["prev"];
  n->Position2 = g.Trimmed("position2");
  n->IsImplicit = g.Flag("implicit");
  n->IsUsed = g.Flag("used");
  n->Name = g["name"];
  n->Type = g["type"];
  n->IsInline = g.Flag("inline");
  n->Other = g["other"];
  return n;
}

std::unique_ptr<EmptyDecl> parseEmptyDecl(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t( (?P<position2>.*))?");
  auto g = frame.Match(rest);
  auto n = Begin<EmptyDecl>(g);
  // Here the second location is parsed into a position like the range. Most of the other
  // declarations keep it as text.
  n->Position2 = g.PositionOf("position2");
  return n;
}

std::unique_ptr<EnumConstantDecl> parseEnumConstantDecl(std::string_view rest) {
  // When the second location is missing, the first word is tried as position2, which leaves no
  // word for the name; the match then falls back and gives that word to the name. `<line:2:3> RED
  // 'int'` therefore gives an empty Position2 and the name `RED`.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t( (?P<position2>[^ ]+))?"
      "\n\t\t( (?P<referenced>referenced))?"
      "\n\t\t (?P<name>.+)"
      "\n\t\t '(?P<type>.+?)'");
  auto g = frame.Match(rest);
  auto n = Begin<EnumConstantDecl>(g);
  n->Position2 = g["position2"];
  n->IsReferenced = g.Flag("referenced");
  n->Name = g["name"];
  n->Type = g["type"];
  return n;
}

std::unique_ptr<EnumDecl> parseEnumDecl(std::string_view rest) {
  // The second location is any text that ends in a colon and digits, so one that names a file is
  // accepted too. What remains is the name: `<line:1:1, line:4:1> line:1:6 Color` gives `
  // line:1:6` and ` Color`.
  static const Frame frame(
      "(?:parent (?P<parent>0x[0-9a-f]+) )?"
      "\n\t\t(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position>.*)>"
      "\n\t\t(?P<position2> .+:\\d+)?"
      "\n\t\t(?P<name>.*)");
  auto g = frame.Match(rest);
  auto n = std::make_unique<EnumDecl>();
  n->Addr = g.Addr();
  // Of the two links only the parent is read through AddressOf; Prev below stays text.
  n->Parent = g.AddressOf("parent");
  n->Pos = g.PositionOf("position");
  n->Prev = g["prev"];
  // Stored as matched, with the leading blank: ` line:1:6`, not `line:1:6`. Code that compares it
  // with the Position2 of other declarations must allow for that.
  n->Position2 = g["position2"];
  n->Name = g.Trimmed("name");
  return n;
}

std::unique_ptr<FieldDecl> parseFieldDecl(std::string_view rest) {
  // The name is optional because a bit-field may have none. Type is the type as written and Type2
  // the one behind the colon: `<col:3, col:9> col:9 referenced x 'myint':'int'` gives the name
  // `x`, Type `myint` and Type2 `int`.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<referenced> referenced)?"
      "\n\t\t(?P<name> \\w+?)?"
      "\n\t\t '(?P<type>.+?)'"
      "\n\t\t(:'(?P<type2>.*?)')?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<FieldDecl>(g);
  n->Position2 = g.Trimmed("position2");
  n->Name = g.Trimmed("name");
  n->Type = g["type"];
  // The colon and quotes of the second type stand outside its group here, so the text can be used
  // as it is. Patterns that put them inside the group read it with Unwrapped.
  n->Type2 = g["type2"];
  n->IsImplicit = g.Flag("implicit");
  n->IsReferenced = g.Flag("referenced");
  return n;
}

std::unique_ptr<FunctionDecl> parseFunctionDecl(std::string_view rest) {
  // A scratch-space location has a blank inside it, which the plain alternative ` [^ ]+` would cut
  // in two; its own alternative comes first for that reason and takes ` <scratch space>:2:1`
  // whole. The name and the first type are required, the other words are optional but tied to this
  // order.
  static const Frame frame(
      "(?:parent (?P<parent>0x[0-9a-f]+) )?"
      "\n\t\t(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position1>.*?)>"
      "\n\t\t(?P<position2> <scratch space>[^ ]+| [^ ]+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<used> used)?"
      "\n\t\t(?P<referenced> referenced)?"
      "\n\t\t (?P<name>[_\\w]+)"
      "\n\t\t '(?P<type>.*?)'"
      "\n\t\t(:'(?P<type2>.*?)')?"
      "\n\t\t(?P<extern> extern)?"
      "\n\t\t(?P<static> static)?"
      "\n\t\t(?P<inline> inline)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = std::make_unique<FunctionDecl>();
  n->Addr = g.Addr();
  // The range group is called position1 in this pattern, so Begin, which asks for "position",
  // cannot be used and Addr and Pos are set by hand.
  n->Pos = g.PositionOf("position1");
  n->Prev = g["prev"];
  n->Parent = g["parent"];
  n->Position2 = g.Trimmed("position2");
  n->Name = g["name"];
  n->Type = g["type"];
  n->Type2 = g["type2"];
  n->IsExtern = g.Flag("extern");
  n->IsImplicit = g.Flag("implicit");
  n->IsUsed = g.Flag("used");
  n->IsReferenced = g.Flag("referenced");
  n->IsStatic = g.Flag("static");
  n->IsInline = g.Flag("inline");
  return n;
}

std::unique_ptr<IndirectFieldDecl> parseIndirectFieldDecl(std::string_view rest) {
  // This location form is wider than the `col:` and `line:` one used for fields: ` a.h:3:9`, which
  // names a file, matches as well.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<position2> [^ ]+:[\\d:]+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t (?P<name>\\w+)"
      "\n\t\t '(?P<type>.+?)'");
  auto g = frame.Match(rest);
  auto n = Begin<IndirectFieldDecl>(g);
  n->Position2 = g.Trimmed("position2");
  n->IsImplicit = g.Flag("implicit");
  n->Name = g["name"];
  n->Type = g["type"];
  return n;
}

std::unique_ptr<LinkageSpecDecl> parseLinkageSpecDecl(std::string_view rest) {
  // The name group takes the rest of the line, so the optional location and the implicit flag have
  // to be matched in front of it or they would end up in the name.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<name> .*)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<LinkageSpecDecl>(g);
  n->Position2 = g.Trimmed("position2");
  n->IsImplicit = g.Flag("implicit");
  n->Name = g.Trimmed("name");
  return n;
}

// A namespace without a name (an anonymous one) has an empty Name.
std::unique_ptr<NamespaceDecl> parseNamespaceDecl(std::string_view rest) {
  static const Frame frame(
      "(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t( (?P<name>\\w+))?"
      "\n\t\t(?P<inline> inline)?");
  auto g = frame.Match(rest);
  // For `<line:1:1, line:9:1> line:1:18 v1 inline` the name is `v1` and the inline flag is set;
  // the flag stands after the name here, not before it.
  auto n = Begin<NamespaceDecl>(g);
  n->Prev = g["prev"];
  n->Position2 = g.Trimmed("position2");
  n->IsImplicit = g.Flag("implicit");
  n->Name = g["name"];
  n->IsInline = g.Flag("inline");
  return n;
}

std::unique_ptr<ParmVarDecl> parseParmVarDecl(std::string_view rest) {
  // A parameter in a prototype may have no name, so that group is optional. The second type's
  // group includes its colon and quotes, as in `:'int'`, and is therefore read with Unwrapped
  // below.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<position2> [^ ]+:[\\d:]+)?"
      "\n\t\t(?P<used> used)?"
      "\n\t\t(?P<referenced> referenced)?"
      "\n\t\t(?P<name> \\w+)?"
      "\n\t\t '(?P<type>.*?)'"
      "\n\t\t(?P<type2>:'.*?')?"
      "\n\t\t(?P<register> register)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  // An invalid range makes both locations invalid, whatever the line holds.
  std::string_view position = g["position"];
  std::string_view position2 = g["position2"];
  // The search finds the words anywhere in the range, so one bad end is enough. For `<col:1,
  // <invalid sloc>> col:9 x 'int'` both locations become `<invalid sloc>`, and the `col:9` is
  // dropped.
  if (position.find("<invalid sloc>") != std::string_view::npos) {
    position = "<invalid sloc>";
    position2 = "<invalid sloc>";
  }
  auto n = std::make_unique<ParmVarDecl>();
  n->Addr = g.Addr();
  // The text is parsed directly because it may just have been replaced; PositionOf would go back
  // to the group and miss the change.
  n->Pos = NewPositionFromString(position);
  n->Position2 = base::TrimSpace(position2);
  n->Name = g.Trimmed("name");
  n->Type = g["type"];
  n->Type2 = g.Unwrapped("type2");
  n->IsUsed = g.Flag("used");
  n->IsReferenced = g.Flag("referenced");
  n->IsRegister = g.Flag("register");
  return n;
}

std::unique_ptr<RecordDecl> parseRecordDecl(std::string_view rest) {
  // The blank before the kind is required even when the kind is missing. Everything after the kind
  // lands in the name group, including the ` definition` mark, which is separated by the code
  // below.
  static const Frame frame(
      "(?:parent (?P<parent>0x[0-9a-f]+) )?"
      "\n\t\t(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<referenced> referenced)?"
      "\n\t\t (?P<kind>class|struct|union)?"
      "\n\t\t(?P<name>.*)");
  auto g = frame.Match(rest);
  constexpr std::string_view kDefinitionMark = " definition";
  std::string_view name = g.Trimmed("name");
  bool is_definition = false;
  // An unnamed record that is defined leaves just `definition` after trimming. The blank is gone
  // by then, so the suffix test below would not see the mark and the word would be taken for the
  // record's name.
  if (name == "definition") {
    name = {};
    is_definition = true;
  } else if (name.size() >= kDefinitionMark.size() && name.ends_with(kDefinitionMark)) {
    // `struct Point definition` arrives here as `Point definition` and is cut to `Point`. A
    // forward declaration has no mark, keeps its name as it is and leaves is_definition false.
    name.remove_suffix(kDefinitionMark.size());
    is_definition = true;
  }
  // The parent link is accepted by the pattern but not stored for records.
  auto n = Begin<RecordDecl>(g);
  n->Prev = g["prev"];
  n->Position2 = g.Trimmed("position2");
  n->Kind = g["kind"];
  n->Name = name;
  n->IsImplicit = g.Flag("implicit");
  n->IsReferenced = g.Flag("referenced");
  n->IsDefinition = is_definition;
  return n;
}

std::unique_ptr<StaticAssertDecl> parseStaticAssertDecl(std::string_view rest) {
  // Only the second location is kept from the text after the range.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<position2> col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<StaticAssertDecl>(g);
  n->Position2 = g.Trimmed("position2");
  return n;
}

std::unique_ptr<TranslationUnitDecl> parseTranslationUnitDecl(std::string_view rest) {
  // The second pair of brackets has to be there but its text is not stored. `<<invalid sloc>>
  // <invalid sloc>` gives the position `<invalid sloc>`.
  static const Frame frame("<(?P<position>.*)> <(?P<position2>.*)>");
  return Begin<TranslationUnitDecl>(frame.Match(rest));
}

std::unique_ptr<TypedefDecl> parseTypedefDecl(std::string_view rest) {
  // The range is lazy, with `<invalid sloc>` as a first alternative that takes the bracketed words
  // whole. `<<invalid sloc>> <invalid sloc> implicit __int128_t '__int128'` thus gives two invalid
  // locations, the flag, the name and the type.
  static const Frame frame(
      "(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position><invalid sloc>|.*?)>"
      "\n\t\t(?P<position2> <invalid sloc>| col:\\d+| line:\\d+:\\d+)?"
      "\n\t\t(?P<implicit> implicit)?"
      "\n\t\t(?P<referenced> referenced)?"
      "\n\t\t(?P<name> \\w+)?"
      "\n\t\t(?P<type> '.*?')?"
      "\n\t\t(?P<type2>:'.*?')?");
  auto g = frame.Match(rest);
  auto n = Begin<TypedefDecl>(g);
  n->Position2 = g.Trimmed("position2");
  n->Name = g.Trimmed("name");
  // The type group includes its blank and quotes, so that all of it can be missing together.
  // RemoveQuotes turns ` '__int128'` into `__int128`.
  n->Type = RemoveQuotes(g["type"]);
  n->Type2 = g.Unwrapped("type2");
  n->IsImplicit = g.Flag("implicit");
  n->IsReferenced = g.Flag("referenced");
  return n;
}

std::unique_ptr<VarDecl> parseVarDecl(std::string_view rest) {
  // Each trailing word is optional but matches only in its place in this sequence. A new word must
  // be inserted where the dump prints it, or it and the flags behind it are not read. `<col:1,
  // col:16> col:12 used n 'int' static cinit` sets the used, static and cinit flags.
  static const Frame frame(
      "(?:parent (?P<parent>0x[0-9a-f]+) )?"
      "\n\t\t(?:prev (?P<prev>0x[0-9a-f]+) )?"
      "\n\t\t<(?P<position>.*)>(?P<position2> .+:\\d+)?"
      "\n\t\t(?P<used> used)?"
      "\n\t\t(?P<referenced> referenced)?"
      "\n\t\t(?P<name> \\w+)?"
      "\n\t\t '(?P<type>.+?)'"
      "\n\t\t(?P<type2>:'.*?')?"
      "\n\t\t(?P<extern> extern)?"
      "\n\t\t(?P<static> static)?"
      "\n\t\t(?P<tls> tls)?"
      "\n\t\t(?P<register> register)?"
      "\n\t\t(?P<nrvo> nrvo)?"
      "\n\t\t(?P<cinit> cinit)?"
      "\n\t\t(?P<callinit> callinit)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = std::make_unique<VarDecl>();
  n->Addr = g.Addr();
  // Both links are read through AddressOf, unlike those of functions and methods, which stay text.
  n->Prev = g.AddressOf("prev");
  n->Parent = g.AddressOf("parent");
  n->Pos = g.PositionOf("position");
  n->Position2 = g.Trimmed("position2");
  n->Name = g.Trimmed("name");
  n->Type = g["type"];
  n->Type2 = g.Unwrapped("type2");
  n->IsExtern = g.Flag("extern");
  n->IsUsed = g.Flag("used");
  n->IsCInit = g.Flag("cinit");
  n->IsCallInit = g.Flag("callinit");
  n->IsNrvo = g.Flag("nrvo");
  n->IsReferenced = g.Flag("referenced");
  n->IsStatic = g.Flag("static");
  n->IsRegister = g.Flag("register");
  n->IsTls = g.Flag("tls");
  return n;
}

// ---- Types and type references ----
// No position; every text as matched.

template <class T>
std::unique_ptr<T> parseTypeOnly(std::string_view rest, const Frame& frame) {
  // The frame is passed in because the callers' patterns differ in greediness and in the words
  // after the type. Each caller keeps its frame as a static, so the reference stays valid.
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Type = g["type"];
  return n;
}

std::unique_ptr<AttributedType> parseAttributedType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*?)' sugar");
  auto n = parseTypeOnly<AttributedType>(rest, frame);
  // The pattern requires the word `sugar`, so a line that matched has it and no flag needs to be
  // read.
  n->Sugar = true;
  return n;
}

std::unique_ptr<BuiltinType> parseBuiltinType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*?)'");
  return parseTypeOnly<BuiltinType>(rest, frame);
}

std::unique_ptr<ConstantArrayType> parseConstantArrayType(std::string_view rest) {
  // The digits after the closing quote are the element count: `'int[3]' 3` gives the type `int[3]`
  // and the size 3. The number inside the type text is not looked at.
  static const Frame frame("'(?P<type>.*)' (?P<size>\\d+)");
  auto g = frame.Match(rest);
  auto n = Begin<ConstantArrayType>(g);
  n->Type = g["type"];
  n->Size = g.Int("size");
  return n;
}

std::unique_ptr<CXXRecord> parseCXXRecord(std::string_view rest) {
  static const Frame frame("'(?P<type>.*)'");
  return parseTypeOnly<CXXRecord>(rest, frame);
}

template <class T>
std::unique_ptr<T> parseTypeAndTags(std::string_view rest, const Frame& frame) {
  // Tags is one text, not a list: all the words after the type, without the blank that separates
  // them from it.
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Type = g["type"];
  n->Tags = g["tags"];
  return n;
}

std::unique_ptr<DecayedType> parseDecayedType(std::string_view rest) {
  // The type is greedy, so it ends at the last quote that still leaves tags behind it.
  // parseElaboratedType is lazy and ends at the first.
  static const Frame frame("'(?P<type>.*)' (?P<tags>.+)");
  return parseTypeAndTags<DecayedType>(rest, frame);
}

std::unique_ptr<ElaboratedType> parseElaboratedType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*?)' (?P<tags>.+)");
  return parseTypeAndTags<ElaboratedType>(rest, frame);
}

template <class T>
std::unique_ptr<T> parseNamedType(std::string_view rest) {
  static const Frame frame("'(?P<name>.*?)'");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Name = g["name"];
  return n;
}

std::unique_ptr<Field> parseField(std::string_view rest) {
  // The first string is the member's name and the second its type: `'x' 'int'`. Both groups may be
  // empty, so an unnamed member, `'' 'int'`, matches with an empty String1.
  static const Frame frame("'(?P<string1>.*?)' '(?P<string2>.*?)'");
  auto g = frame.Match(rest);
  auto n = Begin<Field>(g);
  n->String1 = g["string1"];
  n->String2 = g["string2"];
  return n;
}

template <class T>
std::unique_ptr<T> parseTypeAndKind(std::string_view rest, const Frame& frame) {
  // Kind is the unparsed rest of the line after the type. It may be empty in the patterns used
  // here, while the tags of parseTypeAndTags need at least one character.
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Type = g["type"];
  n->Kind = g["kind"];
  return n;
}

std::unique_ptr<FunctionNoProtoType> parseFunctionNoProtoType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*?)' (?P<kind>.*)");
  return parseTypeAndKind<FunctionNoProtoType>(rest, frame);
}

std::unique_ptr<FunctionProtoType> parseFunctionProtoType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*?)' (?P<kind>.*)");
  return parseTypeAndKind<FunctionProtoType>(rest, frame);
}

std::unique_ptr<IncompleteArrayType> parseIncompleteArrayType(std::string_view rest) {
  // The blank after the closing quote is part of the pattern, so the line should reach this reader
  // without its end trimmed.
  static const Frame frame("'(?P<type>.*)' ");
  return parseTypeOnly<IncompleteArrayType>(rest, frame);
}

std::unique_ptr<ParenType> parseParenType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*?)' sugar");
  auto n = parseTypeOnly<ParenType>(rest, frame);
  n->Sugar = true;
  return n;
}

std::unique_ptr<PointerType> parsePointerType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*)'");
  return parseTypeOnly<PointerType>(rest, frame);
}

std::unique_ptr<QualType> parseQualType(std::string_view rest) {
  // The words after the type are the qualifiers: `'const char' const` gives the type `const char`
  // and the kind `const`.
  static const Frame frame("'(?P<type>.*)' (?P<kind>.*)");
  return parseTypeAndKind<QualType>(rest, frame);
}

std::unique_ptr<Record> parseRecord(std::string_view rest) {
  static const Frame frame("'(?P<type>.*)'");
  return parseTypeOnly<Record>(rest, frame);
}

std::unique_ptr<RecordType> parseRecordType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*)'");
  return parseTypeOnly<RecordType>(rest, frame);
}

std::unique_ptr<Typedef> parseTypedef(std::string_view rest) {
  static const Frame frame("'(?P<type>.*)'");
  return parseTypeOnly<Typedef>(rest, frame);
}

std::unique_ptr<TypedefType> parseTypedefType(std::string_view rest) {
  static const Frame frame("'(?P<type>.*)' (?P<tags>.+)");
  return parseTypeAndTags<TypedefType>(rest, frame);
}

// ---- Expressions: operators, casts, references and calls ----

std::unique_ptr<ArraySubscriptExpr> parseArraySubscriptExpr(std::string_view rest) {
  // The second type is there only when the written type is an alias of another, as in
  // `'myint':'int' lvalue`; without it Type2 is empty.
  static const Frame frame(
      "<(?P<position>.*)> '(?P<type>.*?)'(:'(?P<type2>.*?)')?"
      "\n\t\t(?P<lvalue> lvalue)?");
  auto g = frame.Match(rest);
  auto n = Begin<ArraySubscriptExpr>(g);
  n->Type = g["type"];
  n->Type2 = g["type2"];
  n->IsLvalue = g.Flag("lvalue");
  return n;
}

std::unique_ptr<BinaryConditionalOperator> parseBinaryConditionalOperator(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type1>.*?)'");
  auto g = frame.Match(rest);
  auto n = Begin<BinaryConditionalOperator>(g);
  n->Type = g["type1"];
  return n;
}

std::unique_ptr<BinaryOperator> parseBinaryOperator(std::string_view rest) {
  // A second type must start with a colon, which keeps it apart from the operator, also a quoted
  // text. `'int' '+'` gives an empty Type2 and the operator `+`; `'myint':'int' '+'` fills all
  // three.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type1>.*?)'"
      "\n\t\t(:'(?P<type2>.*?)')?"
      "\n\t\t(?P<lvalue> lvalue)?"
      "\n\t\t '(?P<operator>.*?)'");
  auto g = frame.Match(rest);
  auto n = Begin<BinaryOperator>(g);
  n->Type = g["type1"];
  n->Type2 = g["type2"];
  n->IsLvalue = g.Flag("lvalue");
  n->Operator = g["operator"];
  return n;
}

std::unique_ptr<CallExpr> parseCallExpr(std::string_view rest) {
  // parseCXXMemberCallExpr reads its lines through this function too, so a change here affects
  // both kinds of call.
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*?)'(:'(?P<type2>.*?)')?");
  auto g = frame.Match(rest);
  auto n = Begin<CallExpr>(g);
  n->Type = g["type"];
  n->Type2 = g["type2"];
  return n;
}

std::unique_ptr<CompoundAssignOperator> parseCompoundAssignOperator(std::string_view rest) {
  // The operation may be computed in a type other than that of the target. For a char `c`, `c +=
  // 1` is dumped as `'char' '+=' ComputeLHSTy='int' ComputeResultTy='int'`: the addition is done
  // in int and the result converted back to char. Each of the three types can have a second form
  // behind a colon.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type>.+?)'(:'(?P<type2>.*)')?"
      "\n\t\t '(?P<opcode>.+?)'"
      "\n\t\t ComputeLHSTy='(?P<clhstype>.+?)'(:'(?P<clhstype2>.*)')?"
      "\n\t\t ComputeResultTy='(?P<crestype>.+?)'(:'(?P<crestype2>.*)')?");
  auto g = frame.Match(rest);
  auto n = Begin<CompoundAssignOperator>(g);
  n->Type = g["type"];
  n->Type2 = g["type2"];
  n->Opcode = g["opcode"];
  n->ComputationLHSType = g["clhstype"];
  n->ComputationLHSType2 = g["clhstype2"];
  n->ComputationResultType = g["crestype"];
  n->ComputationResultType2 = g["crestype2"];
  return n;
}

std::unique_ptr<ConditionalOperator> parseConditionalOperator(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*?)'(:'(?P<type2>.*)')?");
  auto g = frame.Match(rest);
  auto n = Begin<ConditionalOperator>(g);
  n->Type = g["type"];
  n->Type2 = g["type2"];
  return n;
}

std::unique_ptr<CStyleCastExpr> parseCStyleCastExpr(std::string_view rest) {
  // The cast kind stands in angle brackets as well. The greedy range does not run on to that last
  // `>`, because its own `>` must be followed by a blank and a quote.
  static const Frame frame("<(?P<position>.*)> '(?P<type1>.*?)'(:'(?P<type2>.*?)')? <(?P<kind>.*)>");
  auto g = frame.Match(rest);
  auto n = Begin<CStyleCastExpr>(g);
  n->Type = g["type1"];
  n->Type2 = g["type2"];
  n->Kind = g["kind"];
  return n;
}

std::unique_ptr<DeclRefExpr> parseDeclRefExpr(std::string_view rest) {
  // The loose `.*?` lets words between the type and the declaration pass without being stored. It
  // is lazy, so ` lvalue` directly after the type still reaches its own group. `'int' lvalue Var
  // 0x55d0 'x' 'int'` gives For `Var`, Address2 `0x55d0`, the name `x` and Type2 `int`.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type>.*?)'(:'(?P<type1>.*?)')?"
      "\n\t\t.*?"
      "\n\t\t(?P<lvalue> lvalue)?"
      "\n\t\t (?P<for>\\w+)"
      "\n\t\t (?P<address2>[0-9a-fx]+)"
      "\n\t\t '(?P<name>.*?)'"
      "\n\t\t '(?P<type2>.*?)'(:'(?P<type3>.*?)')?"
      "\n\t\t(?P<other> .*?)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<DeclRefExpr>(g);
  n->Type = g["type"];
  // The numbering differs from the other expressions. Type and Type1 are the two forms of the
  // expression's type; Type2 and Type3 are the two forms of the type of the declaration it refers
  // to.
  n->Type1 = g["type1"];
  n->IsLvalue = g.Flag("lvalue");
  n->For = g["for"];
  n->Address2 = g["address2"];
  n->Name = g["name"];
  n->Type2 = g["type2"];
  n->Type3 = g["type3"];
  n->Other = g["other"];
  return n;
}

std::unique_ptr<ImplicitCastExpr> parseImplicitCastExpr(std::string_view rest) {
  // The mark after the cast kind tells a conversion that belongs to a cast written in the source
  // from one the compiler added alone.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type>.*?)'"
      "\n\t\t(:'(?P<type2>.*?)')?"
      "\n\t\t <(?P<kind>.*)>"
      "\n\t\t(?P<part> part_of_explicit_cast)?");
  auto g = frame.Match(rest);
  auto n = Begin<ImplicitCastExpr>(g);
  n->Type = g["type"];
  n->Type2 = g["type2"];
  n->Kind = g["kind"];
  n->IsPartExplicitCast = g.Flag("part");
  return n;
}

std::unique_ptr<MemberExpr> parseMemberExpr(std::string_view rest) {
  // The member's name follows `->` or `.` without a blank and is optional, since access through an
  // unnamed member prints none. `'int' lvalue ->x 0x55d0` gives the name `x`, the address `0x55d0`
  // and IsPointer true.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type>.*?)'"
      "\n\t\t(?P<type2>:'.*?')?"
      "\n\t\t(?P<lvalue> lvalue)?"
      "\n\t\t(?P<bitfield> bitfield)?"
      "\n\t\t (?P<pointer>[->.]+)"
      "\n\t\t(?P<name>\\w+)?"
      "\n\t\t (?P<address2>[0-9a-fx]+)"
      "\n\t\t(?P<other> .*)?");
  auto g = frame.Match(rest);
  auto n = Begin<MemberExpr>(g);
  n->Type = g["type"];
  n->Type2 = g.Unwrapped("type2");
  n->Name = g["name"];
  n->IsLvalue = g.Flag("lvalue");
  n->IsBitfield = g.Flag("bitfield");
  n->Address2 = g["address2"];
  // The group accepts any run of these characters, so the exact comparison decides: `->` means
  // access through a pointer, and `.` leaves the field false.
  n->IsPointer = g["pointer"] == "->";
  n->Other = g["other"];
  return n;
}

std::unique_ptr<ParenExpr> parseParenExpr(std::string_view rest) {
  // The two optional words carry over what the inner expression is; they must keep this order,
  // lvalue before bitfield, as in parseMemberExpr.
  static const Frame frame(
      "<(?P<position>.*)> '(?P<type1>.*?)'(:'(?P<type2>.*)')?"
      "\n\t\t(?P<lvalue> lvalue)?"
      "\n\t\t(?P<bitfield> bitfield)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<ParenExpr>(g);
  n->Type = g["type1"];
  n->Type2 = g["type2"];
  n->IsLvalue = g.Flag("lvalue");
  n->IsBitfield = g.Flag("bitfield");
  return n;
}

std::unique_ptr<UnaryExprOrTypeTraitExpr> parseUnaryExprOrTypeTraitExpr(std::string_view rest) {
  // The operand's type is printed only when the operand is a type. `'unsigned long' sizeof 'int'`
  // gives the function `sizeof` and Type2 `int`; for an operand that is an expression Type2 stays
  // empty and the operand is a child node.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type1>.+?)'"
      "\n\t\t (?P<function>[^ ]+)"
      "\n\t\t(?P<type2> '.+?')?"
      "\n\t\t(:'(?P<type3>.*?)')?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<UnaryExprOrTypeTraitExpr>(g);
  n->Type1 = g["type1"];
  n->Function = g["function"];
  // This group includes the blank and the quotes in front of and behind the type, so they are
  // removed here. Type3 has them outside its group.
  n->Type2 = RemoveQuotes(g["type2"]);
  n->Type3 = g["type3"];
  return n;
}

std::unique_ptr<UnaryOperator> parseUnaryOperator(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type>.*?)'(:'(?P<type2>.*)')?"
      "\n\t\t(?P<lvalue> lvalue)?"
      "\n\t\t(?P<prefix> prefix)?"
      "\n\t\t(?P<postfix> postfix)?"
      "\n\t\t '(?P<operator>.*?)'"
      "\n\t\t(?P<overflow> cannot overflow)?");
  auto g = frame.Match(rest);
  auto n = Begin<UnaryOperator>(g);
  n->Type = g["type"];
  n->Type2 = g["type2"];
  n->IsLvalue = g.Flag("lvalue");
  // The word ` postfix` is accepted but not stored. For `i++` the record therefore shows the
  // operator `++` with IsPrefix false.
  n->IsPrefix = g.Flag("prefix");
  n->IsCannotOverflow = g.Flag("overflow");
  n->Operator = g["operator"];
  return n;
}

// ---- Expressions: literals, initialisers and others ----

std::unique_ptr<CharacterLiteral> parseCharacterLiteral(std::string_view rest) {
  // The value is the character's code in decimal digits: for `'a'` in C the line holds `'int' 97`
  // and Value becomes 97.
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*?)' (?P<value>\\d+)");
  auto g = frame.Match(rest);
  int64_t value = g.Int("value");
  auto n = Begin<CharacterLiteral>(g);
  n->Type = g["type"];
  n->Value = value;
  return n;
}

template <class T>
std::unique_ptr<T> parseTypesPair(std::string_view rest, const Frame& frame) {
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Type1 = g["type1"];
  n->Type2 = g["type2"];
  return n;
}

std::unique_ptr<CompoundLiteralExpr> parseCompoundLiteralExpr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)> '(?P<type1>.*?)'(:'(?P<type2>.*?)')?"
      "\n\t\t(?P<lvalue> lvalue)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<CompoundLiteralExpr>(g);
  n->Type1 = g["type1"];
  n->Type2 = g["type2"];
  n->IsLvalue = g.Flag("lvalue");
  return n;
}

std::unique_ptr<ConstantExpr> parseConstantExpr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)> "
      "\n\t\t'(?P<type>.*?)'"
      "\n\t\t(?P<value>.*?)");
  auto g = frame.Match(rest);
  auto n = Begin<ConstantExpr>(g);
  n->Type = g["type"];
  // The value is whatever follows the type, with the blanks around it removed; it is empty when
  // nothing follows.
  n->Value = g.Trimmed("value");
  return n;
}

std::unique_ptr<CXXConstructExpr> parseCXXConstructExpr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)> "
      "\n\t\t'(?P<type>.*?)'"
      "\n\t\t '(?P<type2>.*?)'"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<CXXConstructExpr>(g);
  n->Type = g["type"];
  // This is not a second form of Type. Type is the class being built and Type2 the signature of
  // the chosen constructor, as in `'Point' 'void (int, int)'`.
  n->Type2 = g["type2"];
  return n;
}

std::unique_ptr<CXXThisExpr> parseCXXThisExpr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)> "
      "\n\t\t'(?P<type>.*?)'"
      "\n\t\t(?P<this> this)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<CXXThisExpr>(g);
  n->Type = g["type"];
  n->IsThis = g.Flag("this");
  return n;
}

std::unique_ptr<FloatingLiteral> parseFloatingLiteral(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*?)' (?P<value>.+)");
  auto g = frame.Match(rest);
  // The text is converted to a double here, so `1.500000e+00` is stored as 1.5 and the digits as
  // printed are not kept.
  double value = g.Float("value");
  auto n = Begin<FloatingLiteral>(g);
  n->Type = g["type"];
  n->Value = value;
  return n;
}

std::unique_ptr<GenericSelectionExpr> parseGenericSelectionExpr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type>.*?)'"
      "\n\t\t(?P<lvalue> lvalue)?");
  auto g = frame.Match(rest);
  auto n = Begin<GenericSelectionExpr>(g);
  n->Type = g["type"];
  n->IsLvalue = g.Flag("lvalue");
  return n;
}

std::unique_ptr<ImplicitValueInitExpr> parseImplicitValueInitExpr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> '(?P<type1>.*?)'(:'(?P<type2>.*)')?");
  return parseTypesPair<ImplicitValueInitExpr>(rest, frame);
}

std::unique_ptr<InitListExpr> parseInitListExpr(std::string_view rest) {
  // A union's initializer names the member it sets after the types
  // ("… 'union U':'union U' field Field 0x… 'd' 'double'"); the lazy second
  // type keeps that suffix out of Type2, and the member's name is kept.
  static const Frame frame(
      "<(?P<position>.*)> '(?P<type1>.*?)'(:'(?P<type2>.*?)')?"
      "(?: field Field 0x[0-9a-f]+ '(?P<member>[^']*)' '.*')?");
  auto g = frame.Match(rest);
  auto n = Begin<InitListExpr>(g);
  n->Type1 = g["type1"];
  n->Type2 = g["type2"];
  // Empty when the line has no member suffix, and also when the member itself has no name. The two
  // cases look the same afterwards.
  n->UnionMember = g["member"];
  return n;
}

std::unique_ptr<IntegerLiteral> parseIntegerLiteral(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*?)' (?P<value>\\d+)");
  auto g = frame.Match(rest);
  auto n = Begin<IntegerLiteral>(g);
  n->Type = g["type"];
  // The digits stay text, so a value above the signed 64-bit range, such as 18446744073709551615,
  // is kept in full. A reader of Value has to convert it in a type wide enough.
  n->Value = g["value"];
  return n;
}

template <class T>
std::unique_ptr<T> parseGreedyTypeExpr(std::string_view rest) {
  // There is no group for a second type: the text between the first and the last quote goes into
  // Type as one piece.
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*)'");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Type = g["type"];
  return n;
}

std::unique_ptr<PredefinedExpr> parsePredefinedExpr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*)' lvalue (?P<name>.*)");
  auto g = frame.Match(rest);
  auto n = Begin<PredefinedExpr>(g);
  n->Type = g["type"];
  n->Name = g["name"];
  // The word `lvalue` is a fixed part of the pattern, so the field is true for a line that
  // matched.
  n->IsLvalue = true;
  return n;
}

// The value of a string literal as a double-quoted Go string would decode it;
// the raw text, quotes included, when it does not decode.
std::string DecodeStringLiteral(std::string_view quoted) {
  // The argument must include both quotes, so it has at least two characters; the pattern in
  // parseStringLiteral ensures this.
  std::string_view inner = base::Slice(quoted, 1, static_cast<int64_t>(quoted.size()) - 1);
  // With no backslash, line break or inner quote, and valid UTF-8, the text between the quotes is
  // already the value, so `"hello"` is returned as `hello` without a call to Unquote. Anything
  // else has to take the slower path.
  if (inner.find_first_of("\\\n\"") == std::string_view::npos && base::ValidString(inner)) {
    return std::string(inner);
  }
  // Escapes are resolved here. `"a\000b"` becomes three bytes with a zero in the middle, so users
  // of the value must go by its length and not stop at a zero byte.
  auto [value, err] = golang::strconv::Unquote(quoted);
  // An escape that Go does not know, such as `\?`, makes Unquote fail. That does not fail the
  // line: the caller gets the text with its quotes.
  if (err) return std::string(quoted);
  return value;
}

std::unique_ptr<StringLiteral> parseStringLiteral(std::string_view rest) {
  // The value group includes the quotes because DecodeStringLiteral expects them. An `L` directly
  // in front of the opening quote goes to the runes group and is not part of the value.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t '(?P<type1>.*?)'(:'(?P<type2>.*)')?"
      "\n\t\t(?P<lvalue> lvalue)?"
      "\n\t\t (?P<runes>L)?"
      "\n\t\t(?P<value>\".*\")");
  auto g = frame.Match(rest);
  auto n = Begin<StringLiteral>(g);
  n->Type = g["type1"];
  n->Type2 = g["type2"];
  n->Value = DecodeStringLiteral(g["value"]);
  n->Runes = g.Flag("runes");
  // clang writes each element of a wide literal as one escape (\x20AC,
  // \351), which Go's unquoting cannot read; the translator decodes the
  // text by C's rules.
  if (n->Runes) n->RawValue = g["value"];
  // Set without looking at the matched word: a string literal is an lvalue in C and C++.
  n->IsLvalue = true;
  return n;
}

std::unique_ptr<VAArgExpr> parseVAArgExpr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> '(?P<type>.*?)'(:'(?P<type2>.*?)')?");
  auto g = frame.Match(rest);
  auto n = Begin<VAArgExpr>(g);
  n->Type = g["type"];
  n->Type2 = g["type2"];
  return n;
}

// ---- Attributes ----
// clang prints " Inherited" after the range of an attribute that a
// redeclaration inherits, and " Implicit" for one it adds itself; the
// patterns below accept those words where clang 14 prints them.

template <class T>
std::unique_ptr<T> parsePositionOnlyAttr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)>(?: Inherited)?(?: Implicit)?");
  return Begin<T>(frame.Match(rest));
}

template <class T>
std::unique_ptr<T> parseTagsAttr(std::string_view rest) {
  // All text after the range is kept, leading blank included. An inherited attribute of these
  // kinds therefore has ` Inherited` inside its Tags instead of a flag of its own.
  static const Frame frame("<(?P<position>.*)>(?P<tags>.*)");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Tags = g["tags"];
  return n;
}

template <class T>
std::unique_ptr<T> parseNameAttr(std::string_view rest) {
  // The optional word is tried before the name, so `<col:3> Inherited malloc` gives the name
  // `malloc`. Without that group it would be `Inherited malloc`.
  static const Frame frame("<(?P<position>.*)>(?: Inherited)? (?P<name>.+)");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->Name = g["name"];
  return n;
}

template <class T>
std::unique_ptr<T> parseInheritedImplicitAttr(std::string_view rest) {
  // Same two words as in parsePositionOnlyAttr, but named, because these records have fields for
  // them.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t(?P<implicit> Implicit)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<T>(g);
  n->IsInherited = g.Flag("inherited");
  n->IsImplicit = g.Flag("implicit");
  return n;
}

std::unique_ptr<PureAttr> parsePureAttr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t(?P<implicit> Implicit)?");
  auto g = frame.Match(rest);
  auto n = Begin<PureAttr>(g);
  n->IsImplicit = g.Flag("implicit");
  n->IsInherited = g.Flag("inherited");
  return n;
}

std::unique_ptr<AlignedAttr> parseAlignedAttr(std::string_view rest) {
  // The flag is the same for all three spellings; which one was in the line is not kept.
  static const Frame frame("<(?P<position>.*)>(?: Inherited)?(?P<aligned> aligned| alignas| _Alignas)?");
  auto g = frame.Match(rest);
  auto n = Begin<AlignedAttr>(g);
  n->IsAligned = g.Flag("aligned");
  return n;
}

std::unique_ptr<AllocSizeAttr> parseAllocSizeAttr(std::string_view rest) {
  // The first number is required and the second optional. ` Inherited 1 2` sets the flag and gives
  // 1 and 2; ` Implicit` is accepted but not stored.
  static const Frame frame(
      "<(?P<position>.*)>(?P<inherited> Inherited)?(?: Implicit)?(?P<a> \\d+)(?P<b> \\d+)?");
  auto g = frame.Match(rest);
  int64_t a = g.Int("a");
  // A missing second number is stored as 0. The attribute counts parameters from 1, so 0 cannot be
  // confused with a real one.
  int64_t b = g.IntOrZero("b");
  auto n = Begin<AllocSizeAttr>(g);
  n->IsInherited = g.Flag("inherited");
  n->A = a;
  n->B = b;
  return n;
}

std::unique_ptr<AlwaysInlineAttr> parseAlwaysInlineAttr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)>(?: Inherited)? always_inline");
  return Begin<AlwaysInlineAttr>(frame.Match(rest));
}

std::unique_ptr<AnnotateAttr> parseAnnotateAttr(std::string_view rest) {
  // The text is greedy up to the last quote, so quotes within the annotation stay part of it.
  static const Frame frame(
      "<(?P<position>.*)>(?: Inherited)?"
      "\n\t\t \"(?P<text>.*)\"");
  auto g = frame.Match(rest);
  auto n = Begin<AnnotateAttr>(g);
  n->Text = g["text"];
  return n;
}

std::unique_ptr<AsmLabelAttr> parseAsmLabelAttr(std::string_view rest) {
  // The label is everything between the first and last quote and must not be empty: `"_foo"
  // IsLiteralLabel` gives the name `_foo` and sets the literal flag.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t \"(?P<function>.+)\""
      "\n\t\t(?P<isliterallabel> IsLiteralLabel)?");
  auto g = frame.Match(rest);
  auto n = Begin<AsmLabelAttr>(g);
  n->IsInherited = g.Flag("inherited");
  n->IsLiteralLabel = g.Flag("isliterallabel");
  n->FunctionName = g["function"];
  return n;
}

std::unique_ptr<AvailabilityAttr> parseAvailabilityAttr(std::string_view rest) {
  // The first message is required, though it may be empty, and the others are optional. ` macos
  // 10.12 0 0 "" ""` gives the version `10.12`, two zeros and empty messages.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t (?P<os>\\w+)"
      "\n\t\t (?P<version>[\\d.]+)"
      "\n\t\t (?P<unknown1>[\\d.]+)"
      "\n\t\t (?P<unknown2>[\\d.]+)"
      "\n\t\t(?P<unavalable> Unavailable)?"
      "\n\t\t \"(?P<message1>.*?)\""
      "\n\t\t(?P<message2> \".*?\")?"
      "\n\t\t(?P<message3> .*?)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<AvailabilityAttr>(g);
  n->OS = g["os"];
  // The version stays text: read as a number, 10.10 would be the same as 10.1.
  n->Version = g["version"];
  n->Unknown1 = g.Float("unknown1");
  n->Unknown2 = g.Int("unknown2");
  // The group's name is spelled this way in the pattern too, and the two spellings have to stay
  // equal.
  n->IsUnavailable = g.Flag("unavalable");
  n->Message1 = RemoveQuotes(g["message1"]);
  n->Message2 = RemoveQuotes(g["message2"]);
  n->Message3 = RemoveQuotes(g["message3"]);
  n->IsInherited = g.Flag("inherited");
  return n;
}

std::unique_ptr<BuiltinAttr> parseBuiltinAttr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t(?P<implicit> Implicit)?"
      "\n\t\t(?P<name> .*)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<BuiltinAttr>(g);
  n->IsImplicit = g.Flag("implicit");
  n->IsInherited = g.Flag("inherited");
  // The name group is the optional rest of the line after the two flags; it starts with a blank,
  // which is trimmed.
  n->Name = g.Trimmed("name");
  return n;
}

std::unique_ptr<DeprecatedAttr> parseDeprecatedAttr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>(?P<inherited> Inherited)? \"(?P<message1>.*?)\"(?P<message2> \".*?\")?");
  auto g = frame.Match(rest);
  auto n = Begin<DeprecatedAttr>(g);
  n->Message1 = RemoveQuotes(g["message1"]);
  // The second message's group includes its blank and quotes, so ` "use g"` becomes `use g`. The
  // first has its quotes outside the group, and is empty for `""`.
  n->Message2 = RemoveQuotes(g["message2"]);
  n->IsInherited = g.Flag("inherited");
  return n;
}

std::unique_ptr<EnableIfAttr> parseEnableIfAttr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)>(?P<inherited> Inherited)? \"(?P<message1>.*?)\"");
  auto g = frame.Match(rest);
  auto n = Begin<EnableIfAttr>(g);
  n->Message1 = RemoveQuotes(g["message1"]);
  n->IsInherited = g.Flag("inherited");
  return n;
}

std::unique_ptr<FormatArgAttr> parseFormatArgAttr(std::string_view rest) {
  // Any number of blanks may stand before the digits, including none. The argument's position is
  // kept as text, while parseFormatAttr converts its numbers.
  static const Frame frame(
      "<(?P<position>.*)>(?: Inherited)?"
      "\n\t\t *(?P<arg>\\d+)");
  auto g = frame.Match(rest);
  auto n = Begin<FormatArgAttr>(g);
  n->Arg = g["arg"];
  return n;
}

std::unique_ptr<FormatAttr> parseFormatAttr(std::string_view rest) {
  // Implicit comes before Inherited here, the reverse of the other attribute patterns, so the two
  // groups cannot be copied from them without a change of order.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<implicit> Implicit)?"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t (?P<function>\\w+)"
      "\n\t\t (?P<unknown1>\\d+)"
      "\n\t\t (?P<unknown2>\\d+)");
  auto g = frame.Match(rest);
  auto n = Begin<FormatAttr>(g);
  n->IsImplicit = g.Flag("implicit");
  n->IsInherited = g.Flag("inherited");
  n->FunctionName = g["function"];
  // These two numbers are the arguments of the format attribute: the position of the format string
  // and of the first argument to check. For `format(printf, 1, 2)` they are 1 and 2; a second
  // value of 0 means that no arguments are checked.
  n->Unknown1 = g.Int("unknown1");
  n->Unknown2 = g.Int("unknown2");
  return n;
}

std::unique_ptr<MaxFieldAlignmentAttr> parseMaxFieldAlignmentAttr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)> Implicit (?P<size>\\d*)");
  auto g = frame.Match(rest);
  auto n = Begin<MaxFieldAlignmentAttr>(g);
  n->Size = g.Int("size");
  return n;
}

std::unique_ptr<NonNullAttr> parseNonNullAttr(std::string_view rest) {
  // There is a group for up to four parameter positions and the first is required. ` 1 3` fills
  // the first two and leaves 0 in the others, which marks them as unused since positions count
  // from 1.
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t(?P<a> \\d+)(?P<b> \\d+)?(?P<c> \\d+)?(?P<d> \\d+)?");
  auto g = frame.Match(rest);
  int64_t a = g.Int("a");
  int64_t b = g.IntOrZero("b");
  int64_t c = g.IntOrZero("c");
  int64_t d = g.IntOrZero("d");
  auto n = Begin<NonNullAttr>(g);
  n->IsInherited = g.Flag("inherited");
  n->A = a;
  n->B = b;
  n->C = c;
  n->D = d;
  return n;
}

std::unique_ptr<SentinelAttr> parseSentinelAttr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)>(?: Inherited)?(?P<a> \\d+)(?P<b> \\d+)?");
  auto g = frame.Match(rest);
  int64_t a = g.Int("a");
  // Here 0 is a value the dump can print itself, so a stored 0 does not tell a missing second
  // number from a printed one.
  int64_t b = g.IntOrZero("b");
  auto n = Begin<SentinelAttr>(g);
  n->A = a;
  n->B = b;
  return n;
}

std::unique_ptr<UnusedAttr> parseUnusedAttr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)>(?: Inherited)?(?P<unused> unused)?");
  auto g = frame.Match(rest);
  auto n = Begin<UnusedAttr>(g);
  n->IsUnused = g.Flag("unused");
  return n;
}

std::unique_ptr<VisibilityAttr> parseVisibilityAttr(std::string_view rest) {
  static const Frame frame(
      "<(?P<position>.*)>"
      "\n\t\t(?P<inherited> Inherited)?"
      "\n\t\t(?P<implicit> Implicit)?"
      "\n\t\t(?P<default> Default)?"
      "\n\t\t(?P<hidden> Hidden)?"
      "\n\t\t");
  auto g = frame.Match(rest);
  auto n = Begin<VisibilityAttr>(g);
  n->IsDefault = g.Flag("default");
  n->IsInherited = g.Flag("inherited");
  n->IsHidden = g.Flag("hidden");
  n->IsImplicit = g.Flag("implicit");
  return n;
}

std::unique_ptr<WarnUnusedResultAttr> parseWarnUnusedResultAttr(std::string_view rest) {
  // The attribute's spelling is accepted and dropped; what follows it goes to Other as matched.
  // For ` warn_unused_result ""` that is ` ""` with its leading blank.
  static const Frame frame("<(?P<position>.*)>(?P<inherited> Inherited)?( warn_unused_result)?(?P<other>.*)?");
  auto g = frame.Match(rest);
  auto n = Begin<WarnUnusedResultAttr>(g);
  n->Inherited = g.Flag("inherited");
  n->Other = g["other"];
  return n;
}

std::unique_ptr<WeakAttr> parseWeakAttr(std::string_view rest) {
  static const Frame frame("<(?P<position>.*)>(?P<inherited> Inherited)?");
  auto g = frame.Match(rest);
  auto n = Begin<WeakAttr>(g);
  n->IsInherited = g.Flag("inherited");
  return n;
}

// ---- The dispatcher ----

using Reader = NodePtr (*)(std::string_view rest);

// The readers return unique_ptrs of different types, but the table needs one function type. Each
// reader is a template argument, so every instantiation is an ordinary function with the Reader
// signature. Ownership passes from the typed pointer to the NodePtr in a single expression.
template <auto ReadFn>
NodePtr Erased(std::string_view rest) {
  return NodePtr(ReadFn(rest).release());
}

// Reads the line as a plain call and builds the member call around that record. It already returns
// a NodePtr, so it goes into the table without Erased.
NodePtr parseCXXMemberCallExpr(std::string_view rest) {
  return NodePtr(new CXXMemberCallExpr(parseCallExpr(rest)));
}

// Built on parseRecordDecl in the same way, so the kind, the name and the definition mark are
// worked out there for both.
NodePtr parseCXXRecordDecl(std::string_view rest) {
  return NodePtr(new CXXRecordDecl(parseRecordDecl(rest)));
}

// The map is built on the first call and not changed afterwards. Its keys are views of string
// literals, which live as long as the program; a key made from a temporary string would dangle. If
// a word were listed twice, the first entry would win without any message. NullStmt is not in the
// table and is handled in Dispatch and IsKnownWord.
const std::unordered_map<std::string_view, Reader>& ReaderTable() {
  static const std::unordered_map<std::string_view, Reader> table = {
      // Statements.
      {"BreakStmt", Erased<parseRangeOnly<BreakStmt>>},
      {"CaseStmt", Erased<parseCaseStmt>},
      {"CompoundStmt", Erased<parseCompoundStmt>},
      {"ContinueStmt", Erased<parseRangeOnly<ContinueStmt>>},
      {"DeclStmt", Erased<parseRangeOnly<DeclStmt>>},
      {"DefaultStmt", Erased<parseRangeOnly<DefaultStmt>>},
      {"DoStmt", Erased<parseRangeOnly<DoStmt>>},
      {"ForStmt", Erased<parseRangeOnly<ForStmt>>},
      {"GCCAsmStmt", Erased<parseRangeOnly<GCCAsmStmt>>},
      {"GotoStmt", Erased<parseGotoStmt>},
      {"IfStmt", Erased<parseIfStmt>},
      {"LabelStmt", Erased<parseLabelStmt>},
      {"ReturnStmt", Erased<parseRangeOnly<ReturnStmt>>},
      {"SwitchStmt", Erased<parseRangeOnly<SwitchStmt>>},
      {"WhileStmt", Erased<parseRangeOnly<WhileStmt>>},
      // Documentation comments.
      {"BlockCommandComment", Erased<parseNamedComment<BlockCommandComment>>},
      {"FullComment", Erased<parseRangeOnly<FullComment>>},
      {"HTMLEndTagComment", Erased<parseNamedComment<HTMLEndTagComment>>},
      {"HTMLStartTagComment", Erased<parseNamedComment<HTMLStartTagComment>>},
      {"InlineCommandComment", Erased<parseOtherComment<InlineCommandComment>>},
      {"ParagraphComment", Erased<parseRangeOnly<ParagraphComment>>},
      {"ParamCommandComment", Erased<parseOtherComment<ParamCommandComment>>},
      {"TextComment", Erased<parseTextAllComment<TextComment>>},
      {"VerbatimBlockComment", Erased<parseVerbatimBlockComment>},
      {"VerbatimBlockLineComment", Erased<parseVerbatimBlockLineComment>},
      {"VerbatimLineComment", Erased<parseTextAllComment<VerbatimLineComment>>},
      // Declarations.
      {"AccessSpecDecl", Erased<parseAccessSpecDecl>},
      {"CXXConstructorDecl", Erased<parseCXXConstructorDecl>},
      {"CXXDestructorDecl", Erased<parseCXXDestructorDecl>},
      {"CXXMethodDecl", Erased<parseCXXMethodDecl>},
      {"CXXRecordDecl", parseCXXRecordDecl},
      {"EmptyDecl", Erased<parseEmptyDecl>},
      {"EnumConstantDecl", Erased<parseEnumConstantDecl>},
      {"EnumDecl", Erased<parseEnumDecl>},
      {"FieldDecl", Erased<parseFieldDecl>},
      {"FunctionDecl", Erased<parseFunctionDecl>},
      {"IndirectFieldDecl", Erased<parseIndirectFieldDecl>},
      {"LinkageSpecDecl", Erased<parseLinkageSpecDecl>},
      {"NamespaceDecl", Erased<parseNamespaceDecl>},
      {"ParmVarDecl", Erased<parseParmVarDecl>},
      {"RecordDecl", Erased<parseRecordDecl>},
      {"StaticAssertDecl", Erased<parseStaticAssertDecl>},
      {"TranslationUnitDecl", Erased<parseTranslationUnitDecl>},
      {"TypedefDecl", Erased<parseTypedefDecl>},
      {"VarDecl", Erased<parseVarDecl>},
      // Types and type references.
      {"AttributedType", Erased<parseAttributedType>},
      {"BuiltinType", Erased<parseBuiltinType>},
      {"ConstantArrayType", Erased<parseConstantArrayType>},
      {"CXXRecord", Erased<parseCXXRecord>},
      {"DecayedType", Erased<parseDecayedType>},
      {"ElaboratedType", Erased<parseElaboratedType>},
      {"Enum", Erased<parseNamedType<Enum>>},
      {"EnumType", Erased<parseNamedType<EnumType>>},
      {"Field", Erased<parseField>},
      {"FunctionNoProtoType", Erased<parseFunctionNoProtoType>},
      {"FunctionProtoType", Erased<parseFunctionProtoType>},
      {"IncompleteArrayType", Erased<parseIncompleteArrayType>},
      {"ParenType", Erased<parseParenType>},
      {"PointerType", Erased<parsePointerType>},
      {"QualType", Erased<parseQualType>},
      {"Record", Erased<parseRecord>},
      {"RecordType", Erased<parseRecordType>},
      {"Typedef", Erased<parseTypedef>},
      {"TypedefType", Erased<parseTypedefType>},
      // Expressions: operators, casts, references and calls.
      {"ArraySubscriptExpr", Erased<parseArraySubscriptExpr>},
      {"BinaryConditionalOperator", Erased<parseBinaryConditionalOperator>},
      {"BinaryOperator", Erased<parseBinaryOperator>},
      {"CallExpr", Erased<parseCallExpr>},
      {"CompoundAssignOperator", Erased<parseCompoundAssignOperator>},
      {"ConditionalOperator", Erased<parseConditionalOperator>},
      {"CStyleCastExpr", Erased<parseCStyleCastExpr>},
      {"CXXMemberCallExpr", parseCXXMemberCallExpr},
      {"DeclRefExpr", Erased<parseDeclRefExpr>},
      {"ImplicitCastExpr", Erased<parseImplicitCastExpr>},
      {"MemberExpr", Erased<parseMemberExpr>},
      {"ParenExpr", Erased<parseParenExpr>},
      {"UnaryExprOrTypeTraitExpr", Erased<parseUnaryExprOrTypeTraitExpr>},
      {"UnaryOperator", Erased<parseUnaryOperator>},
      // Expressions: literals, initialisers and others.
      {"CharacterLiteral", Erased<parseCharacterLiteral>},
      {"CompoundLiteralExpr", Erased<parseCompoundLiteralExpr>},
      {"ConstantExpr", Erased<parseConstantExpr>},
      {"CXXConstructExpr", Erased<parseCXXConstructExpr>},
      {"CXXThisExpr", Erased<parseCXXThisExpr>},
      {"FloatingLiteral", Erased<parseFloatingLiteral>},
      {"GenericSelectionExpr", Erased<parseGenericSelectionExpr>},
      {"ImplicitValueInitExpr", Erased<parseImplicitValueInitExpr>},
      {"InitListExpr", Erased<parseInitListExpr>},
      {"IntegerLiteral", Erased<parseIntegerLiteral>},
      {"OffsetOfExpr", Erased<parseGreedyTypeExpr<OffsetOfExpr>>},
      {"OpaqueValueExpr", Erased<parseGreedyTypeExpr<OpaqueValueExpr>>},
      {"PredefinedExpr", Erased<parsePredefinedExpr>},
      {"StmtExpr", Erased<parseGreedyTypeExpr<StmtExpr>>},
      {"StringLiteral", Erased<parseStringLiteral>},
      {"VAArgExpr", Erased<parseVAArgExpr>},
      // Attributes.
      {"AlignedAttr", Erased<parseAlignedAttr>},
      {"AllocAlignAttr", Erased<parseTagsAttr<AllocAlignAttr>>},
      {"AllocSizeAttr", Erased<parseAllocSizeAttr>},
      {"AlwaysInlineAttr", Erased<parseAlwaysInlineAttr>},
      {"AnnotateAttr", Erased<parseAnnotateAttr>},
      {"AsmLabelAttr", Erased<parseAsmLabelAttr>},
      {"AvailabilityAttr", Erased<parseAvailabilityAttr>},
      {"BuiltinAttr", Erased<parseBuiltinAttr>},
      {"C11NoReturnAttr", Erased<parsePositionOnlyAttr<C11NoReturnAttr>>},
      {"ConstAttr", Erased<parseTagsAttr<ConstAttr>>},
      {"DeprecatedAttr", Erased<parseDeprecatedAttr>},
      {"DisableTailCallsAttr", Erased<parsePositionOnlyAttr<DisableTailCallsAttr>>},
      {"EnableIfAttr", Erased<parseEnableIfAttr>},
      {"FormatArgAttr", Erased<parseFormatArgAttr>},
      {"FormatAttr", Erased<parseFormatAttr>},
      {"MallocAttr", Erased<parsePositionOnlyAttr<MallocAttr>>},
      {"MaxFieldAlignmentAttr", Erased<parseMaxFieldAlignmentAttr>},
      {"ModeAttr", Erased<parseNameAttr<ModeAttr>>},
      {"NoAliasAttr", Erased<parsePositionOnlyAttr<NoAliasAttr>>},
      {"NoInlineAttr", Erased<parsePositionOnlyAttr<NoInlineAttr>>},
      {"NoThrowAttr", Erased<parseInheritedImplicitAttr<NoThrowAttr>>},
      {"NonNullAttr", Erased<parseNonNullAttr>},
      {"NotTailCalledAttr", Erased<parsePositionOnlyAttr<NotTailCalledAttr>>},
      {"OverloadableAttr", Erased<parsePositionOnlyAttr<OverloadableAttr>>},
      {"PackedAttr", Erased<parsePositionOnlyAttr<PackedAttr>>},
      {"PureAttr", Erased<parsePureAttr>},
      {"RestrictAttr", Erased<parseNameAttr<RestrictAttr>>},
      {"ReturnsTwiceAttr", Erased<parseInheritedImplicitAttr<ReturnsTwiceAttr>>},
      {"SentinelAttr", Erased<parseSentinelAttr>},
      {"TransparentUnionAttr", Erased<parsePositionOnlyAttr<TransparentUnionAttr>>},
      {"UnusedAttr", Erased<parseUnusedAttr>},
      {"UsedAttr", Erased<parsePositionOnlyAttr<UsedAttr>>},
      {"VisibilityAttr", Erased<parseVisibilityAttr>},
      {"WarnUnusedResultAttr", Erased<parseWarnUnusedResultAttr>},
      {"WeakAttr", Erased<parseWeakAttr>},
  };
  return table;
}

// A known word without a reader or a record: its line is accepted and gives a null node.
constexpr std::string_view kNullStmt = "NullStmt";

// Three outcomes are told apart: a node; a null node with unknown false, for a NullStmt; and a
// null node with unknown true, for a word without a reader. A reader's failure is not among them,
// because it leaves Dispatch as a panic.
struct Dispatched {
  NodePtr node;
  bool unknown = false;
};

Dispatched Dispatch(std::string_view line);

// An array filler: "array filler" on a line of its own (its filler follows as
// a child line) or "array_filler: " followed by the filler's own line.
NodePtr parseArrayFiller(std::string_view line) {
  // For `array_filler: ImplicitValueInitExpr 0x1 …` the marker has 12 characters, so the cut at 12
  // + 2 leaves the text from `ImplicitValueInitExpr` on, which is then read as a line of its own.
  // A bare marker leaves nothing, and the record stays without an inner node.
  auto filler = std::make_unique<ArrayFiller>();
  std::string_view text = line;
  for (std::string_view marker : kArrayFillerMarkers) {
    if (text.size() > marker.size() && text.starts_with(marker) && text[marker.size()] == ':') {
      // The marker, its colon and the blank after it.
      text = base::SliceFrom(text, static_cast<int64_t>(marker.size()) + 2);
    }
    // This covers the form without a colon. After the cut above, the text no longer starts with
    // the marker and is left alone.
    if (text.starts_with(marker)) text.remove_prefix(marker.size());
  }
  text = base::TrimSpace(text);
  if (!text.empty()) {
    // The filler's line goes through the public Parse, so it may be of any kind that a full line
    // can have.
    ParseResult inner = Parse(text);
    // Parse reports failure as a value, but a reader has no error result. The error is thrown
    // again as a panic, and the outer Parse catches it and puts its own line in front, so the
    // final message names both lines.
    if (inner.err) throw base::Panic(inner.err);
    filler->inner = std::move(inner.node);
    // The filler owns the node through inner, and the child list holds a plain pointer to it. The
    // pointer has to be taken after the move and from filler->inner, as inner.node has given the
    // node up by then.
    filler->ChildNodes.push_back(filler->inner.get());
  }
  return NodePtr(filler.release());
}

Dispatched Dispatch(std::string_view line) {
  // Fillers are tested before the line is split, because a marker may contain a blank: `array
  // filler` would be split into the word `array`, which has no entry.
  for (std::string_view marker : kArrayFillerMarkers) {
    if (line.starts_with(marker)) return {parseArrayFiller(line), false};
  }
  // The first blank separates the word from the rest: `IfStmt 0x1 <col:3>` gives `IfStmt` and `0x1
  // <col:3>`. In a line without a blank both are the whole line, so rest is then not empty.
  size_t blank = line.find(' ');
  std::string_view word = blank == std::string_view::npos ? line : line.substr(0, blank);
  std::string_view rest = blank == std::string_view::npos ? line : line.substr(blank + 1);
  const auto& table = ReaderTable();
  // The lookup is by the exact, case-sensitive word, so `Record` and `RecordType` do not get in
  // each other's way.
  auto found = table.find(word);
  if (found != table.end()) return {found->second(rest), false};
  if (word == kNullStmt) return {nullptr, false};
  return {nullptr, true};
}

// This wraps the address of an existing object and allocates nothing. Failed lines can therefore
// share one node, which must not be changed as if it belonged to a single line.
NodePtr ErrorNode() { return NodePtr(&ZolvErrorNode::Instance()); }

}  // namespace

ParseResult Parse(std::string_view line) {
  // Filled only when Dispatch returns. After a panic it is still in its default state, so the
  // failure has to be tested before its fields are used.
  Dispatched dispatched;
  // Readers report a bad line by a panic; it is stopped here and becomes an error value, so
  // callers of Parse deal with a result only. The message holds the whole line and the panic's own
  // text.
  std::optional<base::PanicValue> failure = base::Recover([&] { dispatched = Dispatch(line); });
  if (failure) {
    std::string text = "cannot parse line: `";
    text += line;
    text += "`. ";
    text += base::PanicText(*failure);
    return {ErrorNode(), base::Error(std::move(text))};
  }
  // An unknown word gets a message of its own, so that it can be told from a known word whose line
  // did not match its pattern.
  if (dispatched.unknown) {
    std::string text = "unknown node type: `";
    text += line;
    text += '`';
    return {ErrorNode(), base::Error(std::move(text))};
  }
  // Success is shown by an empty err and not by the node: a NullStmt succeeds with a null node,
  // whereas both failures above return a non-null error node.
  return {std::move(dispatched.node), base::Error()};
}

// The array filler markers are not words in this sense: Parse accepts their lines, but this
// returns false for them.
bool IsKnownWord(std::string_view word) { return word == kNullStmt || ReaderTable().contains(word); }

bool IsUnknownAttributeOrTypeWord(std::string_view word) {
  // `FallThroughAttr` gives true, since it has the suffix and no reader. `PureAttr` gives false
  // because it has one, and `LambdaExpr` because its ending is not one of the two.
  return (word.ends_with("Attr") || word.ends_with("Type")) && !IsKnownWord(word);
}

Address ParseAddress(std::string_view text) {
  // The prefix picks the base: `0x1f` is 31, `0b101` is 5, `017` is 15 and `17` is 17. Malformed
  // or empty text gives 0, so a caller cannot tell it from a real zero, and a number that is too
  // large gives UINT64_MAX.
  int base = 10;
  std::string_view digits = text;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
    base = 2;
    digits.remove_prefix(2);
  } else if (text.size() >= 1 && text[0] == '0') {
    base = 8;
    digits.remove_prefix(1);
  }
  // A prefix with no digits after it, such as `0x`, counts as malformed. A lone `0` has base 8 and
  // no digits left; it passes this test, skips the loop and gives 0.
  if (digits.empty() && base != 8) return 0;
  Address value = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return 0;
    }
    // The letters are accepted for every base above, so the limit is enforced here: the 8 in `08`
    // and the `a` in `12a` both make the result 0.
    if (digit >= base) return 0;
    // The test comes before the multiplication, which would otherwise wrap around unnoticed. In
    // base 16, sixteen `f` digits just fit and give UINT64_MAX; a seventeenth digit ends the loop
    // with that same value. Characters after that point are not examined.
    if (value > (UINT64_MAX - static_cast<Address>(digit)) / static_cast<Address>(base)) return UINT64_MAX;
    value = value * static_cast<Address>(base) + static_cast<Address>(digit);
  }
  return value;
}

std::string RemoveQuotes(std::string_view text) {
  std::string_view trimmed = base::TrimSpace(text);
  // Blanks go first, so a quote behind a leading blank is found: ` 'int'` gives `int`. Both ends
  // must be the same kind of quote, and the length test keeps a single quote character from
  // counting as both ends.
  if (trimmed.size() >= 2 && ((trimmed.front() == '"' && trimmed.back() == '"') ||
                              (trimmed.front() == '\'' && trimmed.back() == '\''))) {
    // One pair is removed and no more, and blanks inside the quotes stay: `" a "` gives ` a `, and
    // `""` gives an empty text.
    trimmed = trimmed.substr(1, trimmed.size() - 2);
  }
  return std::string(trimmed);
}

}  // namespace zolv::ast
