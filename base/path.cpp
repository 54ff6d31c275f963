/*
 * Handles paths as plain text, with Clean as the shared last step: Join and Dir pass their results
 * through it, and Abs does so directly or by way of Join. Base, Ext and SplitList work on the
 * input as given. Abs alone among the public functions depends on the process, through
 * WorkingFolder, whose failure it passes on.
 */
#include "base/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/oserror.h"

namespace base {

std::string Clean(std::string_view p) {
  if (p.empty()) return ".";
  const bool rooted = p.front() == '/';

  // Elements kept so far; ".." stays only where nothing is left to cancel.
  std::vector<std::string_view> kept;
  size_t leading_dotdots = 0;  // ".." elements at the front of `kept`
  size_t pos = 0;
  // A path ending in "/" leaves pos equal to the size, which yields one empty element that is
  // skipped. After the last element pos is size + 1, and that ends the loop.
  while (pos <= p.size()) {
    size_t end = p.find('/', pos);
    if (end == std::string_view::npos) end = p.size();
    const std::string_view elem = p.substr(pos, end - pos);
    pos = end + 1;
    if (elem.empty() || elem == ".") continue;
    if (elem == "..") {
      // Only a real name can be cancelled. In "a/../../b" the first ".." removes "a", the second
      // finds nothing and is kept, and the result is "../b". In a rooted path the second one is
      // dropped, giving "/b".
      if (kept.size() > leading_dotdots) {
        kept.pop_back();
      } else if (!rooted) {
        kept.push_back(elem);
        ++leading_dotdots;
      }
      continue;
    }
    kept.push_back(elem);
  }

  std::string out;
  out.reserve(p.size());
  if (rooted) out += '/';
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  if (out.empty()) out = ".";
  return out;
}

bool IsAbs(std::string_view p) { return !p.empty() && p.front() == '/'; }

namespace {

Result<std::string> WorkingFolder() {
  struct stat dot {};
  if (stat(".", &dot) != 0) return {"", PathError("stat", ".", errno)};
  // Prefer the shell's spelling (through symbolic links) when it is right.
  if (const char* pwd = std::getenv("PWD"); pwd != nullptr && pwd[0] == '/') {
    struct stat named {};
    // Device and inode together identify a folder, so a stale PWD is rejected while one that goes
    // through a symbolic link is accepted.
    if (stat(pwd, &named) == 0 && named.st_dev == dot.st_dev && named.st_ino == dot.st_ino) {
      return {pwd, Error()};
    }
  }
  std::string buffer(256, '\0');
  // ERANGE means the buffer is too small, so it doubles from 256 until the path fits; other errors
  // end the search.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {"", Error("getwd: " + ErrnoText(errno))};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return {buffer, Error()};
}

template <class Range>
std::string JoinRange(const Range& elems) {
  std::string joined;
  bool any = false;
  for (const auto& elem : elems) {
    if (std::string_view(elem).empty()) continue;
    if (any) joined += '/';
    joined += elem;
    any = true;
  }
  // Clean would turn an empty text into ".", so the case without elements is answered here.
  return any ? Clean(joined) : "";
}

}  // namespace

Result<std::string> Abs(std::string_view p) {
  if (IsAbs(p)) return {Clean(p), Error()};
  auto [wd, err] = WorkingFolder();
  if (err) return {"", err};
  return {Join({wd, p}), Error()};
}

std::string Join(std::initializer_list<std::string_view> elems) { return JoinRange(elems); }

std::string Join(const std::vector<std::string>& elems) { return JoinRange(elems); }

std::string Base(std::string_view p) {
  if (p.empty()) return ".";
  while (!p.empty() && p.back() == '/') p.remove_suffix(1);
  if (p.empty()) return "/";
  const size_t slash = p.rfind('/');
  if (slash != std::string_view::npos) p.remove_prefix(slash + 1);
  return std::string(p);
}

std::string Dir(std::string_view p) {
  const size_t slash = p.rfind('/');
  // The slash stays on the cut piece so that "/a" gives "/" and not an empty text, which Clean
  // would turn into ".".
  return Clean(slash == std::string_view::npos ? std::string_view() : p.substr(0, slash + 1));
}

std::string Ext(std::string_view p) {
  for (size_t i = p.size(); i > 0; --i) {
    const char c = p[i - 1];
    if (c == '/') break;
    if (c == '.') return std::string(p.substr(i - 1));
  }
  return "";
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> entries;
  if (list.empty()) return entries;
  size_t pos = 0;
  while (true) {
    const size_t colon = list.find(':', pos);
    if (colon == std::string_view::npos) {
      entries.emplace_back(list.substr(pos));
      return entries;
    }
    entries.emplace_back(list.substr(pos, colon - pos));
    pos = colon + 1;
  }
}

}  // namespace base
