/*
 * Asks clang which headers the inputs use and turns its answers into header records.
 * getIncludeList runs the compiler for three kinds of question, and parseIncludeList reads the
 * make rules that two of them return. generateIncludeList compares the user list with the full
 * list to flag user files. walkBaseHeaders then needs those flags, along with the hierarchy lines,
 * to trace system headers back to the one that user code included. Files are compared by pathKey,
 * because the lists may spell one file differently.
 */
#include "zolv/preprocessor/include_list.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/path.h"
#include "base/process.h"
#include "base/text.h"
#include "zolv/preprocessor/preprocessor.h"

namespace zolv::preprocessor {

std::string pathKey(std::string_view workDir, std::string_view name) {
  // Relative names are placed under workDir, so with "/w" both "a.h" and "/w/a.h" give the key
  // "/w/a.h". Keys serve for comparing only; records keep the name as clang wrote it.
  if (!name.empty() && name.front() == '/') return base::Clean(name);
  return base::Join({workDir, name});
}

std::string formatList(const std::vector<std::string>& items) {
  // {"a", "b"} gives "[a b]" and an empty list "[]". Blanks inside an item are not quoted, so the
  // text suits messages and not a command line.
  std::string text = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ' ';
    text += items[i];
  }
  text += ']';
  return text;
}

base::Result<std::string> getIncludeList(std::vector<std::string>& inputFiles,
                                         const std::vector<std::string>& clangFlags,
                                         const std::vector<std::string>& flag, bool cppCode) {
  constexpr std::string_view kContext = "cannot get Include List : ";
  // Changes the caller's list. If one name fails, those before it have already been replaced by
  // absolute paths.
  for (std::string& file : inputFiles) {
    auto [abs, err] = base::Abs(file);
    if (err) return {"", base::Wrap(kContext, err)};
    file = std::move(abs);
  }

  auto [compiler, compilerFlag] = Compiler(cppCode);
  std::vector<std::string> args = compilerFlag;
  args.insert(args.end(), flag.begin(), flag.end());
  args.push_back("-c");
  args.insert(args.end(), inputFiles.begin(), inputFiles.end());
  args.insert(args.end(), clangFlags.begin(), clangFlags.end());

  // Kept apart from `args` because the error message lists the arguments without the compiler's
  // name.
  std::vector<std::string> argv;
  argv.reserve(args.size() + 1);
  argv.push_back(compiler);
  argv.insert(argv.end(), args.begin(), args.end());

  base::ProcessResult run = base::Run(argv, base::StderrMode::Capture);
  if (run.err) {
    base::Error failed("preprocess failed: " + run.err.Text() + "\nStdErr = " + run.stderr_text);
    base::Error used = base::Wrap("used next arguments: `" + formatList(args) + "`. ", failed);
    return {"", base::Wrap(kContext, used)};
  }
  // clang prints the "-H" hierarchy on stderr and the dependency rules on stdout, so the requested
  // flags decide which stream is the answer. The stderr text can hold warnings between the
  // hierarchy lines.
  const bool hierarchy = std::find(flag.begin(), flag.end(), "-H") != flag.end();
  return {hierarchy ? std::move(run.stderr_text) : std::move(run.stdout_text), base::Error()};
}

base::Result<std::vector<std::string>> GetIncludeListWithUserSource(
    std::vector<std::string>& inputFiles, const std::vector<std::string>& clangFlags,
    bool cppCode) {
  // "-MM" leaves out headers found in system folders; "-M" in the next function lists them too.
  // Comparing the two results tells user files from system files.
  auto [text, err] = getIncludeList(inputFiles, clangFlags, {"-MM"}, cppCode);
  if (err) return {{}, err};
  return parseIncludeList(text);
}

base::Result<std::vector<std::string>> GetIncludeFullList(
    std::vector<std::string>& inputFiles, const std::vector<std::string>& clangFlags,
    bool cppCode) {
  auto [text, err] = getIncludeList(inputFiles, clangFlags, {"-M"}, cppCode);
  if (err) return {{}, err};
  return parseIncludeList(text);
}

namespace {

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    // A text that ends in a line end yields an empty last line, and an empty text yields one empty
    // line, so the result is never empty. The lines are views into `text`.
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Cuts one piece of a dependency list into names at blanks; a blank right
// after a backslash belongs to the name.
void appendNames(std::string_view piece, std::vector<std::string>& names) {
  std::string name;
  for (size_t i = 0; i < piece.size(); ++i) {
    const char c = piece[i];
    if (c == ' ' && !(i > 0 && piece[i - 1] == '\\')) {
      names.push_back(std::move(name));
      // A moved-from string has an unspecified value, so it is cleared before the next name is
      // collected.
      name.clear();
      continue;
    }
    name += c;
  }
  names.push_back(std::move(name));
}

// Undoes make's escapes in one name: backslashes go, "$$" is one "$".
std::string unescapeMakeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '\\') continue;
    if (c == '$' && i + 1 < name.size() && name[i + 1] == '$') ++i;
    out += c;
  }
  return out;
}

}  // namespace

base::Result<std::vector<std::string>> parseIncludeList(std::string_view input) {
  // Tabs, carriage returns and form feeds separate names like blanks. Bytes
  // of non-ASCII names (0xFF, the UTF-8 form of U+0100) stay.
  std::string text(input);
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\f') c = ' ';
  }

  const std::vector<std::string_view> lines = splitLines(text);
  std::vector<size_t> blockStarts;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A colon marks the first line of a rule, and clang writes one rule per input. The lines up to
    // the next such line are its continuation.
    if (lines[i].find(':') != std::string_view::npos) blockStarts.push_back(i);
  }

  if (blockStarts.size() > 1) {
    std::vector<std::string> names;
    for (size_t b = 0; b < blockStarts.size(); ++b) {
      const size_t end = b + 1 < blockStarts.size() ? blockStarts[b + 1] : lines.size();
      std::string block;
      for (size_t i = blockStarts[b]; i < end; ++i) {
        if (i > blockStarts[b]) block += '\n';
        block += lines[i];
      }
      // Each block holds exactly one line with a colon, so the inner call takes the single-rule
      // path below and the recursion goes no deeper. Joining the names in block order keeps those
      // of each input together.
      auto [part, err] = parseIncludeList(block);
      if (err) {
        return {std::move(names),
                base::Error("part of lines : " + std::to_string(b) + ". " + err.Text())};
      }
      names.insert(names.end(), std::make_move_iterator(part.begin()),
                   std::make_move_iterator(part.end()));
    }
    return {std::move(names), base::Error()};
  }

  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    return {{}, base::Error("cannot find `:` in line : " + text)};
  }
  // Skips the target, such as "a.o". Only the first colon is cut at, so a later one in the same
  // line stays part of a name.
  std::string_view rest = std::string_view(text).substr(colon + 1);

  std::vector<std::string> raw;
  while (true) {
    // A backslash right before the line end continues the rule. "a.o: a.c \", followed by a line
    // with "  b.h", gives the pieces "a.c" and "b.h" once the blanks around them are trimmed. When
    // no continuation is left, `cut` is npos and substr takes the whole rest.
    const size_t cut = rest.find("\\\n");
    appendNames(base::TrimSpace(rest.substr(0, cut)), raw);
    if (cut == std::string_view::npos) break;
    rest = rest.substr(cut + 2);
  }

  std::vector<std::string> names;
  for (const std::string& name : raw) {
    // Empty names come from repeated blanks or from a piece with nothing in it.
    if (name.empty()) continue;
    std::string clean = unescapeMakeName(name);
    if (!clean.empty()) names.push_back(std::move(clean));
  }
  return {std::move(names), base::Error()};
}

base::Result<std::vector<std::string>> GetIeraphyIncludeList(
    std::vector<std::string>& inputFiles, const std::vector<std::string>& clangFlags,
    bool cppCode) {
  // Because of "-H" the text is clang's stderr. Its lines are returned unfiltered, warnings
  // included; walkBaseHeaders picks out those of the hierarchy.
  auto [text, err] = getIncludeList(inputFiles, clangFlags, {"-MM", "-H"}, cppCode);
  if (err) return {{}, err};
  std::vector<std::string> lines;
  for (std::string_view line : splitLines(text)) lines.emplace_back(line);
  return {std::move(lines), base::Error()};
}

std::vector<IncludeHeader> generateIncludeList(const std::vector<std::string>& userList,
                                               const std::vector<std::string>& fullList,
                                               std::string_view workDir) {
  std::unordered_set<std::string> user;
  for (const std::string& name : userList) user.insert(pathKey(workDir, name));

  std::vector<IncludeHeader> includes;
  includes.reserve(fullList.size());
  // Order and duplicates of the full list are kept, so a header used by two inputs gets two
  // entries.
  for (const std::string& name : fullList) {
    includes.push_back({name, "", user.count(pathKey(workDir, name)) > 0});
  }
  return includes;
}

void walkBaseHeaders(std::vector<IncludeHeader>& includes,
                     const std::vector<std::string>& hierarchy, std::string_view workDir) {
  // The hierarchy lines: one dot per level, a blank, the path.
  struct level {
    // The number of dots, which equals the position of the first blank: "... /usr/include/x.h" has
    // depth 3.
    size_t depth;
    // Points into the caller's hierarchy strings, so it is copied when it is stored in a header
    // record.
    std::string_view name;
    std::string key;
  };
  std::vector<level> lines;
  std::unordered_map<std::string, size_t> firstLine;
  for (const std::string& line : hierarchy) {
    // Drops what is not a hierarchy line, such as a compiler warning or the empty line at the end.
    if (line.empty() || line.front() != '.' || line.find(". ") == std::string::npos) continue;
    const size_t blank = line.find(' ');
    std::string_view name = std::string_view(line).substr(blank + 1);
    lines.push_back({blank, name, pathKey(workDir, name)});
    // emplace keeps the first entry for a key, so a header printed several times is traced from
    // its first appearance.
    firstLine.emplace(lines.back().key, lines.size() - 1);
  }

  std::unordered_set<std::string> user;
  for (const IncludeHeader& header : includes) {
    if (header.IsUserSource) user.insert(pathKey(workDir, header.HeaderName));
  }

  for (IncludeHeader& header : includes) {
    if (header.IsUserSource) continue;
    // The climb starts from BaseHeaderName and not from HeaderName, so on entry that field has to
    // name a header of the hierarchy. A name without a line there is left as it is.
    auto found = firstLine.find(pathKey(workDir, header.BaseHeaderName));
    if (found == firstLine.end()) continue;
    size_t depth = lines[found->second].depth;
    // Walks upwards from the header's own line, which the depth test skips. The decrement inside
    // the condition lets the unsigned index reach 0 without wrapping around.
    for (size_t i = found->second + 1; i-- > 0;) {
      const level& above = lines[i];
      // Only a line with fewer dots than the current one includes it; siblings and their own
      // headers are passed over. From typesizes.h at depth 3 the walk goes to bits/types.h at
      // depth 2 and on to stdio.h at depth 1, which becomes the base.
      if (above.depth >= depth) continue;
      // Stops before a user header is taken over, so the base stays the outermost system header
      // below user code.
      if (user.count(above.key) > 0) break;
      header.BaseHeaderName = std::string(above.name);
      depth = above.depth;
    }
  }
}

}  // namespace zolv::preprocessor
