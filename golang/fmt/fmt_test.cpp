/*
 * Compares formatted text with the exact output expected from Go, using small records that are
 * declared, filled and printed here. Each sample type lists its fields once, and the tests pass
 * values of these types to Sprintf as objects, pointers and lists. Static assertions check the
 * derived Go type names at compile time. The last test leaves formatting mostly aside and sends
 * two visitors over a record, one that reads all fields and one that may edit texts.
 */
#include "golang/fmt/fmt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"

namespace golang::fmt {
namespace {

// --- Sample records standing in for the dump nodes and the Go syntax tree ---

struct Position : Record {
  std::string File;
  int64_t Line = 0, LineEnd = 0, Column = 0, ColumnEnd = 0;
  std::string StringValue;
  GOLANG_FMT_RECORD("ast.Position", File, Line, LineEnd, Column, ColumnEnd, StringValue)
};

// Plays the part of a Go interface: a list of pointers to it is named "[]ast.Node", without the
// asterisk that a concrete record such as Ident gets in "[]*ast.Ident".
struct Node : Record {
  static constexpr std::string_view kGoTypeName = "ast.Node";
};

struct IntegerLiteral : Node {
  uint64_t Addr = 0;
  Position Pos;
  std::string Type;
  std::string Value;
  // Entries may be null, and they may be shared, which the pointer numbering tests use.
  std::vector<std::shared_ptr<Node>> ChildNodes;
  GOLANG_FMT_RECORD("ast.IntegerLiteral", Addr, Pos, Type, Value, ChildNodes)
};

// A record whose only field is an embedded record held by pointer, under a
// Go name that differs from the member's.
struct CXXMemberCallExpr : Node {
  std::unique_ptr<IntegerLiteral> call;
  // Self can be deduced as a const or a mutable record, so a single field list can serve both the
  // read walk and the write walk.
  template <class Self, class Field>
  static void Fields(Self& self, Field&& field) {
    field("CallExpr", self.call);
  }
  GOLANG_FMT_RECORD_FIELDS("ast.CXXMemberCallExpr")
};

// Go syntax: an operator token is an integer with a String().
enum class Token { kNotEqual = 44 };
// Sprintf finds this overload by argument-dependent lookup, so it has to be in the namespace of
// Token. The integer 44 is what %d and %#v print, and the attached "!=" is what %v, %s and %q
// print.
golang::fmt::Value ToValue(Token t) {
  return golang::fmt::Value::Int(static_cast<int>(t), "token.Token").WithString("!=");
}

struct Expr : Record {
  static constexpr std::string_view kGoTypeName = "ast.Expr";
};

struct Object : Record {
  std::string Name;
  GOLANG_FMT_RECORD("ast.Object", Name)
};

struct Ident : Expr {
  int64_t NamePos = 0;
  std::string Name;
  // Left null by these tests, which shows a typed null field: (*ast.Object)(nil) under %#v and 0
  // under %d.
  Object* Obj = nullptr;
  explicit Ident(std::string name) : Name(std::move(name)) {}
  // Makes a pointer to an Ident print as its name under %v, %s and %q at any depth; %d and %#v
  // still show the fields.
  std::optional<std::string> Stringer() const override { return Name; }
  GOLANG_FMT_RECORD("ast.Ident", NamePos, Name, Obj)
};

struct BinaryExpr : Expr {
  // Declared as the interface type but pointed at an Ident, so the output shows that the name
  // printed comes from the object and not from the member. The pointers do not own anything.
  Expr* X = nullptr;
  int64_t OpPos = 0;
  Token Op = Token::kNotEqual;
  Expr* Y = nullptr;
  GOLANG_FMT_RECORD("ast.BinaryExpr", X, OpPos, Op, Y)
};

struct CommentGroup : Record {
  std::string Text;
  GOLANG_FMT_RECORD("ast.CommentGroup", Text)
};
struct BasicLit : Expr {
  std::string Value;
  GOLANG_FMT_RECORD("ast.BasicLit", Value)
};

// Mixes null pointers to concrete types with a null interface pointer: under %#v Doc prints as
// (*ast.CommentGroup)(nil), but Type as ast.Expr(nil).
struct Field : Record {
  CommentGroup* Doc = nullptr;
  std::vector<Ident*> Names;
  Expr* Type = nullptr;
  BasicLit* Tag = nullptr;
  CommentGroup* Comment = nullptr;
  GOLANG_FMT_RECORD("ast.Field", Doc, Names, Type, Tag, Comment)
};

// Translation records, printed by value.
struct UnionField : Record {
  std::string Name, TypeField;
  // Lets emplace_back build an element straight from the two texts.
  UnionField(std::string name, std::string type) : Name(std::move(name)), TypeField(std::move(type)) {}
  GOLANG_FMT_RECORD("transpiler.field", Name, TypeField)
};
struct Union : Record {
  std::string Name;
  int64_t Size = 0;
  // Elements are held by value, so they print in full as {i int32} and not as numbers.
  std::vector<UnionField> Fields;
  GOLANG_FMT_RECORD("transpiler.union", Name, Size, Fields)
};

// One number and one text, so %d suits the first field and is misuse for the second.
struct AddrName : Record {
  uint64_t Addr = 1;
  std::string Name = "x";
  GOLANG_FMT_RECORD("main.T", Addr, Name)
};

// A concrete class used as an interface names itself by specialisation.
struct Stmt : Record {
  std::string Label;
  GOLANG_FMT_RECORD("ast.LabelStmt", Label)
};

}  // namespace

// The unnamed namespace is closed around this because a specialisation has to be declared in a
// scope that encloses the template's own namespace. It must also come before the first use of
// GoTypeName<Stmt*>, including the use through a vector below, or the program would be ill-formed.
template <>
struct GoTypeName<Stmt*> {
  static constexpr std::string_view value = "ast.Stmt";
};

namespace {

static_assert(GoTypeName<std::vector<std::shared_ptr<Node>>>::value == "[]ast.Node");
// The const of the pointed-to type leaves no trace in the Go name.
static_assert(GoTypeName<const Ident*>::value == "*ast.Ident");
static_assert(GoTypeName<std::vector<Ident*>>::value == "[]*ast.Ident");
// The name is built from the inside out, adding one "[]" for each vector.
static_assert(GoTypeName<std::vector<std::vector<std::string>>>::value == "[][]string");
static_assert(GoTypeName<std::vector<Stmt*>>::value == "[]ast.Stmt");
static_assert(GoTypeName<Position>::value == "ast.Position");
static_assert(GoTypeName<int>::value == "int" && GoTypeName<uint64_t>::value == "uint64");

// LineEnd, ColumnEnd and StringValue keep their defaults, so the expected texts also show that
// zero and empty fields are printed: {a.c 3 0 5 0 } ends in a blank before an empty text.
Position SamplePosition() {
  Position pos;
  pos.File = "a.c";
  pos.Line = 3;
  pos.Column = 5;
  return pos;
}

// --- Tests ---

TEST(FmtTest, MessageFormats) {
  const Position pos = SamplePosition();
  Union u;
  u.Name = "U";
  u.Size = 8;
  u.Fields.emplace_back("i", "int32");
  // A default error is a success and prints as "<nil>".
  const base::Error nil_error;
  // Every row is formatted while the array is built; the loop at the end only compares.
  struct Case {
    std::string got, want;
  } cases[] = {
      {Sprintf("cannot parse function '%s' : %v", "f", base::Error("bad")), "cannot parse function 'f' : bad"},
      {Sprintf("AST error #%d:\n%v\n", 0, "x"), "AST error #0:\nx\n"},
      {Sprintf("pre(%d), post(%d)", -5, int64_t{7}), "pre(-5), post(7)"},
      {Sprintf("preprocess for file: %v", std::vector<std::string>{"a.c", "b.c"}), "preprocess for file: [a.c b.c]"},
      {Sprintf("%v", pos), "{a.c 3 0 5 0 }"},
      {Sprintf("%+v", pos), "{File:a.c Line:3 LineEnd:0 Column:5 ColumnEnd:0 StringValue:}"},
      {Sprintf("%#v", pos), R"(ast.Position{File:"a.c", Line:3, LineEnd:0, Column:5, ColumnEnd:0, StringValue:""})"},
      {Sprintf("%T", pos), "ast.Position"},
      {Sprintf("%v", u), "{U 8 [{i int32}]}"},
      {Sprintf("Details of union: %#v", u),
       R"(Details of union: transpiler.union{Name:"U", Size:8, Fields:[]transpiler.field{transpiler.field{Name:"i", TypeField:"int32"}}})"},
      {Sprintf("operator is `%v`. %v", "==", nil_error), "operator is `==`. <nil>"},
      {Sprintf("%v %v", true, 3), "true 3"},
      {Sprintf("cannot decode: %#v", "a\"b"), R"(cannot decode: "a\"b")"},
      {Sprintf(" (default %q)", "main"), R"( (default "main"))"},
      {Sprintf("invalid boolean value %q for -%s: %v", "maybe", "cpp", base::Error("parse error")),
       R"(invalid boolean value "maybe" for -cpp: parse error)"},
      {Sprintf("%q%q%q", Byte(0), Byte(0xE9), Byte('\'')), R"('\x00''é''\'')"},
      {Sprintf("unacceptable char '{' : %c", Byte(';')), "unacceptable char '{' : ;"},
      {Sprintf("%c%c", Byte(0xE9), Byte('{')), "é{"},
      {Sprintf("%T %T %T", "s", 1, 1.5), "string int float64"},
      {Sprintf("Flag %d. %s\n", 0, "-I."), "Flag 0. -I.\n"},
      {Sprintf("100%%"), "100%"},
  };
  // EXPECT_EQ carries on after a mismatch, so one run reports all the rows that differ.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FmtTest, SpecialisedInterfaceName) {
  Stmt stmt;
  const std::vector<Stmt*> list = {&stmt, nullptr};
  // The live element is named after its own class, while the null one has no object to ask and
  // shows the specialised name.
  EXPECT_EQ(Sprintf("%#v", list), "[]ast.Stmt{(*ast.LabelStmt)(#1), ast.Stmt(nil)}");
  // The type name given to Uint does not show in the value, under %v or under %#v; it appears only
  // under %T.
  EXPECT_EQ(Sprintf("%v %#v", Uint(0x10, "ast.Address"), Uint(0x10, "ast.Address")), "16 0x10");
  EXPECT_EQ(Sprintf("%T", Uint(1, "ast.Address")), "ast.Address");
}

TEST(FmtTest, NodeTreesWithStablePointers) {
  auto child = std::make_shared<IntegerLiteral>();
  child->Addr = 0x55d5;
  IntegerLiteral lit;
  // In decimal this is 5*4096 + 5*256 + 13*16 + 4 = 21972, the number expected under %v below; %#v
  // keeps the hexadecimal form.
  lit.Addr = 0x55d4;
  lit.Pos = SamplePosition();
  lit.Type = "int";
  lit.Value = "1";
  lit.ChildNodes = {child, nullptr};
  EXPECT_EQ(Sprintf("%#v", &lit),
            R"(&ast.IntegerLiteral{Addr:0x55d4, Pos:ast.Position{File:"a.c", Line:3, LineEnd:0, Column:5, )"
            R"(ColumnEnd:0, StringValue:""}, Type:"int", Value:"1", ChildNodes:[]ast.Node{(*ast.IntegerLiteral)(#1), )"
            R"(ast.Node(nil)}})");
  EXPECT_EQ(Sprintf("%v", &lit), "&{21972 {a.c 3 0 5 0 } int 1 [#1 <nil>]}");
  EXPECT_EQ(Sprintf("%T", &lit), "*ast.IntegerLiteral");
  const Node* as_node = &lit;
  // The pointer's static type is Node, yet the record it points to decides the name.
  EXPECT_EQ(Sprintf("%T", as_node), "*ast.IntegerLiteral");
  const Node* nil_node = nullptr;
  const IntegerLiteral* nil_literal = nullptr;
  // A null interface pointer has no type left in Go, so even %#v and %T print "<nil>". A null
  // pointer to a concrete record, checked next, keeps its type.
  EXPECT_EQ(Sprintf("%v %#v %T", nil_node, nil_node, nil_node), "<nil> <nil> <nil>");
  EXPECT_EQ(Sprintf("%v %#v %T", nil_literal, nil_literal, nil_literal),
            "<nil> (*ast.IntegerLiteral)(nil) *ast.IntegerLiteral");

  // The same child twice, and across the operands of one call: one number.
  lit.ChildNodes = {child, child};
  auto other = std::make_shared<IntegerLiteral>();
  IntegerLiteral second;
  // `other` is met after `child`, which already got #1 from the first operand, so this list prints
  // [#2 #1] in the joint call. Printed alone it gives [#1 #2].
  second.ChildNodes = {other, child};
  EXPECT_EQ(Sprintf("%v / %v", &lit, &second), "&{21972 {a.c 3 0 5 0 } int 1 [#1 #1]} / &{0 { 0 0 0 0 }   [#2 #1]}");
  // Numbers start again with every call.
  EXPECT_EQ(Sprintf("%v", &second), "&{0 { 0 0 0 0 }   [#1 #2]}");

  // A cycle terminates: nested pointers are never followed.
  auto loop = std::make_shared<IntegerLiteral>();
  // The node holds itself. At the top it is opened once, and the pointer inside prints as #1.
  loop->ChildNodes = {loop};
  EXPECT_EQ(Sprintf("%#v", loop.get()),
            R"(&ast.IntegerLiteral{Addr:0x0, Pos:ast.Position{File:"", Line:0, LineEnd:0, Column:0, ColumnEnd:0, )"
            R"(StringValue:""}, Type:"", Value:"", ChildNodes:[]ast.Node{(*ast.IntegerLiteral)(#1)}})");
  loop->ChildNodes.clear();  // break the cycle of shared pointers
}

TEST(FmtTest, GoSyntaxRecordsWithStringers) {
  Ident x("x"), a("a"), b("b");
  EXPECT_EQ(Sprintf("%#v", &x), R"(&ast.Ident{NamePos:0, Name:"x", Obj:(*ast.Object)(nil)})");
  // The first three verbs use the Stringer. %d does not, so it opens the record: 0 for NamePos, a
  // bad verb for the text and 0 for the null Obj.
  EXPECT_EQ(Sprintf("%v|%s|%q|%d", &x, &x, &x, &x), R"(x|x|"x"|&{0 %!d(string=x) 0})");

  BinaryExpr expr;
  expr.X = &a;
  expr.Y = &b;
  // %#v ignores both the Stringer of the operands and the text of the token, hence #1, 44 and #2.
  EXPECT_EQ(Sprintf("%#v", &expr), "&ast.BinaryExpr{X:(*ast.Ident)(#1), OpPos:0, Op:44, Y:(*ast.Ident)(#2)}");
  // The same three fields under %v use their texts: a, != and b.
  EXPECT_EQ(Sprintf("%v", &expr), "&{a 0 != b}");
  EXPECT_EQ(Sprintf("%T", &expr), "*ast.BinaryExpr");
  EXPECT_EQ(Sprintf("%v %d %s %q", Token::kNotEqual, Token::kNotEqual, Token::kNotEqual, Token::kNotEqual),
            R"(!= 44 != "!=")");

  Field field;
  // A list of one pointer: %v prints [x] through the Stringer, and %#v prints the number.
  field.Names = {&x};
  EXPECT_EQ(Sprintf("%v", &field), "&{<nil> [x] <nil> <nil> <nil>}");
  EXPECT_EQ(Sprintf("%#v", &field),
            "&ast.Field{Doc:(*ast.CommentGroup)(nil), Names:[]*ast.Ident{(*ast.Ident)(#1)}, Type:ast.Expr(nil), "
            "Tag:(*ast.BasicLit)(nil), Comment:(*ast.CommentGroup)(nil)}");
}

TEST(FmtTest, Values) {
  // The rows go through the kinds of value one by one, mostly with several verbs in one format,
  // separated by bars.
  struct Case {
    std::string got, want;
  } cases[] = {
      {Sprintf("%v|%#v|%T", std::vector<std::string>{"A", "B"}, std::vector<std::string>{"A", "B"},
               std::vector<std::string>{}),
       R"([A B]|[]string{"A", "B"}|[]string)"},
      {Sprintf("%v|%#v|%#v", Value::List("string", {}, true), Value::List("string", {}, true), std::vector<std::string>{}),
       "[]|[]string(nil)|[]string{}"},
      {Sprintf("%q", std::vector<std::string>{"a", "b\n"}), R"(["a" "b\n"])"},
      {Sprintf("%d", std::vector<int>{1, -2}), "[1 -2]"},
      {Sprintf("%v|%#v|%T|%s", base::Error("boom"), base::Error("boom"), base::Error("boom"), base::Error("boom")),
       R"(boom|&errors.errorString{s:"boom"}|*errors.errorString|boom)"},
      {Sprintf("%#v", std::vector<base::Error>{base::Error("a"), base::Error()}),
       R"([]error{&errors.errorString{s:"a"}, error(nil)})"},
      {Sprintf("%v|%#v|%T", base::Error(), base::Error(), base::Error()), "<nil>|<nil>|<nil>"},
      {Sprintf("%v|%#v|%v|%#v", 1.0, 1.0, 1e21, 1234567.0), "1|1|1e+21|1.234567e+06"},
      {Sprintf("%v|%#v|%d|%T", Byte(7), Byte(7), Byte(0), Byte(7)), "7|0x7|0|uint8"},
      {Sprintf("%v|%#v|%T", uint64_t{0x55d4}, uint64_t{0}, uint64_t{1}), "21972|0x0|uint64"},
      {Sprintf("%c|%q|%T", Rune(0x1F600), Rune(-1), Rune('a')), "😀|'\ufffd'|int32"},
      {Sprintf("%c|%c|%q", 0x110000, -1, 4294967295), "\ufffd|\ufffd|'\ufffd'"},
      {Sprintf("%v|%+v|%#v|%+#v", true, false, true, 5), "true|false|true|5"},
      {Sprintf("%s|%v", std::string("a\xff"), std::string_view("sv")), "a\xff|sv"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FmtTest, PanicValues) {
  // A panic value prints as whatever it holds: the text has the type string, and the error has the
  // type *errors.errorString.
  const base::PanicValue text = std::string("msg");
  const base::PanicValue err = base::Error("boom");
  EXPECT_EQ(Sprintf("%v|%#v|%T", text, text, text), R"(msg|"msg"|string)");
  EXPECT_EQ(Sprintf("%v|%#v|%T", err, err, err), R"(boom|&errors.errorString{s:"boom"}|*errors.errorString)");
  EXPECT_EQ(Sprintf("transpileToNode: error - panic : %#v. %s", text, "stack"),
            R"(transpileToNode: error - panic : "msg". stack)");
}

TEST(FmtTest, MisuseForms) {
  AddrName record;
  Ident x("x");
  // Puts a pointer below the top, where %c is a bad verb and the record is opened all the same.
  const std::vector<Ident*> idents = {&x};
  // Typed but null: %d prints 0 for it, while %s is a bad verb that still names the type.
  const IntegerLiteral* nil_literal = nullptr;
  struct Case {
    std::string got, want;
  } cases[] = {
      {Sprintf("%d", "x"), "%!d(string=x)"},
      {Sprintf("%s", 5), "%!s(int=5)"},
      {Sprintf("%d|%s|%v", nullptr, nullptr, nullptr), "%!d(<nil>)|%!s(<nil>)|<nil>"},
      {Sprintf("%d"), "%!d(MISSING)"},
      {Sprintf("%s", "a", "b"), "a%!(EXTRA string=b)"},
      {Sprintf("%s", "a", "b", 3, nullptr), "a%!(EXTRA string=b, int=3, <nil>)"},
      {Sprintf("%z", 5), "%!z(int=5)"},
      {Sprintf("%!", 1), "%!!(int=1)"},
      {Sprintf("abc%"), "abc%!(NOVERB)"},
      {Sprintf("%d", &record), "&{1 %!d(string=x)}"},
      {Sprintf("first node %d is not TranslationUnitDecl: %d", &record, &record),
       "first node &{1 %!d(string=x)} is not TranslationUnitDecl: &{1 %!d(string=x)}"},
      {Sprintf("%s|%d|%c", true, 1.5, "x"), "%!s(bool=true)|%!d(float64=1.5)|%!c(string=x)"},
      {Sprintf("%d|%s", nil_literal, nil_literal), "0|%!s(*ast.IntegerLiteral=<nil>)"},
      {Sprintf("%d", base::Error("boom")), "&{%!d(string=boom)}"},
      // Below the top a pointer under a string verb is a bad verb, printed
      // from the top again without String().
      {Sprintf("%c", idents), "[%!c(*ast.Ident=&{0 x <nil>})]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  // The inner error is formatted into the outer message as text.
  EXPECT_EQ(Errorf("cannot resolve type '%s' : %v", "int", base::Error("no")).Text(),
            "cannot resolve type 'int' : no");
  // An empty message makes a success, which converts to false.
  EXPECT_FALSE(Errorf(""));
}

// Lists the write walk.
class TextFields : public TextFieldVisitor {
 public:
  // The text arrives as a mutable reference, so an edit here changes the record itself.
  void Text(std::string_view name, std::string& text) override {
    names.emplace_back(name);
    // Changes one field and leaves the other, so the test can see that the edit went to the right
    // place.
    if (name == "Type") text += "_";
  }
  std::vector<std::string> names;
};

class FieldNames : public FieldVisitor {
 public:
  // Keeps the kind next to the name, so that both the order of the fields and their conversion can
  // be checked.
  void Field(std::string_view name, const Value& value) override {
    names.emplace_back(name);
    kinds.push_back(value.kind());
  }
  std::vector<std::string> names;
  std::vector<Value::Kind> kinds;
};

TEST(RecordTest, WalksComeFromOneFieldList) {
  IntegerLiteral lit;
  lit.Pos = SamplePosition();
  lit.Type = "int";
  lit.Value = "1";

  // The read walk comes first, before the write walk alters Type.
  FieldNames read;
  lit.VisitFields(read);
  EXPECT_EQ(read.names, (std::vector<std::string>{"Addr", "Pos", "Type", "Value", "ChildNodes"}));
  EXPECT_EQ(read.kinds, (std::vector<Value::Kind>{Value::Kind::kUint, Value::Kind::kRecord, Value::Kind::kText,
                                                  Value::Kind::kText, Value::Kind::kList}));

  // Only the record's own texts: the position's File is not reached.
  TextFields write;
  lit.VisitTextFields(write);
  EXPECT_EQ(write.names, (std::vector<std::string>{"Type", "Value"}));
  // The underscore in int_ shows that the write walk reached the record, and a.c that the nested
  // position was left alone.
  EXPECT_EQ(Sprintf("%v", &lit), "&{0 {a.c 3 0 5 0 } int_ 1 []}");

  // An embedded record is a field of the read walk and absent from the
  // write walk.
  CXXMemberCallExpr call;
  // The pointer is set, so the write walk has a live record it could enter; the empty name list
  // below shows that it does not.
  call.call = std::make_unique<IntegerLiteral>();
  FieldNames call_read;
  call.VisitFields(call_read);
  EXPECT_EQ(call_read.names, std::vector<std::string>{"CallExpr"});
  TextFields call_write;
  call.VisitTextFields(call_write);
  EXPECT_TRUE(call_write.names.empty());
  // The embedded record is held by pointer and lies below the top, so it prints as a number under
  // its Go field name.
  EXPECT_EQ(Sprintf("%#v", &call), "&ast.CXXMemberCallExpr{CallExpr:(*ast.IntegerLiteral)(#1)}");
}

}  // namespace
}  // namespace golang::fmt
