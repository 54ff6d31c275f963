// Messages of a run, warning texts, and the placement of user comments.
#include <cstdlib>
#include <string>
#include <utility>

#include "golang/fmt/fmt.h"
#include "zolv/program/program.h"
#include "zolv/version/settings.h"
#include "zolv/util/util.h"

namespace zolv::program {

namespace {

// Builds warning texts from errors, keeps them in an ordered list, and hands messages and the
// user's own comments out as Go comment nodes allocated in the arena. AddWarning formats with
// GenerateWarningMessage and stores through AddMessage, where an empty text means there is nothing
// to store. MessageComment is applied at hand-out, so the list keeps the raw texts. Both hand-out
// methods advance a cursor, one for messages and one per file for user comments, so a repeated
// call returns only what is new.
golang::ast::Comment* newComment(golang::ast::Arena& arena, std::string text) {
  auto* comment = arena.New<golang::ast::Comment>();
  comment->Text = std::move(text);
  return comment;
}

}  // namespace

// The second replacement searches for what the first one wrote, so their order matters: with
// GOPATH=/home/u/go, the module's x/a.c becomes a GOPATH/src path and then ZOLV/x/a.c. With GOPATH
// unset or empty, neither runs.
std::string PathSimplification(std::string_view message) {
  const char* gopath = std::getenv("GOPATH");
  if (gopath == nullptr || *gopath == '\0') return std::string(message);
  const std::string simplified = util::ReplaceAll(message, gopath, "GOPATH");
  return util::ReplaceAll(simplified, "GOPATH/src/" + std::string(version::kModulePath), "ZOLV");
}

std::string MessageComment(std::string_view message) {
  if (message.size() >= 4 && message.starts_with("/*") && message.ends_with("*/")) {
    // A "*/" inside would end the comment early.
    std::string out = "/*";
    out += util::ReplaceAll(message.substr(2, message.size() - 4), "*/", "* /");
    out += "*/";
    return out;
  }
  std::string out;
  out.reserve(message.size());
  size_t start = 0;
  while (true) {
    const size_t end = message.find('\n', start);
    const std::string_view line =
        message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.starts_with("//")) out += "// ";
    out += line;
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

std::string Program::GenerateWarningMessage(const base::Error& err, const zolv::ast::Node* node) const {
  if (!err) return "";
  std::string out(WarningMessage);
  if (node != nullptr) {
    const std::string location = node->Position().GetSimpleLocation();
    if (const auto* function = zolv::ast::As<zolv::ast::FunctionDecl>(node)) {
      const std::string prefix =
          golang::fmt::Sprintf("n:%s,t1:%s,t2:%s", function->Name, function->Type, function->Type2);
      out += golang::fmt::Sprintf("(%T): {prefix: %s}. %s:", function, prefix, location);
    } else {
      out += golang::fmt::Sprintf("(%s): %s:", zolv::ast::TypeName(*node), location);
    }
  }
  out += err.Text();
  return PathSimplification(Addresses.Write(out));
}

// A warning that ends with the previous warning's text takes over its slot. After "// Warning b",
// adding "// Warning c: b" matches on the suffix " b" and leaves one entry. The size is then
// unchanged, so a slot GetMessageComments has already passed is not returned again.
bool Program::AddMessage(std::string message) {
  if (message.empty()) return false;
  messages.push_back(std::move(message));
  const size_t n = messages.size();
  if (n >= 2) {
    const std::string& previous = messages[n - 2];
    constexpr std::string_view kWarning = "// Warning";
    if (previous.starts_with(kWarning) &&
        std::string_view(messages[n - 1]).ends_with(std::string_view(previous).substr(kWarning.size()))) {
      messages[n - 2] = std::move(messages[n - 1]);
      messages.pop_back();
    }
  }
  return true;
}

bool Program::AddWarning(const base::Error& err, const zolv::ast::Node* node) {
  return AddMessage(GenerateWarningMessage(err, node));
}

std::vector<golang::ast::Comment*> Program::GetMessageComments() {
  std::vector<golang::ast::Comment*> comments;
  if (messagePosition >= messages.size()) return comments;
  for (size_t i = messagePosition; i < messages.size(); ++i) {
    comments.push_back(newComment(Arena(), MessageComment(messages[i])));
  }
  messagePosition = messages.size();
  return comments;
}

std::vector<golang::ast::Comment*> Program::GetComments(const zolv::ast::Position& position) {
  std::vector<golang::ast::Comment*> taken;
  if (DoNotAddComments) return taken;
  commentPos cursor;
  if (auto it = commentLine.find(position.File); it != commentLine.end()) cursor = it->second;
  if (position.Line < cursor.line) return taken;

  const auto& comments = PreprocessorFile.GetComments();
  size_t last = cursor.pos;
  for (size_t i = cursor.pos; i < comments.size(); ++i) {
    const auto& comment = comments[i];
    if (comment.File != position.File) continue;
    // pos is the index of the last comment taken, not one past it; this test keeps that comment
    // from being taken twice.
    if (comment.Line <= cursor.line) continue;
    if (comment.Line > position.Line) break;
    taken.push_back(newComment(Arena(), comment.Comment));
    last = i;
  }
  // Stored even when nothing was taken: String prints leftover comments just for files that have a
  // cursor.
  commentLine[position.File] = commentPos{last, position.Line};
  return taken;
}

}  // namespace zolv::program
