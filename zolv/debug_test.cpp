// The debug command: the insertion records and their refusals, the C
// prelude, the walk on clang's dump of real C files, and the copies it
// writes (or refuses to write).
#include "zolv/debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "base/file.h"
#include "base/tempdir.h"
#include "zolv/run.h"

namespace zolv {
namespace {

namespace fs = std::filesystem;

// The fixture folder comes from the build as a macro. DebugRun copies files out of it into a
// temporary folder, so a run never writes beside the fixtures.
const std::string kTestdata = ZOLV_DEBUG_TESTDATA;

ast::Position at(std::string file, int64_t line, int64_t column) {
  ast::Position pos;
  pos.File = std::move(file);
  pos.Line = line;
  pos.Column = column;
  return pos;
}

TEST(DebugInjections, RefusalsAndInsertedTexts) {
  // The file's lines; the preprocessed text differs on line 4 from column 11
  // on, where a macro was expanded.
  const std::vector<std::string> source = {"int f(int a) {", "int g(int a) {", "  show(x, y);", "  int y = M;"};
  auto [filePP, ppErr] = preprocessor::buildFilePP(
      "# 1 \"/p/a.c\"\nint f(int a) {\nint g(int a) {\n  show(x, y);\n  int y = 5;\n", {"/p/a.c"}, {"/p/a.c"}, {},
      "/p");
  ASSERT_FALSE(ppErr) << ppErr.Text();

  // Block records carry the name that lands in the inserted call. "func g" here comes out as
  // zolv_debug_compount(2,"func g").
  auto block = [](ast::Position pos) { return std::make_shared<compount>("func g", std::move(pos)); };
  // The description is the same for each value record, so the cases differ only in position, name
  // and type. The type picks the postfix of the inserted printer, and the name appears twice in
  // the call: quoted as text and bare as the C expression to evaluate.
  auto value = [](ast::Position pos, std::string name, std::string type) {
    return std::make_shared<argument>(std::move(pos), "BinEQ_Decl", std::move(name), std::move(type));
  };
  const std::string show = "  show(x, y);";
  // Holding the record by its base type lets one table mix block entries and value printers, whose
  // refusals are worded differently for similar mistakes.
  struct Case {
    std::shared_ptr<Positioner> record;
    std::string err;   // the refusal, or "" for success
    size_t line;       // the line index to look at afterwards
    std::string text;  // that line afterwards
  };
  const Case cases[] = {
      // Block entries: only right after a "{" that clang saw there.
      {block(at("/p/a.c", 2, 14)), "", 1, "int g(int a) {;zolv_debug_compount(2,\"func g\");"},
      {block(at("/p/a.c", 1, 14)), "outside line", 0, source[0]},
      {block(at("/p/a.c", 0, 14)), "outside line", 0, source[0]},
      {block(at("/p/a.c", 5, 1)), "try to add debug on outside of allowable line: {/p/a.c 5 0 1 0 }", 3, source[3]},
      {block(at("/p/a.c", 2, 15)), "try to add debug on outside of allowable column: {/p/a.c 2 0 15 0 }", 1,
       source[1]},
      {block(at("/p/a.c", 2, 0)), "try to add debug on outside of allowable column: {/p/a.c 2 0 0 0 }", 1, source[1]},
      {block(at("/p/a.c", 3, 13)), "unacceptable char '{' : ;", 2, show},
      {block(at("/p/b.c", 2, 14)), "GetSnippet error for `/p/b.c` {2,2}{0,14}. snippet is not found", 1, source[1]},
      // Value printers: right after whatever byte stands at the column.
      {value(at("/p/a.c", 3, 13), "x", "int"), "", 2, show + ";zolv_debug_function_arg_int(3,\"BinEQ_Decl\",\"x\",x);"},
      {value(at("/p/a.c", 3, 6), "x", "int"), "", 2, "  show;zolv_debug_function_arg_int(3,\"BinEQ_Decl\",\"x\",x);(x, y);"},
      {value(at("/p/a.c", 3, 14), "x", "int"), "column is outside line", 2, show},
      {value(at("/p/a.c", 3, 0), "x", "int"), "column is outside line", 2, show},
      {value(at("/p/a.c", 1, 1), "x", "int"), "outside lines", 0, source[0]},
      {value(at("/p/a.c", 5, 1), "x", "int"), "outside lines", 3, source[3]},
      {value(at("/p/a.c", 4, 11), "y", "int"), "lines in source and pp source is not equal", 3, source[3]},
      {value(at("/p/a.c", 4, 8), "y", "int"), "", 3, "  int y ;zolv_debug_function_arg_int(4,\"BinEQ_Decl\",\"y\",y);= M;"},
      // Only the printable types insert anything.
      {value(at("/p/a.c", 3, 13), "c", "char"), "", 2, show + ";zolv_debug_function_arg_char(3,\"BinEQ_Decl\",\"c\",c);"},
      {value(at("/p/a.c", 3, 13), "u", "unsigned int"), "", 2,
       show + ";zolv_debug_function_arg_uint(3,\"BinEQ_Decl\",\"u\",u);"},
      {value(at("/p/a.c", 3, 13), "l", "long"), "", 2, show + ";zolv_debug_function_arg_long(3,\"BinEQ_Decl\",\"l\",l);"},
      {value(at("/p/a.c", 3, 13), "f", "float"), "", 2,
       show + ";zolv_debug_function_arg_float(3,\"BinEQ_Decl\",\"f\",f);"},
      {value(at("/p/a.c", 3, 13), "p->d", "double"), "", 2,
       show + ";zolv_debug_function_arg_double(3,\"BinEQ_Decl\",\"p->d\",p->d);"},
      {value(at("/p/a.c", 3, 13), "s", "char *"), "", 2,
       show + ";zolv_debug_function_arg_string(3,\"BinEQ_Decl\",\"s\",s);"},
      {value(at("/p/a.c", 3, 13), "s", "const char *"), "", 2,
       show + ";zolv_debug_function_arg_string(3,\"BinEQ_Decl\",\"s\",s);"},
      {value(at("/p/a.c", 3, 13), "n", "unsigned long"), "", 2, show},
      {value(at("/p/a.c", 3, 13), "pt", "struct point"), "", 2, show},
      {value(at("/p/a.c", 3, 13), "q", "int *"), "", 2, show},
  };
  for (const Case& c : cases) {
    // Inject edits the lines in place, so each case needs its own copy; otherwise an earlier
    // insertion would shift the columns of later cases.
    std::vector<std::string> lines = source;
    const ast::Position pos = c.record->Position();
    SCOPED_TRACE(pos.File + ":" + std::to_string(pos.Line) + ":" + std::to_string(pos.Column));
    // Success is an error with an empty text, so one comparison covers both outcomes.
    EXPECT_EQ(c.record->Inject(lines, filePP).Text(), c.err);
    // Insertions go inside an existing line and never add one. This must hold before c.line is
    // used as an index, hence the fatal check.
    ASSERT_EQ(lines.size(), source.size());
    EXPECT_EQ(lines[c.line], c.text);
    // For a refused record c.text is the original line, so together with this loop it shows that a
    // refusal leaves the whole file untouched.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i != c.line) {
        EXPECT_EQ(lines[i], source[i]) << "line " << i + 1;
      }
    }
  }

  // Column 3 of "  show(x, y);" is the s after two spaces, which pins down that columns start at
  // 1.
  auto [byte, err] = getByte(source, at("/p/a.c", 3, 3));
  EXPECT_FALSE(err);
  EXPECT_EQ(byte, 's');
}

// Checks the order of the C text as well as its content: a C helper has to be declared before the
// code that calls it, and the macro defined before its uses.
TEST(DebugInjections, PreludeEndsWithOnePrinterPerType) {
  const std::string code = debugCode();
  EXPECT_TRUE(code.starts_with("\n#include <stdio.h>\n#include <stdlib.h>\n")) << code;
  // The second macro argument becomes the end of the function's name, as in
  // zolv_debug_function_arg_uint. A char is passed to printf as an int, so with %d it shows as a
  // number, 'A' as 65.
  const std::string uses =
      "\nzolv_arg(int,int,\"%d\");\n\nzolv_arg(char,char,\"%d\");\n\nzolv_arg(unsigned int,uint,\"%d\");\n"
      "\nzolv_arg(long,long,\"%ld\");\n\nzolv_arg(float,float,\"%f\");\n\nzolv_arg(double,double,\"%f\");\n";
  EXPECT_TRUE(code.ends_with("}\n\n" + uses)) << code;
  const size_t define = code.find("#define zolv_arg(type, postfix, format) \\\n");
  // npos is the largest size_t, so if the macro were absent the "comes before define" check below
  // would pass for the wrong reason. Stop here instead.
  ASSERT_NE(define, std::string::npos);
  EXPECT_LT(code.find("FILE * zolv_get_debug_file()"), code.find("void zolv_debug_compount(int line, char * functionName)"));
  EXPECT_LT(code.find("void zolv_debug_compount("), define);
  EXPECT_LT(define, code.find("void zolv_debug_function_arg_string(int line, const char * arg_pos, const char * name,"
                              "const char * arg_value)"));
  // Append mode keeps the lines written by earlier opens of the trace. The path is relative, so
  // the trace lands in the working folder of the instrumented program.
  EXPECT_NE(code.find("fopen(\"./debug.txt\", \"a\")"), std::string::npos);
  EXPECT_NE(code.find("exit(53);"), std::string::npos);
}

// A walker that called itself once per left operand would need 200000 nested frames here. The test
// passes only if depth is handled without using the call stack for it.
TEST(DebugWalk, DeepExpressionsDoNotExhaustTheStack) {
  // x = x + x + ... with 200000 operators, each the left operand of the next.
  ast::Arena arena;
  auto* body = arena.New<ast::CompoundStmt>();
  ast::Node* expr = nullptr;
  for (int i = 0; i < 200000; ++i) {
    auto* op = arena.New<ast::BinaryOperator>();
    // On the first round expr is still null, so the innermost operator is given a null left
    // operand, which the walk has to cope with too.
    op->AddChild(expr);
    auto* ref = arena.New<ast::DeclRefExpr>();
    ref->Name = "x";
    ref->Type = "int";
    op->AddChild(ref);
    expr = op;
  }
  body->AddChild(expr);
  inj walker;
  walker.walk(body);
  EXPECT_EQ(walker.varDecls.size(), 0u);  // forgotten at the block's end
  // The tree holds no call statement, so no value printer is due and the block's own entry is the
  // only record.
  EXPECT_EQ(walker.getPositioner().size(), 1u);  // the block entry
  EXPECT_FALSE(walker.insideBinaryOperator);
}

// The prefix goes in front of the last path component and the folder stays as it is. A dot in a
// folder name, as in /w.d/h, plays no part.
TEST(DebugCommand, CopyNames) {
  const std::pair<std::string, std::string> names[] = {
      {"a.c", "debug.a.c"}, {"src/a.c", "src/debug.a.c"}, {"/w/src/a.c", "/w/src/debug.a.c"},
      {"/w.d/h", "/w.d/debug.h"}};
  for (const auto& [file, copy] : names) EXPECT_EQ(debugFileName(file, "debug."), copy);
  EXPECT_EQ(debugFileName("/w/a.c", "x_"), "/w/x_a.c");
}

// Runs in a temporary folder with the real clang.
struct DebugRun : ::testing::Test {
  // A fatal failure here keeps the test body from running, so no test works with an empty folder
  // path.
  void SetUp() override {
    auto [made, err] = base::TempDir::Make("zolv-debug-test");
    ASSERT_FALSE(err) << err.Text();
    dir = std::move(made);
  }
  // copy_file without options fails when the target exists, so a test may copy each fixture only
  // once.
  void copyFixture(const std::string& name) { fs::copy_file(kTestdata + "/" + name, dir.Path() + "/" + name); }
  // Drops the read error. Tests that care whether a file exists ask base::FileExists instead.
  std::string read(const std::string& name) { return base::ReadFile(dir.Path() + "/" + name).value; }

  // The whole run as Start makes it, minus the wrapping of the error.
  base::Error debug(std::vector<std::string> inputs, std::string prefix = "debug.", bool verbose = false) {
    ProgramArgs args = DefaultProgramArgs();
    args.state = ProgramState::Debug;
    args.verbose = verbose;
    args.debugPrefix = std::move(prefix);
    // Inputs get the temporary folder in front, which is why that folder's path appears in the
    // expected messages and progress lines.
    for (const std::string& input : inputs) args.inputFiles.push_back(dir.Path() + "/" + input);
    // Progress lines and ordinary output share one stream here, so a test finds both in `out`.
    Console console{out, err, out};
    AstLines ast = generateAstLines(args, console);
    if (ast.err) return ast.err;
    // Runs after clang's dump has been taken and before any source is read again for copying,
    // which lets a test change the folder between the two steps.
    if (beforeCopies) beforeCopies();
    return generateDebugCCode(args, ast.lines, ast.filePP, console);
  }

  base::TempDir dir;
  // Both streams collect over all runs of one test, since nothing clears them between calls to
  // debug.
  std::ostringstream out, err;
  // Empty unless a test sets it, and then called in each later run of that test.
  std::function<void()> beforeCopies;
};

TEST_F(DebugRun, InstrumentedCopies) {
  copyFixture("walk.c");
  copyFixture("walk.h");
  ASSERT_FALSE(debug({"walk.c"}, "debug.", true));

  const std::string copy = read("debug.walk.c");
  // Fatal, because the substr below cuts off exactly this many characters and would compare the
  // wrong text if the prelude differed.
  ASSERT_TRUE(copy.starts_with(debugCode() + "\n")) << copy;
  // Line 1 takes nothing; calls inside an assignment or in a loop's header
  // take nothing at their end; a block prints what was used before it and
  // forgets what was used inside; unprintable types (unsigned long) and a
  // name also remembered with "*" in front are printed once.
  EXPECT_EQ(copy.substr(debugCode().size() + 1), R"(int one(int v) { return v; }
#include "walk.h"

struct point { int x; int y; };

void show(int x, int y) {;zolv_debug_compount(6,"func show");;zolv_debug_function_arg_int(6,"0","x",x);;zolv_debug_function_arg_int(6,"1","y",y);;zolv_debug_compount(6,"CompoundStmt"); (void)x; (void)y; }
void note(const char *t) {;zolv_debug_compount(7,"func note");;zolv_debug_function_arg_string(7,"0","t",t);;zolv_debug_compount(7,"CompoundStmt"); (void)t; }

int add(int a, int b) {;zolv_debug_compount(9,"func add");;zolv_debug_function_arg_int(9,"0","a",a);;zolv_debug_function_arg_int(9,"1","b",b);;zolv_debug_compount(9,"CompoundStmt");
  return a + b;
}

int use(char c, const char *s, unsigned long big, struct point pt, struct point *pp, int *q) {;zolv_debug_compount(13,"func use");;zolv_debug_function_arg_char(13,"0","c",c);;zolv_debug_function_arg_string(13,"1","s",s);;zolv_debug_compount(13,"CompoundStmt");
  int x = c;
  show(pt.x, pp->y);;zolv_debug_function_arg_int(15,"BinEQ_MemImpDeclP","pp->y",pp->y);;zolv_debug_function_arg_int(15,"BinEQ_MemDecl","pt.x",pt.x);;zolv_debug_function_arg_int(15,"VarDecl","x",x);
  x = add(x, *q);
  {;zolv_debug_compount(17,"CompoundStmt");;zolv_debug_function_arg_int(17,"UID","*q",*q);;zolv_debug_function_arg_int(17,"BinEQ_MemImpDeclP","pp->y",pp->y);;zolv_debug_function_arg_int(17,"BinEQ_MemDecl","pt.x",pt.x);;zolv_debug_function_arg_int(17,"VarDecl","x",x);
    int inner = 1;
    show(inner, big);;zolv_debug_function_arg_int(19,"VarDecl","inner",inner);;zolv_debug_function_arg_int(19,"UID","*q",*q);;zolv_debug_function_arg_int(19,"BinEQ_MemImpDeclP","pp->y",pp->y);;zolv_debug_function_arg_int(19,"BinEQ_MemDecl","pt.x",pt.x);;zolv_debug_function_arg_int(19,"VarDecl","x",x);
  }
  for (int i = 0; i < 2; show(i, x)) {;zolv_debug_compount(21,"CompoundStmt");;zolv_debug_function_arg_int(21,"VarDecl","i",i);;zolv_debug_function_arg_int(21,"UID","*q",*q);;zolv_debug_function_arg_int(21,"BinEQ_MemImpDeclP","pp->y",pp->y);;zolv_debug_function_arg_int(21,"BinEQ_MemDecl","pt.x",pt.x);;zolv_debug_function_arg_int(21,"VarDecl","x",x);
    i++;
  }
  show(x, 0);;zolv_debug_function_arg_int(24,"UID","*q",*q);;zolv_debug_function_arg_int(24,"BinEQ_MemImpDeclP","pp->y",pp->y);;zolv_debug_function_arg_int(24,"BinEQ_MemDecl","pt.x",pt.x);;zolv_debug_function_arg_int(24,"VarDecl","x",x);
  return hdr(s);
}

void fill(char *buf) {;zolv_debug_compount(28,"func fill");;zolv_debug_function_arg_string(28,"0","buf",buf);;zolv_debug_compount(28,"CompoundStmt");
  *buf = 'a';
  show(*buf, 0);;zolv_debug_function_arg_char(30,"UID","*buf",*buf);
  note(buf);;zolv_debug_function_arg_string(31,"BinEQ_Decl","buf",buf);
}
)");

  // The user header with a function body gets its own copy beside it.
  EXPECT_EQ(read("debug.walk.h"), debugCode() + "\n" + R"(/* A user header with a function body gets its own copy. */
static int hdr(const char *s) {;zolv_debug_compount(2,"func hdr");;zolv_debug_function_arg_string(2,"0","s",s);;zolv_debug_compount(2,"CompoundStmt");
  return s != 0;
}
)");
  EXPECT_EQ(read("walk.c"), base::ReadFile(kTestdata + "/walk.c").value);  // the sources stay as they were

  const std::string progress = "Convert ast lines to ast tree\nWalking by tree...\n"
                               "find function : one\nfind function : hdr\nfind function : show\n"
                               "find function : note\nfind function : add\nfind function : use\n"
                               "find function : fill\nfound 2 files with functions\n"
                               "inject debug information in file:  " + dir.Path() + "/walk.c\n"
                               "Write file with debug information in file:  " + dir.Path() + "/debug.walk.c\n"
                               "inject debug information in file:  " + dir.Path() + "/walk.h\n"
                               "Write file with debug information in file:  " + dir.Path() + "/debug.walk.h\n";
  // Only the end is compared, because generateAstLines has already written its own progress to the
  // same stream.
  EXPECT_TRUE(out.str().ends_with(progress)) << out.str();
  EXPECT_EQ(err.str(), "");
}

// Covers both ways a copy can hit a source: the copy's path leads back to its own original, or it
// is the name of another input.
TEST_F(DebugRun, CopiesNeverReplaceASource) {
  copyFixture("walk.c");
  copyFixture("walk.h");
  const std::string source = read("walk.c");
  // Each prefix would give a copy the name of a source file.
  const std::string back = "../" + fs::path(dir.Path()).filename().string() + "/";
  // With these prefixes the copy of walk.c is named walk.c, ./walk.c or ../<folder>/walk.c. All
  // three are the same file, though the last two differ from the source path as text, so comparing
  // strings would not catch them.
  for (const std::string& prefix : {std::string(), std::string("./"), back}) {
    SCOPED_TRACE("prefix '" + prefix + "'");
    const base::Error refused = debug({"walk.c"}, prefix);
    // The middle of the message holds the copy's path, which changes with the prefix. The full
    // text is compared once, below, for the empty prefix.
    EXPECT_TRUE(refused.Text().starts_with("the debug copy `")) << refused.Text();
    EXPECT_TRUE(refused.Text().ends_with("`; choose another prefix with -p")) << refused.Text();
    EXPECT_EQ(read("walk.c"), source);
  }
  EXPECT_EQ(debug({"walk.c"}, "").Text(), "the debug copy `" + dir.Path() + "/walk.c` of `" + dir.Path() +
                                              "/walk.c` would replace the source file `" + dir.Path() +
                                              "/walk.c`; choose another prefix with -p");

  // Another input of the run under the copy's name: it is a source too.
  ASSERT_FALSE(base::WriteFile(dir.Path() + "/x.walk.c", "int other;\n", 0644));
  // The prefix "x." turns walk.c into x.walk.c, which is the second input of this run.
  EXPECT_TRUE(debug({"walk.c", "x.walk.c"}, "x.").Text().ends_with("would replace the source file `" + dir.Path() +
                                                                  "/x.walk.c`; choose another prefix with -p"));
  EXPECT_EQ(read("x.walk.c"), "int other;\n");
  // The copy of walk.h would clash with nothing, yet it is missing as well: one refusal stops the
  // whole run.
  EXPECT_FALSE(base::FileExists(dir.Path() + "/x.walk.h"));  // nothing was written
}

TEST_F(DebugRun, Failures) {
  Console console{out, err, out};
  ProgramArgs args = DefaultProgramArgs();
  args.state = ProgramState::Debug;
  // Called directly with no dump lines and an empty FilePP, since this refusal comes before either
  // is needed.
  EXPECT_EQ(generateDebugCCode(args, {}, preprocessor::FilePP(), console).Text(), "tree is empty");

  // The end "col:3" names no line, so the end line is taken from the start: the range prints as 2
  // 2 1 3.
  const std::vector<std::string_view> notAUnit = {"CompoundStmt 0x1 </p/a.c:2:1, col:3>"};
  // The node printed with %d, field by field, as Go prints it.
  EXPECT_EQ(generateDebugCCode(args, notAUnit, preprocessor::FilePP(), console).Text(),
            "first node 0 is not TranslationUnitDecl: &{1 {%!d(string=/p/a.c) 2 2 1 3 %!d(string=)} [] "
            "%!d(bool=false)}");

  // The source goes away between the dump and the copy.
  copyFixture("walk.c");
  copyFixture("walk.h");
  // The dump is already in memory by then, so the run gets as far as reading walk.c for its copy
  // and fails there.
  beforeCopies = [this] { fs::remove(dir.Path() + "/walk.c"); };
  EXPECT_EQ(debug({"walk.c"}).Text(), "open " + dir.Path() + "/walk.c: no such file or directory");
  // The failed read must not leave an empty or partial copy behind.
  EXPECT_FALSE(base::FileExists(dir.Path() + "/debug.walk.c"));
}

}  // namespace
}  // namespace zolv
