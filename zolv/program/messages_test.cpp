/*
 * Pins down the exact text of warnings, their rewriting into Go comments, the merging of repeated
 * warnings, and the cursors that hand out messages and user comments. Tests that need a particular
 * GOPATH set it through a guard, because the formatter reads the environment at the time of the
 * call. The cursor tests depend on call order: what one call takes, the next no longer returns, so
 * their lines can't be rearranged freely.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "golang/fmt/fmt.h"
#include "zolv/program/program.h"
#include "zolv/version/settings.h"

namespace zolv::program {
namespace {

// Sets or unsets GOPATH for one test and restores it afterwards.
class GopathGuard {
 public:
  explicit GopathGuard(std::optional<std::string> value) {
    // Copied into a string because the setenv below may invalidate the pointer from getenv. When
    // the variable was unset, old_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv("GOPATH")) old_ = old;
    if (value) {
      setenv("GOPATH", value->c_str(), 1);
    } else {
      unsetenv("GOPATH");
    }
  }
  ~GopathGuard() {
    if (old_) {
      setenv("GOPATH", old_->c_str(), 1);
    } else {
      unsetenv("GOPATH");
    }
  }

 private:
  std::optional<std::string> old_;
};

std::vector<std::string> texts(const std::vector<golang::ast::Comment*>& comments) {
  std::vector<std::string> out;
  for (const auto* c : comments) out.push_back(c->Text);
  return out;
}

TEST(Warnings, GenerateWarningMessage) {
  zolv::ast::CallExpr call;
  call.Pos.File = "/p/a.c";
  call.Pos.Line = 3;
  zolv::ast::FunctionDecl function;
  function.Pos.File = "/p/a.c";
  function.Pos.Line = 46;
  function.Name = "main";
  function.Type = "int (int, char **)";

  // Built from kModulePath so that the test holds for whatever module path is configured; ZOLV
  // appears only if the first replacement leaves GOPATH/src/ followed by exactly that path.
  const std::string module(version::kModulePath);
  zolv::ast::CallExpr inModule;
  inModule.Pos.File = "/home/u/go/src/" + module + "/x/a.c";
  inModule.Pos.Line = 7;

  struct Case {
    // nullopt unsets the variable while "" sets it to an empty value; both must leave paths
    // untouched.
    std::optional<std::string> gopath;
    std::string error;
    const zolv::ast::Node* node;
    std::string want;
  };
  // The doubled blanks and the " :" come from the simple location, which carries a blank on both
  // sides. A GOPATH of "/" replaces both slashes of the comment marker, so that warning no longer
  // starts with "//"; the MessageComment test covers how such a text gets a marker back.
  const std::vector<Case> cases = {
      {std::nullopt, "boom", nullptr, "// Warning boom"},
      {std::nullopt, "", &call, ""},
      {std::nullopt, "boom", &call, "// Warning (*ast.CallExpr):  /p/a.c:3 :boom"},
      {std::nullopt, "boom", &function,
       "// Warning (*ast.FunctionDecl): {prefix: n:main,t1:int (int, char **),t2:}.  /p/a.c:46 :boom"},
      {"", "boom", &call, "// Warning (*ast.CallExpr):  /p/a.c:3 :boom"},
      {"/p", "in /p/b.c", &call, "// Warning (*ast.CallExpr):  GOPATH/a.c:3 :in GOPATH/b.c"},
      {"/home/u/go", "boom", &inModule, "// Warning (*ast.CallExpr):  ZOLV/x/a.c:7 :boom"},
      {"/", "x", nullptr, "GOPATHGOPATH Warning x"},
  };
  Program p = NewProgram();
  for (const Case& c : cases) {
    // Declared inside the loop, so the variable is restored before the next case sets it.
    GopathGuard guard(c.gopath);
    EXPECT_EQ(p.GenerateWarningMessage(base::Error(c.error), c.node), c.want)
        << "GOPATH=" << c.gopath.value_or("(unset)") << " error=" << c.error;
  }
}

TEST(Warnings, NodeAddressesAreWrittenAsTheirDumpLines) {
  GopathGuard guard(std::nullopt);
  const std::vector<std::string_view> dump = {
      "TranslationUnitDecl 0x1c7d3d8 <<invalid sloc>> <invalid sloc>",
      "`-CallExpr 0x1cd2a98 <line:3:1, col:6> 'void'",
  };
  zolv::ast::CallExpr call;
  call.Addr = 0x1cd2a98;
  call.Pos.File = "/p/a.c";
  call.Pos.Line = 3;
  // The error is formatted once, before a dump is known, so the address replacement has to work on
  // finished text, for the output of %#v as well as %v.
  const base::Error err = golang::fmt::Errorf("cannot: %#v, %v", &call, &call);
  const std::string fields = "Pos:ast.Position{File:\"/p/a.c\", Line:3, LineEnd:0, Column:0, ColumnEnd:0, StringValue:\"\"}, "
                             "Type:\"\", Type2:\"\", ChildNodes:[]ast.Node{}}";
  const std::string values = " {/p/a.c 3 0 0 0 }   []}";

  Program p = NewProgram();
  EXPECT_EQ(p.GenerateWarningMessage(err, &call), "// Warning (*ast.CallExpr):  /p/a.c:3 :cannot: &ast.CallExpr{Addr:0x1cd2a98, " +
                                                      fields + ", &{0x1cd2a98" + values);
  // The call stands on the second line of the dump, so 0x1cd2a98 becomes 2; before this assignment
  // the address is printed unchanged.
  p.Addresses = zolv::ast::DumpAddresses(dump);
  EXPECT_EQ(p.GenerateWarningMessage(err, &call),
            "// Warning (*ast.CallExpr):  /p/a.c:3 :cannot: &ast.CallExpr{Addr:2, " + fields + ", &{2" + values);
}

TEST(Warnings, PathSimplificationReplacesEveryOccurrence) {
  GopathGuard guard("/g");
  // The replacement is a plain text search that ignores path boundaries, hence /gx turns into
  // GOPATHx.
  EXPECT_EQ(PathSimplification("/g/a /g/b /gx"), "GOPATH/a GOPATH/b GOPATHx");
  EXPECT_EQ(PathSimplification("/g/src/" + std::string(version::kModulePath) + "/a and /g/src/other"),
            "ZOLV/a and GOPATH/src/other");
}

TEST(Warnings, MessageComment) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"// Warning (*ast.CallExpr):  /p/a.c:3 :boom", "// Warning (*ast.CallExpr):  /p/a.c:3 :boom"},
      {"// Warning cannot transpile\n└──cannot transpileRecordDecl `struct S`. boom\n",
       "// Warning cannot transpile\n// └──cannot transpileRecordDecl `struct S`. boom\n// "},
      {"package main", "// package main"},
      {"a\n//b\n\nc", "// a\n//b\n// \n// c"},
      {"/* AST Error :\nline\n*/", "/* AST Error :\nline\n*/"},
      {"/* AST Error :\nStringLiteral 0x1 <col:17> 'char[3]' lvalue u8\"*/\"\n*/",
       "/* AST Error :\nStringLiteral 0x1 <col:17> 'char[3]' lvalue u8\"* /\"\n*/"},
      {"/**/", "/**/"},
      {"/*/", "// /*/"},
      {"/* open", "// /* open"},
      {"GOPATHGOPATH Warning x", "// GOPATHGOPATH Warning x"},
  };
  for (const auto& [message, want] : cases) EXPECT_EQ(MessageComment(message), want) << message;
}

TEST(Messages, AddMessage) {
  Program p = NewProgram();
  EXPECT_FALSE(p.AddMessage(""));
  EXPECT_TRUE(p.Messages().empty());

  // A first message never replaces anything, even one that ends like "".
  EXPECT_TRUE(p.AddMessage("// Warning (*ast.CallExpr):  /p/a.c:3 :boom"));
  // The same error reported again by the enclosing node replaces it.
  EXPECT_TRUE(p.AddMessage("// Warning (*ast.IfStmt):  /p/a.c:2 : (*ast.CallExpr):  /p/a.c:3 :boom"));
  EXPECT_EQ(p.Messages(),
            (std::vector<std::string>{"// Warning (*ast.IfStmt):  /p/a.c:2 : (*ast.CallExpr):  /p/a.c:3 :boom"}));

  // After a block comment nothing is replaced.
  const std::string block = "/* AST Error :\nxx\n*/";
  EXPECT_TRUE(p.AddMessage(block));
  // substr(10) drops as many characters as "// Warning" has, so this text does end the way a
  // replacement needs. It is appended solely because the previous message doesn't start with "//
  // Warning".
  EXPECT_TRUE(p.AddMessage("// Warning " + block.substr(10)));
  EXPECT_EQ(p.Messages().size(), 3u);

  // A warning that does not end so is appended.
  EXPECT_TRUE(p.AddMessage("// Warning other"));
  EXPECT_TRUE(p.AddMessage("// Warning (*ast.X): other!"));
  EXPECT_EQ(p.Messages().size(), 5u);
  EXPECT_FALSE(p.AddMessage(""));
  EXPECT_EQ(p.Messages().size(), 5u);
}

TEST(Messages, AddWarningRecordsTheWarningOfAnError) {
  Program p = NewProgram();
  zolv::ast::CallExpr call;
  call.Pos.File = "/p/a.c";
  call.Pos.Line = 3;
  EXPECT_FALSE(p.AddWarning(base::Error(), &call));
  EXPECT_TRUE(p.Messages().empty());
  EXPECT_TRUE(p.AddWarning(base::Error("boom"), &call));
  // Doesn't end with the text of the first warning, so both entries stay.
  EXPECT_TRUE(p.AddWarning(base::Error("bare"), nullptr));
  EXPECT_EQ(p.Messages(), (std::vector<std::string>{"// Warning (*ast.CallExpr):  /p/a.c:3 :boom", "// Warning bare"}));
}

TEST(Messages, GetMessageCommentsHandsOutEachMessageOnce) {
  Program p = NewProgram();
  EXPECT_TRUE(p.GetMessageComments().empty());
  ASSERT_TRUE(p.AddMessage("// Warning a"));
  ASSERT_TRUE(p.AddMessage("/* AST Error :\n*/*/"));
  EXPECT_EQ(texts(p.GetMessageComments()),
            (std::vector<std::string>{"// Warning a", "/* AST Error :\n* /*/"}));
  EXPECT_TRUE(p.GetMessageComments().empty());

  // A message that replaces one already handed out is not handed out again,
  // but stays in the list the output prints.
  ASSERT_TRUE(p.AddMessage("// Warning b"));
  ASSERT_TRUE(p.AddMessage("// Warning c: b"));
  EXPECT_EQ(texts(p.GetMessageComments()), (std::vector<std::string>{"// Warning c: b"}));
  // Three messages have been handed out. This one briefly makes four, then takes the third slot,
  // so the size is three again and the cursor finds nothing new.
  ASSERT_TRUE(p.AddMessage("// Warning d: c: b"));
  EXPECT_TRUE(p.GetMessageComments().empty());
  EXPECT_EQ(p.Messages().back(), "// Warning d: c: b");
}

// Comments of /p/a.c at lines 1, 5 and 9, with one of /p/b.h between them.
zolv::preprocessor::FilePP commentsFixture() {
  // The number in a "# N" marker is the line of the text after it: following "# 3" come int b at
  // 3, int c at 4 and the comment at 5.
  const std::string output =
      "# 1 \"/p/a.c\"\n"
      "// one\n"
      "int a;\n"
      "# 1 \"/p/b.h\" 1\n"
      "// other\n"
      "# 3 \"/p/a.c\" 2\n"
      "int b;\n"
      "int c;\n"
      "// five\n"
      "int d;\n"
      "int e;\n"
      "int f;\n"
      "// nine\n"
      "int g;\n";
  auto [pp, err] =
      zolv::preprocessor::buildFilePP(output, {"/p/a.c", "/p/b.h"}, {"/p/a.c", "/p/b.h"}, {}, "/p");
  EXPECT_FALSE(err) << err.Text();
  return pp;
}

zolv::ast::Position at(std::string file, int64_t line) {
  zolv::ast::Position pos;
  pos.File = std::move(file);
  pos.Line = line;
  return pos;
}

TEST(UserComments, CursorMovesForwardOnly) {
  Program p = NewProgram();
  p.PreprocessorFile = commentsFixture();
  ASSERT_EQ(p.PreprocessorFile.GetComments().size(), 4u);
  EXPECT_EQ(texts(p.GetComments(at("/p/a.c", 6))), (std::vector<std::string>{"// one", "// five"}));
  EXPECT_TRUE(p.GetComments(at("/p/a.c", 4)).empty());
  EXPECT_TRUE(p.GetComments(at("/p/a.c", 6)).empty());
  EXPECT_EQ(texts(p.GetComments(at("/p/a.c", 9))), (std::vector<std::string>{"// nine"}));
  EXPECT_TRUE(p.GetComments(at("/p/a.c", 100)).empty());
  EXPECT_TRUE(p.GetComments(at("a.c", 100)).empty());  // names are compared byte for byte
  // The cursor is kept per file, so this comment is still available although /p/a.c has moved past
  // it in the shared list.
  EXPECT_EQ(texts(p.GetComments(at("/p/b.h", 1))), (std::vector<std::string>{"// other"}));
}

TEST(UserComments, DoNotAddCommentsMakesNoCursor) {
  Program p = NewProgram();
  p.PreprocessorFile = commentsFixture();
  p.DoNotAddComments = true;
  EXPECT_TRUE(p.GetComments(at("/p/a.c", 9)).empty());
  p.DoNotAddComments = false;
  EXPECT_EQ(texts(p.GetComments(at("/p/a.c", 5))), (std::vector<std::string>{"// one", "// five"}));
}

}  // namespace
}  // namespace zolv::program
