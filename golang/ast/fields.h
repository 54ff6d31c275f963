// Internal to golang/ast: the one list of fields per node kind, in go/ast
// order. Walking, zeroing positions, the debugging dump and Go-style value
// printing all read it, so they cannot disagree about a kind.
//
// A field visitor F provides:
//   f.Pos(name, token::Pos&)
//   f.Child(name, T*& slot, bool walked)          T a node type
//   f.List(name, std::vector<T*>& list, bool walked)
//   f.Text(name, std::string&)
//   f.Tok(name, token::Token&)
//   f.Bool(name, bool&)
//   f.Dir(name, int&)                              Go's ast.ChanDir
//   f.Absent(name, go_type)                        a field Go has that is
//                                                  always nil here
// `walked` is false for the fields that Walk leaves out (File.Imports,
// File.Comments).
#pragma once

#include "golang/ast/ast.h"

namespace golang::ast::internal {

// The place of a call within an overload is also the index PickField counts by, so moving one
// changes the walk order, the dump and the printed text together. Members go by reference, which
// lets a visitor change the node.
template <class F>
void Fields(Comment& n, F& f) {
  f.Pos("Slash", n.Slash);
  f.Text("Text", n.Text);
}
template <class F>
void Fields(CommentGroup& n, F& f) {
  // A group has no position of its own; zeroing it works through its comments.
  f.List("List", n.List, true);
}
template <class F>
void Fields(Field& n, F& f) {
  f.Child("Doc", n.Doc, true);
  // One field can declare several names, as in "a, b int", or none, as for an unnamed parameter.
  f.List("Names", n.Names, true);
  f.Child("Type", n.Type, true);
  f.Child("Tag", n.Tag, true);
  f.Child("Comment", n.Comment, true);
}
template <class F>
void Fields(FieldList& n, F& f) {
  f.Pos("Opening", n.Opening);
  f.List("List", n.List, true);
  f.Pos("Closing", n.Closing);
}
template <class F>
void Fields(BadExpr& n, F& f) {
  f.Pos("From", n.From);
  f.Pos("To", n.To);
}
template <class F>
void Fields(Ident& n, F& f) {
  f.Pos("NamePos", n.NamePos);
  f.Text("Name", n.Name);
  // No member stands behind this, yet it takes an index like the others. Value printing shows it
  // as a nil of the given type; the dump skips it.
  f.Absent("Obj", "*ast.Object");
}
template <class F>
void Fields(Ellipsis& n, F& f) {
  // The string is the name Go prints, so it stays "Ellipsis" although the member is EllipsisPos.
  f.Pos("Ellipsis", n.EllipsisPos);
  f.Child("Elt", n.Elt, true);
}
template <class F>
void Fields(BasicLit& n, F& f) {
  f.Pos("ValuePos", n.ValuePos);
  f.Tok("Kind", n.Kind);
  f.Text("Value", n.Value);
}
template <class F>
void Fields(FuncLit& n, F& f) {
  f.Child("Type", n.Type, true);
  f.Child("Body", n.Body, true);
}
template <class F>
void Fields(CompositeLit& n, F& f) {
  // Null for an inner literal whose type is left out, as in [][]int{{1}}.
  f.Child("Type", n.Type, true);
  f.Pos("Lbrace", n.Lbrace);
  // Elements come between the two braces, so names, positions and children follow the order of the
  // source.
  f.List("Elts", n.Elts, true);
  f.Pos("Rbrace", n.Rbrace);
  f.Bool("Incomplete", n.Incomplete);
}
template <class F>
void Fields(ParenExpr& n, F& f) {
  f.Pos("Lparen", n.Lparen);
  f.Child("X", n.X, true);
  f.Pos("Rparen", n.Rparen);
}
template <class F>
void Fields(SelectorExpr& n, F& f) {
  f.Child("X", n.X, true);
  f.Child("Sel", n.Sel, true);
}
template <class F>
void Fields(IndexExpr& n, F& f) {
  f.Child("X", n.X, true);
  f.Pos("Lbrack", n.Lbrack);
  f.Child("Index", n.Index, true);
  f.Pos("Rbrack", n.Rbrack);
}
template <class F>
void Fields(IndexListExpr& n, F& f) {
  f.Child("X", n.X, true);
  f.Pos("Lbrack", n.Lbrack);
  // A list where IndexExpr has a single child, for an instantiation such as F[int, string].
  f.List("Indices", n.Indices, true);
  f.Pos("Rbrack", n.Rbrack);
}
template <class F>
void Fields(SliceExpr& n, F& f) {
  f.Child("X", n.X, true);
  f.Pos("Lbrack", n.Lbrack);
  // Each bound may be null: a[1:] has only Low. A null child still takes its index, so the fields
  // after it keep theirs.
  f.Child("Low", n.Low, true);
  f.Child("High", n.High, true);
  f.Child("Max", n.Max, true);
  f.Bool("Slice3", n.Slice3);
  f.Pos("Rbrack", n.Rbrack);
}
template <class F>
void Fields(TypeAssertExpr& n, F& f) {
  f.Child("X", n.X, true);
  f.Pos("Lparen", n.Lparen);
  // Null for the x.(type) of a type switch.
  f.Child("Type", n.Type, true);
  f.Pos("Rparen", n.Rparen);
}
template <class F>
void Fields(CallExpr& n, F& f) {
  f.Child("Fun", n.Fun, true);
  f.Pos("Lparen", n.Lparen);
  f.List("Args", n.Args, true);
  // The position of the dots in f(x...), unset in a call without them. It is a plain position, not
  // an Ellipsis node.
  f.Pos("Ellipsis", n.Ellipsis);
  f.Pos("Rparen", n.Rparen);
}
template <class F>
void Fields(StarExpr& n, F& f) {
  f.Pos("Star", n.Star);
  f.Child("X", n.X, true);
}
template <class F>
void Fields(UnaryExpr& n, F& f) {
  f.Pos("OpPos", n.OpPos);
  f.Tok("Op", n.Op);
  f.Child("X", n.X, true);
}
template <class F>
void Fields(BinaryExpr& n, F& f) {
  // The left operand comes first, so a + b is walked from left to right and a back reference in
  // the dump points from Y to X.
  f.Child("X", n.X, true);
  f.Pos("OpPos", n.OpPos);
  f.Tok("Op", n.Op);
  f.Child("Y", n.Y, true);
}
template <class F>
void Fields(KeyValueExpr& n, F& f) {
  f.Child("Key", n.Key, true);
  f.Pos("Colon", n.Colon);
  f.Child("Value", n.Value, true);
}
template <class F>
void Fields(ArrayType& n, F& f) {
  f.Pos("Lbrack", n.Lbrack);
  // Null for a slice type: []int has an element type only, and its dump has no Len line.
  f.Child("Len", n.Len, true);
  f.Child("Elt", n.Elt, true);
}
template <class F>
void Fields(StructType& n, F& f) {
  f.Pos("Struct", n.Struct);
  // The member n.Fields, a list node, and not a call of these overloads.
  f.Child("Fields", n.Fields, true);
  f.Bool("Incomplete", n.Incomplete);
}
template <class F>
void Fields(FuncType& n, F& f) {
  f.Pos("Func", n.Func);
  // Null in a function without type parameters.
  f.Child("TypeParams", n.TypeParams, true);
  f.Child("Params", n.Params, true);
  f.Child("Results", n.Results, true);
}
template <class F>
void Fields(InterfaceType& n, F& f) {
  f.Pos("Interface", n.Interface);
  f.Child("Methods", n.Methods, true);
  f.Bool("Incomplete", n.Incomplete);
}
template <class F>
void Fields(MapType& n, F& f) {
  f.Pos("Map", n.Map);
  f.Child("Key", n.Key, true);
  f.Child("Value", n.Value, true);
}
template <class F>
void Fields(ChanType& n, F& f) {
  f.Pos("Begin", n.Begin);
  f.Pos("Arrow", n.Arrow);
  // The one field of this sort, passed as a plain int, so both the dump and the value printing
  // show a number.
  f.Dir("Dir", n.Dir);
  f.Child("Value", n.Value, true);
}
template <class F>
void Fields(BadStmt& n, F& f) {
  f.Pos("From", n.From);
  f.Pos("To", n.To);
}
template <class F>
void Fields(DeclStmt& n, F& f) {
  // The declaration is the only field, so the statement has no position to zero or print itself.
  f.Child("Decl", n.Decl, true);
}
template <class F>
void Fields(EmptyStmt& n, F& f) {
  f.Pos("Semicolon", n.Semicolon);
  f.Bool("Implicit", n.Implicit);
}
template <class F>
void Fields(LabeledStmt& n, F& f) {
  f.Child("Label", n.Label, true);
  f.Pos("Colon", n.Colon);
  f.Child("Stmt", n.Stmt, true);
}
template <class F>
void Fields(ExprStmt& n, F& f) {
  f.Child("X", n.X, true);
}
template <class F>
void Fields(SendStmt& n, F& f) {
  f.Child("Chan", n.Chan, true);
  f.Pos("Arrow", n.Arrow);
  f.Child("Value", n.Value, true);
}
template <class F>
void Fields(IncDecStmt& n, F& f) {
  f.Child("X", n.X, true);
  f.Pos("TokPos", n.TokPos);
  f.Tok("Tok", n.Tok);
}
template <class F>
void Fields(AssignStmt& n, F& f) {
  // Both sides are lists, since a, b = b, a is one statement. The left one is walked first.
  f.List("Lhs", n.Lhs, true);
  f.Pos("TokPos", n.TokPos);
  f.Tok("Tok", n.Tok);
  f.List("Rhs", n.Rhs, true);
}
template <class F>
void Fields(GoStmt& n, F& f) {
  f.Pos("Go", n.Go);
  f.Child("Call", n.Call, true);
}
template <class F>
void Fields(DeferStmt& n, F& f) {
  f.Pos("Defer", n.Defer);
  f.Child("Call", n.Call, true);
}
template <class F>
void Fields(ReturnStmt& n, F& f) {
  f.Pos("Return", n.Return);
  // Empty for a bare return.
  f.List("Results", n.Results, true);
}
template <class F>
void Fields(BranchStmt& n, F& f) {
  f.Pos("TokPos", n.TokPos);
  f.Tok("Tok", n.Tok);
  // Null for a break or continue without a label.
  f.Child("Label", n.Label, true);
}
template <class F>
void Fields(BlockStmt& n, F& f) {
  f.Pos("Lbrace", n.Lbrace);
  f.List("List", n.List, true);
  f.Pos("Rbrace", n.Rbrace);
}
template <class F>
void Fields(IfStmt& n, F& f) {
  f.Pos("If", n.If);
  f.Child("Init", n.Init, true);
  f.Child("Cond", n.Cond, true);
  f.Child("Body", n.Body, true);
  // An else-if is another IfStmt in this slot, so a long chain is a deep tree.
  f.Child("Else", n.Else, true);
}
template <class F>
void Fields(CaseClause& n, F& f) {
  f.Pos("Case", n.Case);
  // Empty for the default clause, which has no expressions of its own.
  f.List("List", n.List, true);
  f.Pos("Colon", n.Colon);
  f.List("Body", n.Body, true);
}
template <class F>
void Fields(SwitchStmt& n, F& f) {
  f.Pos("Switch", n.Switch);
  f.Child("Init", n.Init, true);
  f.Child("Tag", n.Tag, true);
  f.Child("Body", n.Body, true);
}
template <class F>
void Fields(TypeSwitchStmt& n, F& f) {
  f.Pos("Switch", n.Switch);
  f.Child("Init", n.Init, true);
  // A statement where SwitchStmt has an expression, because it may declare a variable, as in v :=
  // x.(type).
  f.Child("Assign", n.Assign, true);
  f.Child("Body", n.Body, true);
}
template <class F>
void Fields(CommClause& n, F& f) {
  f.Pos("Case", n.Case);
  // Null for the default clause of a select.
  f.Child("Comm", n.Comm, true);
  f.Pos("Colon", n.Colon);
  f.List("Body", n.Body, true);
}
template <class F>
void Fields(SelectStmt& n, F& f) {
  f.Pos("Select", n.Select);
  f.Child("Body", n.Body, true);
}
template <class F>
void Fields(ForStmt& n, F& f) {
  f.Pos("For", n.For);
  f.Child("Init", n.Init, true);
  f.Child("Cond", n.Cond, true);
  // Walked before the body, as it stands in the source, although it runs after it.
  f.Child("Post", n.Post, true);
  f.Child("Body", n.Body, true);
}
template <class F>
void Fields(RangeStmt& n, F& f) {
  f.Pos("For", n.For);
  f.Child("Key", n.Key, true);
  f.Child("Value", n.Value, true);
  f.Pos("TokPos", n.TokPos);
  f.Tok("Tok", n.Tok);
  // Comes after key and value, following the source, although it is evaluated before they are set.
  f.Child("X", n.X, true);
  f.Child("Body", n.Body, true);
}
template <class F>
void Fields(ImportSpec& n, F& f) {
  f.Child("Doc", n.Doc, true);
  f.Child("Name", n.Name, true);
  f.Child("Path", n.Path, true);
  f.Child("Comment", n.Comment, true);
  f.Pos("EndPos", n.EndPos);
}
template <class F>
void Fields(ValueSpec& n, F& f) {
  f.Child("Doc", n.Doc, true);
  f.List("Names", n.Names, true);
  // Null when the type is left to the values, as in var x = 1; without values the list below is
  // empty.
  f.Child("Type", n.Type, true);
  f.List("Values", n.Values, true);
  f.Child("Comment", n.Comment, true);
}
template <class F>
void Fields(TypeSpec& n, F& f) {
  f.Child("Doc", n.Doc, true);
  f.Child("Name", n.Name, true);
  f.Child("TypeParams", n.TypeParams, true);
  // Set for an alias such as type A = B, unset for a new type.
  f.Pos("Assign", n.Assign);
  f.Child("Type", n.Type, true);
  f.Child("Comment", n.Comment, true);
}
template <class F>
void Fields(BadDecl& n, F& f) {
  f.Pos("From", n.From);
  f.Pos("To", n.To);
}
template <class F>
void Fields(GenDecl& n, F& f) {
  f.Child("Doc", n.Doc, true);
  f.Pos("TokPos", n.TokPos);
  f.Tok("Tok", n.Tok);
  f.Pos("Lparen", n.Lparen);
  // Without parentheses there is a single spec, and the positions on both sides stay unset.
  f.List("Specs", n.Specs, true);
  f.Pos("Rparen", n.Rparen);
}
template <class F>
void Fields(FuncDecl& n, F& f) {
  f.Child("Doc", n.Doc, true);
  // Null for a plain function. A receiver is walked before the name, as written.
  f.Child("Recv", n.Recv, true);
  f.Child("Name", n.Name, true);
  f.Child("Type", n.Type, true);
  f.Child("Body", n.Body, true);
}
template <class F>
void Fields(File& n, F& f) {
  f.Child("Doc", n.Doc, true);
  f.Pos("Package", n.Package);
  f.Child("Name", n.Name, true);
  f.List("Decls", n.Decls, true);
  f.Absent("Scope", "*ast.Scope");
  // The import specs are reached through Decls already, so walking this list would visit them
  // twice. The dump does not look at `walked`: it lists them here too, as references to the lines
  // written under Decls.
  f.List("Imports", n.Imports, false);
  f.Absent("Unresolved", "[]*ast.Ident");
  // Comments attached as Doc or Comment are walked at their nodes. One attached nowhere is found
  // only in this list, so Walk does not reach it.
  f.List("Comments", n.Comments, false);
}

// Calls Fields for the node's kind; the empty call has no fields.
template <class F>
void ForEachField(Node& n, F& f) {
  // There is no default case: a new kind needs an overload of Fields above and an entry below, and
  // until it has both it has no fields to walk, zero or print.
  switch (n.kind) {
// The name K serves as both the enumerator and the class. The cast is unchecked, so `kind` must
// match the node's real type.
#define GOLANG_AST_KIND(K)         \
  case Kind::K:                    \
    Fields(static_cast<K&>(n), f); \
    break;
    GOLANG_AST_KIND(BadExpr)
    GOLANG_AST_KIND(Ident)
    GOLANG_AST_KIND(Ellipsis)
    GOLANG_AST_KIND(BasicLit)
    GOLANG_AST_KIND(FuncLit)
    GOLANG_AST_KIND(CompositeLit)
    GOLANG_AST_KIND(ParenExpr)
    GOLANG_AST_KIND(SelectorExpr)
    GOLANG_AST_KIND(IndexExpr)
    GOLANG_AST_KIND(IndexListExpr)
    GOLANG_AST_KIND(SliceExpr)
    GOLANG_AST_KIND(TypeAssertExpr)
    GOLANG_AST_KIND(CallExpr)
    GOLANG_AST_KIND(StarExpr)
    GOLANG_AST_KIND(UnaryExpr)
    GOLANG_AST_KIND(BinaryExpr)
    GOLANG_AST_KIND(KeyValueExpr)
    GOLANG_AST_KIND(ArrayType)
    GOLANG_AST_KIND(StructType)
    GOLANG_AST_KIND(FuncType)
    GOLANG_AST_KIND(InterfaceType)
    GOLANG_AST_KIND(MapType)
    GOLANG_AST_KIND(ChanType)
    GOLANG_AST_KIND(BadStmt)
    GOLANG_AST_KIND(DeclStmt)
    GOLANG_AST_KIND(EmptyStmt)
    GOLANG_AST_KIND(LabeledStmt)
    GOLANG_AST_KIND(ExprStmt)
    GOLANG_AST_KIND(SendStmt)
    GOLANG_AST_KIND(IncDecStmt)
    GOLANG_AST_KIND(AssignStmt)
    GOLANG_AST_KIND(GoStmt)
    GOLANG_AST_KIND(DeferStmt)
    GOLANG_AST_KIND(ReturnStmt)
    GOLANG_AST_KIND(BranchStmt)
    GOLANG_AST_KIND(BlockStmt)
    GOLANG_AST_KIND(IfStmt)
    GOLANG_AST_KIND(CaseClause)
    GOLANG_AST_KIND(SwitchStmt)
    GOLANG_AST_KIND(TypeSwitchStmt)
    GOLANG_AST_KIND(CommClause)
    GOLANG_AST_KIND(SelectStmt)
    GOLANG_AST_KIND(ForStmt)
    GOLANG_AST_KIND(RangeStmt)
    GOLANG_AST_KIND(ImportSpec)
    GOLANG_AST_KIND(ValueSpec)
    GOLANG_AST_KIND(TypeSpec)
    GOLANG_AST_KIND(BadDecl)
    GOLANG_AST_KIND(GenDecl)
    GOLANG_AST_KIND(FuncDecl)
    GOLANG_AST_KIND(Comment)
    GOLANG_AST_KIND(CommentGroup)
    GOLANG_AST_KIND(Field)
    GOLANG_AST_KIND(FieldList)
    GOLANG_AST_KIND(File)
#undef GOLANG_AST_KIND
    case Kind::EmptyCall:
      // Must not share the CallExpr case, so that the marker stays a leaf with nothing to read or
      // write.
      break;
  }
}

// One field of a node, found by its index in the field list; lists give one
// element, by its index. Values are read when picking, so that a walk sees
// what earlier steps changed.
struct PickedField {
  // kEnd is also the starting value, so an index past the last field reads as the end without any
  // extra test.
  enum What { kEnd, kPos, kChild, kList, kText, kTok, kBool, kDir, kAbsent };
  What what = kEnd;
  std::string_view name;
  // Set only for children and lists, and false for the rest.
  bool walked = false;
  std::string_view type_name;  // static type of a child, element type of a list
  Node* node = nullptr;        // the child, or the picked list element
  size_t list_size = 0;
  // This and the pointers below lead into the node itself, so a write through them changes the
  // tree. Only the one that belongs to `what` is set.
  token::Pos* pos = nullptr;
  std::string* text = nullptr;
  token::Token* tok = nullptr;
  bool* flag = nullptr;
  int* dir = nullptr;
};

// Counts the calls Fields makes and keeps the one whose number was asked for, which turns a fixed
// sequence of calls into access by index.
class FieldPicker {
 public:
  FieldPicker(int index, size_t element) : index_(index), element_(element) {}
  const PickedField& Picked() const { return picked_; }

  void Pos(std::string_view name, token::Pos& p) {
    if (Mine(name, PickedField::kPos)) picked_.pos = &p;
  }
  template <class T>
  void Child(std::string_view name, T*& slot, bool walked) {
    if (!Mine(name, PickedField::kChild)) return;
    picked_.walked = walked;
    picked_.type_name = GoTypeName<T>();
    // The pointer is copied, so this can read a child but not replace it. Null stays null.
    picked_.node = slot;
  }
  template <class T>
  void List(std::string_view name, std::vector<T*>& list, bool walked) {
    if (!Mine(name, PickedField::kList)) return;
    picked_.walked = walked;
    picked_.type_name = GoTypeName<T>();
    picked_.list_size = list.size();
    // An element out of range leaves the node null, as a null entry does, so callers must compare
    // with list_size. The check also covers an empty list, which the dump picks with element 0.
    if (element_ < list.size()) picked_.node = list[element_];
  }
  void Text(std::string_view name, std::string& text) {
    if (Mine(name, PickedField::kText)) picked_.text = &text;
  }
  void Tok(std::string_view name, token::Token& tok) {
    if (Mine(name, PickedField::kTok)) picked_.tok = &tok;
  }
  void Bool(std::string_view name, bool& flag) {
    if (Mine(name, PickedField::kBool)) picked_.flag = &flag;
  }
  void Dir(std::string_view name, int& dir) {
    if (Mine(name, PickedField::kDir)) picked_.dir = &dir;
  }
  void Absent(std::string_view name, std::string_view go_type) {
    if (Mine(name, PickedField::kAbsent)) picked_.type_name = go_type;
  }

 private:
  bool Mine(std::string_view name, PickedField::What what) {
    // Counts every call, matching or not. For a BinaryExpr and index 2, X is 0, OpPos is 1 and Op
    // matches; index 4 matches nothing and leaves kEnd.
    if (seen_++ != index_) return false;
    picked_.what = what;
    picked_.name = name;
    return true;
  }

  int index_;
  size_t element_;
  int seen_ = 0;
  PickedField picked_;
};

// Runs through the whole field list for each pick. In return a caller needs only a node and an
// index to stop and go on later, which is what an explicit stack requires. The result is a copy
// and does not depend on the picker.
inline PickedField PickField(Node& n, int index, size_t element) {
  FieldPicker picker(index, element);
  ForEachField(n, picker);
  return picker.Picked();
}

}  // namespace golang::ast::internal
