// Text helpers shared by the files of zolv/types; not part of its interface.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zolv::types::internal {

constexpr bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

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
