// Text helpers shared by the files of zolv/types; not part of its interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zolv::types::internal {

constexpr bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Go's strings.ReplaceAll for a non-empty `from`.
inline std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t start = 0;
  for (size_t at = s.find(from); at != std::string_view::npos; at = s.find(from, start)) {
    out.append(s.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(s.substr(start));
  return out;
}

inline std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); i++) {
    if (i > 0) out.append(separator);
    out.append(parts[i]);
  }
  return out;
}

// A list of texts as Go's %v prints a []string: "[A B]".
inline std::string listText(const std::vector<std::string>& parts) { return "[" + join(parts, " ") + "]"; }

}  // namespace zolv::types::internal
