/*
 * Renders a Go expression as gofmt text; a null expression or a printer error becomes marker text,
 * so a comparison shows it.
 */
#include "zolv/types/test_support.h"

#include "golang/printer/printer.h"

namespace zolv::types::testing {

std::string Print(const golang::ast::Expr* expr) {
  if (expr == nullptr) return "<null>";
  auto [text, err] = golang::printer::Print(golang::printer::Config::Gofmt(), nullptr, expr);
  if (err) return "<error: " + err.Text() + ">";
  return text;
}

}  // namespace zolv::types::testing
