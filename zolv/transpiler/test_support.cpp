/*
 * Builds a test fixture by running the preprocessor on a source file, then joins that result with
 * the tree read from the ".dump" file beside it. The preprocessed file goes into the fixture's
 * Program before the tree is built, and the translation helpers work on that same Program. A step
 * that fails leaves its text in the fixture's error and ends the construction. The remaining
 * helpers turn Go nodes, warnings and messages into short text that tests can compare.
 */
#include "zolv/transpiler/test_support.h"

#include "base/file.h"
#include "base/panic.h"
#include "base/path.h"
#include "base/process.h"
#include "golang/parser/parser.h"
#include "golang/printer/printer.h"
#include "zolv/preprocessor/include_list.h"
#include "zolv/preprocessor/preprocessor.h"
#include "zolv/transpiler/declarations.h"

namespace zolv::transpiler::testing {

namespace {

// The clang run and both include lists take this same folder, so they agree on which headers are
// system ones. It is relative, so it depends on the working directory.
const std::vector<std::string> kSystemFolder = {"-isystem", "testdata/decls/sys"};

bool isCpp(const std::string& path) { return path.ends_with(".cpp"); }

}  // namespace

// The base copies the current tables and previous_ keeps their pointer before the body redirects p
// to this object.
TestTables::TestTables(program::Program& p) : DispatchTables(TablesOf(p)), p_(p), previous_(p.Dispatch) {
  p_.Dispatch = this;
}

// Two of these on one Program must end in reverse order, since each puts back the tables it found.
TestTables::~TestTables() { p_.Dispatch = previous_; }

Fixture::Fixture(const std::string& name) : Fixture("decls", name) {}

Fixture::Fixture(const std::string& folder, const std::string& name) : path("testdata/" + folder + "/" + name) {
  const bool cpp = isCpp(path);
  const preprocessor::CompilerCommand compiler = preprocessor::Compiler(cpp);
  std::vector<std::string> argv{compiler.compiler};
  argv.insert(argv.end(), compiler.compilerFlag.begin(), compiler.compilerFlag.end());
  argv.insert(argv.end(), kSystemFolder.begin(), kSystemFolder.end());
  // -C keeps the comments in the preprocessed text, which -E alone would strip.
  argv.insert(argv.end(), {"-E", "-C", path});
  base::ProcessResult preprocessed = base::Run(argv);
  if (preprocessed.err) {
    error = "clang -E: " + preprocessed.err.Text() + "\n" + preprocessed.stderr_text;
    return;
  }
  std::vector<std::string> inputs{path};
  auto [userList, userErr] = preprocessor::GetIncludeListWithUserSource(inputs, kSystemFolder, cpp);
  auto [fullList, fullErr] = preprocessor::GetIncludeFullList(inputs, kSystemFolder, cpp);
  auto [workDir, workErr] = base::Abs(".");
  // With several failures the first in this order is reported: user list, full list, then working
  // folder.
  for (const base::Error* err : {&userErr, &fullErr, &workErr}) {
    if (*err) {
      error = err->Text();
      return;
    }
  }
  auto [filePP, ppErr] = preprocessor::buildFilePP(std::move(preprocessed.stdout_text), userList, fullList, {}, workDir);
  if (ppErr) {
    error = ppErr.Text();
    return;
  }
  p.PreprocessorFile = filePP;

  auto [dump, readErr] = base::ReadFile(path + ".dump");
  if (readErr) {
    error = readErr.Text();
    return;
  }
  // Unreadable lines (clang's C++ class data, for one) stay in tree.errs,
  // as a run keeps them.
  tree = FromLinesToTree(false, SplitLines(dump), filePP);
  // unit stays null when the tree is empty or its first node is of another kind.
  if (!tree.tree.nodes.empty()) unit = ast::As<ast::TranslationUnitDecl>(tree.tree.nodes.front());
  if (unit == nullptr) error = "the dump has no translation unit";
}

std::string Fixture::Location(int line) const { return " " + base::Abs(path).value + ":" + std::to_string(line) + " "; }

std::vector<ast::Node*> Fixture::BodyStatements(std::string_view name) {
  auto* decl = Find<ast::FunctionDecl>(name);
  if (decl == nullptr || decl->ChildNodes.empty()) return {};
  // The body is read from the last child, as parameters come before it.
  return base::Deref(ast::As<ast::CompoundStmt>(decl->ChildNodes.back())).ChildNodes;
}

void Fixture::DropComments() {
  // The unit ends with clang's implicit declarations: the fixture's own
  // file is that of its first user declaration.
  for (ast::Node* child : unit->ChildNodes) {
    // Only the file matters in this copied position: the line becomes 1048576, beyond the
    // fixture's last, so one call takes the comments up to there. Its result is dropped on
    // purpose.
    ast::Position end = child->Position();
    if (!p.PreprocessorFile.IsUserSource(end.File)) continue;
    end.Line = end.LineEnd = 1 << 20;
    p.GetComments(end);
    return;
  }
}

bool HasImport(const program::Program& p, std::string_view quoted) {
  for (const std::string& path : p.Imports()) {
    if (path == quoted) return true;
  }
  return false;
}

std::string FunctionText(Fixture& f, std::string_view name) {
  auto* function = f.Find<ast::FunctionDecl>(name);
  if (function == nullptr) return "no function " + std::string(name);
  DeclResult r = transpileFunctionDecl(*function, f.p);
  if (r.err) return r.err.Text();
  return ShortWarnings(GoText(r.value));
}

std::string GoText(const golang::ast::Node* node) {
  auto [text, err] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, node);
  return err ? err.Text() : text;
}

// An expression cannot stand alone in a Go file, so "a + b" is parsed as "var _ = a + b" and the
// first value of that declaration is returned.
golang::ast::Expr* ParseGoExpr(program::Program& p, const std::string& text) {
  golang::token::FileSet fset;
  golang::parser::ParseResult r =
      golang::parser::ParseFile(fset, p.Arena(), "x.go", "package x\nvar _ = " + text + "\n", 0);
  if (r.err) return nullptr;
  auto* decl = golang::ast::As<golang::ast::GenDecl>(r.file->Decls.at(0));
  return golang::ast::As<golang::ast::ValueSpec>(decl->Specs.at(0))->Values.at(0);
}

std::string GoText(const std::vector<golang::ast::Decl*>& decls) {
  std::string text;
  for (const golang::ast::Decl* decl : decls) text += GoText(decl) + "\n";
  return text;
}

// Works line by line: "// Warning (K):  /a.c:5 :bad : &ast.K{}" loses its location, then its node,
// and ends as "// Warning (K): bad".
std::string ShortWarnings(std::string_view text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (size_t head = line.find("// Warning ("); head != std::string::npos) {
      const size_t kindEnd = line.find("): ", head);
      // A missing "): " carries npos on, so the head stays untouched.
      const size_t locationEnd = kindEnd == std::string::npos ? kindEnd : line.find(" :", kindEnd + 3);
      if (locationEnd != std::string::npos) line.replace(kindEnd + 3, locationEnd + 2 - (kindEnd + 3), "");
      if (size_t node = line.find(" : &ast."); node != std::string::npos) line.resize(node);
    }
    out += line;
    // Text without a final line feed stays without one.
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

std::vector<std::string> MessagesFrom(const program::Program& p, size_t from) {
  const std::vector<std::string>& all = p.Messages();
  // A start at or past the end gives an empty list, and keeps the iterator below within range.
  if (from >= all.size()) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

}  // namespace zolv::transpiler::testing
