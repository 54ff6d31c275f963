// offsetof: clang's dump keeps only the result type of an OffsetOfExpr, so
// the record and member are read back from the preprocessed source.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "golang/fmt/fmt.h"
#include "golang/token/token.h"
#include "zolv/transpiler/expressions.h"
#include "zolv/transpiler/frame.h"
#include "zolv/util/builders.h"

namespace zolv::transpiler {

namespace goast = golang::ast;
namespace token = golang::token;
using golang::fmt::Errorf;

namespace {

constexpr std::string_view kOffsetofPrefix = "__builtin_offsetof(";
constexpr std::string_view kStructPrefix = "struct ";

std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The text up to the parenthesis that closes the call. clang -E folds runs
// of blanks inside a line into one, so a range taken from the source can
// reach past the call on the preprocessed line (`... , y ); }`); without a
// closing parenthesis the last character is taken to be it.
std::string_view argumentText(std::string_view afterPrefix) {
  int depth = 0;
  for (size_t i = 0; i < afterPrefix.size(); ++i) {
    if (afterPrefix[i] == '(') ++depth;
    if (afterPrefix[i] == ')' && depth-- == 0) return afterPrefix.substr(0, i);
  }
  // The prefix alone leaves nothing to drop.
  if (!afterPrefix.empty()) afterPrefix.remove_suffix(1);
  return afterPrefix;
}

// One step of a member designator: `.name` or `[index]`.
struct DesignatorStep {
  bool subscript = false;
  std::string text;  // the field name, or the index text
};

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The steps of `name(.name|[index])*`, the first being the leading name;
// empty when the text has another shape.
std::vector<DesignatorStep> designatorSteps(std::string_view text) {
  std::vector<DesignatorStep> steps;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && base::IsSpace(static_cast<unsigned char>(text[i]))) ++i;
  };
  auto name = [&]() -> std::string {
    skipBlanks();
    const size_t start = i;
    while (i < text.size() && isIdentifierChar(text[i])) ++i;
    return std::string(text.substr(start, i - start));
  };
  std::string first = name();
  if (first.empty()) return {};
  steps.push_back({false, first});
  for (skipBlanks(); i < text.size(); skipBlanks()) {
    if (text[i] == '.') {
      ++i;
      std::string field = name();
      if (field.empty()) return {};
      steps.push_back({false, field});
    } else if (text[i] == '[') {
      const size_t close = text.find(']', i);
      if (close == std::string_view::npos) return {};
      std::string_view index = base::TrimSpace(text.substr(i + 1, close - i - 1));
      if (index.empty() || index.find('[') != std::string_view::npos) return {};
      steps.push_back({true, std::string(index)});
      i = close + 1;
    } else {
      return {};
    }
  }
  return steps;
}

goast::Expr* offsetofCall(goast::Arena& arena, goast::Expr* x, std::string_view field) {
  return util::NewCallExpr(arena, "unsafe.Offsetof", {util::NewSelectorExpr(arena, x, field)});
}

goast::Expr* add(goast::Arena& arena, goast::Expr* sum, goast::Expr* term) {
  if (sum == nullptr) return term;
  return util::NewBinaryExpr(arena, sum, token::ADD, term);
}

// unsafe.Offsetof(R{}.a.b) is the offset of b within a, not within R, and
// a subscript is no selector at all; so a designator with more than one
// step is the sum of its steps: the offset of each field within the value
// before it, and index * element size for each subscript.
goast::Expr* offsetExpr(goast::Arena& arena, std::string_view record, std::string_view member) {
  auto* zero = arena.New<goast::CompositeLit>();
  zero->Type = util::RawIdent(arena, record);
  std::vector<DesignatorStep> steps = designatorSteps(member);
  if (steps.size() < 2) return offsetofCall(arena, zero, member);

  goast::Expr* sum = nullptr;
  goast::Expr* value = zero;
  for (const DesignatorStep& step : steps) {
    if (!step.subscript) {
      sum = add(arena, sum, offsetofCall(arena, value, step.text));
      value = util::NewSelectorExpr(arena, value, step.text);
      continue;
    }
    goast::Expr* element = util::NewIndexZero(arena, value);
    goast::Expr* index = util::RawIdent(arena, step.text);
    if (!std::all_of(step.text.begin(), step.text.end(), isIdentifierChar)) index = util::NewParenExpr(arena, index);
    sum = add(arena, sum,
              util::NewBinaryExpr(arena, index, token::MUL, util::NewCallExpr(arena, "unsafe.Sizeof", {element})));
    value = util::NewIndexExpr(arena, value, util::RawIdent(arena, step.text));
  }
  return sum;
}

base::Result<goast::Expr*> offsetOf(ast::OffsetOfExpr& n, program::Program& p) {
  const ast::Position& pos = n.Pos;
  auto [snippet, err] = p.PreprocessorFile.GetSnippet(pos.File, static_cast<int>(pos.Line),
                                                      static_cast<int>(pos.LineEnd), static_cast<int>(pos.Column),
                                                      static_cast<int>(pos.ColumnEnd));
  if (err) return {nullptr, Errorf("cannot found snippet position is %v. %v", pos, err)};
  if (snippet.empty()) return {nullptr, base::Error("buffer is empty")};
  if (!std::string_view(snippet).starts_with(kOffsetofPrefix)) {
    return {nullptr, Errorf("haven`t prefix `__builtin_offsetof(` in buffer `%v`", snippet)};
  }
  std::string_view arguments = argumentText(std::string_view(snippet).substr(kOffsetofPrefix.size()));

  std::vector<std::string_view> parts = splitAtCommas(arguments);
  if (parts.size() != 2) {
    return {nullptr, Errorf("not correct amount of arguments in `%v` found %v", arguments, parts.size())};
  }
  std::string_view record = base::TrimSpace(parts[0]);
  std::string_view member = base::TrimSpace(parts[1]);
  if (record.starts_with(kStructPrefix)) record.remove_prefix(kStructPrefix.size());

  p.AddImport("unsafe");
  return {offsetExpr(p.Arena(), record, member), base::Error()};
}

}  // namespace

ExprResult transpileOffsetOfExpr(ast::OffsetOfExpr& n, program::Program& p) {
  Frame frame("transpileOffsetOfExpr", &n);
  auto [expr, err] = offsetOf(n, p);
  if (err) return ExprResult::Failed(Errorf("cannot transpile OffsetOfExpr. %v", err));
  return ExprResult::Of(expr, n.Type);
}

}  // namespace zolv::transpiler
