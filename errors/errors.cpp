/*
 * Gathers errors into named trees and renders them as text. The Add functions fill a tree, GetTree
 * converts it recursively into a drawing, and Error and AsError turn that drawing into a message.
 */
#include "errors/errors.h"

namespace errors {

std::shared_ptr<tree::Tree> Tree::GetTree() const {
  auto drawing = tree::New(name.empty() ? "+" : name);
  for (const Entry& entry : errs_) {
    if (const auto* nested = std::get_if<std::shared_ptr<Tree>>(&entry)) {
      // The recursion ends only if no tree contains itself, directly or through others.
      drawing->Add((*nested)->GetTree());
    } else {
      // Only real errors are stored, so the "<< NULL >>" leaf of an empty
      // message never appears here.
      drawing->Add(std::get<base::Error>(entry));
    }
  }
  return drawing;
}

std::string Tree::Error() const { return GetTree()->String(); }

std::shared_ptr<Tree> New(std::string name) { return std::make_shared<Tree>(std::move(name)); }

std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, const base::Error& err) {
  if (t == nullptr || !err) return nullptr;
  t->errs_.emplace_back(err);
  return t;
}

std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, const Tree& value) {
  // The copy has its own entry list, but trees nested in it stay shared with the original.
  return Add(t, std::make_shared<Tree>(value));
}

std::shared_ptr<Tree> Add(const std::shared_ptr<Tree>& t, std::shared_ptr<Tree> nested) {
  if (t == nullptr || nested == nullptr) return nullptr;
  t->errs_.emplace_back(std::move(nested));
  return t;
}

base::Error AsError(const std::shared_ptr<Tree>& t) {
  if (t == nullptr) return base::Error();
  return base::Error(t->Error());
}

}  // namespace errors
