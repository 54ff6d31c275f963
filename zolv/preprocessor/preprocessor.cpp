/*
 * Turns the output of four clang runs into one immutable FilePP. NewFilePP first has clang expand
 * a union file that includes every input, cutRuns splits that text at its line markers, and the
 * include lists then decide which runs belong to the user. filePPBuilder carries the value through
 * the stages, which go in the order cut, join, baseHeaders, finish; finish may come early after a
 * failure, but nothing may follow it. The runs hold views into the stored output, so text and runs
 * live together in one shared storage.
 */
#include "zolv/preprocessor/preprocessor.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/tempdir.h"
#include "base/text.h"
#include "golang/strconv/strconv.h"
#include "zolv/preprocessor/comments.h"
#include "zolv/util/regex_cache.h"

namespace zolv::preprocessor {

namespace detail {

// Filled by filePPBuilder, then shared as const by the copies of a FilePP. `output` must not
// change or move once it is cut, or the views in `entities` dangle.
struct Storage {
  std::string output;  // clang's -E output; the runs' lines point into it
  std::vector<entity> entities;
  std::string pp;
  std::vector<Comment> comments;
  std::vector<IncludeHeader> includes;
  std::string workDir;  // the folder clang ran in

  // Lookups, built once the value is complete.
  std::unordered_map<std::string, std::vector<size_t>> runsByName;
  std::unordered_set<std::string> userPaths;
  std::unordered_map<std::string, size_t> includeByPath;
};

}  // namespace detail

namespace {

const std::shared_ptr<const detail::Storage>& emptyStorage() {
  static const std::shared_ptr<const detail::Storage> empty =
      std::make_shared<const detail::Storage>();
  return empty;
}

// Compares whole words between blanks: " 1 3 4" is read as "", "1", "3", "4", so "1" is not found
// inside a longer flag such as "12".
bool hasFlag(std::string_view other, std::string_view flag) {
  size_t start = 0;
  while (start < other.size()) {
    size_t end = other.find(' ', start);
    if (end == std::string_view::npos) end = other.size();
    if (other.substr(start, end - start) == flag) return true;
    start = end + 1;
  }
  return false;
}

// Follows block comments across lines of C text, so that a marker-like line
// inside a comment is not taken for a marker. "//" comments and string and
// character literals are stepped over; a literal ends at its line's end at
// the latest.
class blockCommentTracker {
 public:
  bool open() const { return open_; }

  void feed(std::string_view line) {
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
      if (open_) {
        const size_t close = line.find("*/", i);
        if (close == std::string_view::npos) return;
        open_ = false;
        i = close + 2;
        continue;
      }
      const char c = line[i];
      if (c == '/' && i + 1 < n) {
        if (line[i + 1] == '/') return;
        if (line[i + 1] == '*') {
          open_ = true;
          i += 2;
          continue;
        }
      } else if (c == '"' || c == '\'') {
        i = skipLiteral(line, i);
        continue;
      }
      ++i;
    }
  }

 private:
  static size_t skipLiteral(std::string_view line, size_t at) {
    const char quote = line[at];
    for (size_t i = at + 1; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
      } else if (line[i] == quote) {
        return i + 1;
      }
    }
    return line.size();
  }

  bool open_ = false;
};

bool isMarkerLine(std::string_view line) {
  if (line.size() < 5 || line[0] != '#' || line[1] != ' ' || line[2] < '0' || line[2] > '9') {
    return false;
  }
  static const util::Regex& marker = util::GetRegex(R"(^# \d+ "(?:[^"\\]|\\.)*"(?: \d+)*$)");
  return marker.MatchString(line);
}

// Covers the fields that isSame compares. Equal runs must hash alike; unequal ones may collide,
// which join settles by calling isSame on each candidate.
size_t hashRun(const entity& run) {
  std::hash<std::string_view> hash;
  size_t h = hash(run.include);
  auto mix = [&h](size_t value) { h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(hash(run.other));
  mix(static_cast<size_t>(run.positionInSource));
  mix(run.lines.size());
  for (std::string_view line : run.lines) mix(hash(line));
  return h;
}

}  // namespace

// Builds the storage of one value step by step, so that every stage can hand
// back what it has when a later one fails.
class filePPBuilder {
 public:
  explicit filePPBuilder(std::string workDir) : data_(std::make_shared<detail::Storage>()) {
    data_->workDir = std::move(workDir);
  }

  // Keeps the -E output and cuts it into runs.
  base::Error cut(std::string output) {
    // Stored before cutting: the runs point into the string passed to cutRuns, so that must be the
    // one that lives on.
    data_->output = std::move(output);
    auto [runs, err] = cutRuns(data_->output);
    runs_ = std::move(runs);
    return err;
  }

  // The include list, the dropping of repeated runs, the comments of user
  // runs and the joined text.
  void join(const std::vector<std::string>& userList, const std::vector<std::string>& fullList) {
    detail::Storage& d = *data_;
    d.includes = generateIncludeList(userList, fullList, d.workDir);
    std::unordered_set<std::string> user;
    for (const std::string& name : userList) user.insert(pathKey(d.workDir, name));
    std::unordered_map<std::string, bool> userByName;
    auto isUser = [&](const std::string& name) {
      auto [it, added] = userByName.try_emplace(name, false);
      if (added) it->second = user.count(pathKey(d.workDir, name)) > 0;
      return it->second;
    };

    // A run identical to an earlier one of another input is a header without
    // include guards that both inputs include: the compiler would see its
    // text twice, so the second copy goes. Repeats within one input stay (a
    // fragment included into two function bodies), without a second copy of
    // their comments.
    std::unordered_map<size_t, std::vector<size_t>> seen;
    // Kept runs are only marked in the first loop and moved in the second, because later runs are
    // still compared with the earlier ones in `runs_`.
    std::vector<bool> kept(runs_.size(), false);
    d.pp.reserve(d.output.size());
    bool firstLine = true;
    auto addLine = [&](std::string_view line) {
      if (!firstLine) d.pp += '\n';
      firstLine = false;
      d.pp += line;
    };
    for (size_t i = 0; i < runs_.size(); ++i) {
      const entity& run = runs_[i];
      std::vector<size_t>& same = seen[hashRun(run)];
      // `repeat` means that an equal run came before, `dropped` that one came under another input.
      // A fragment seen twice in input 2 has its text written twice and its comments read once;
      // seen in inputs 2 and 3, its text is written once.
      bool repeat = false;
      bool dropped = false;
      for (size_t j : same) {
        if (!isSame(runs_[j], run)) continue;
        repeat = true;
        if (runs_[j].input != run.input) {
          dropped = true;
          break;
        }
      }
      same.push_back(i);
      if (dropped) continue;
      kept[i] = true;
      if (!repeat && isUser(run.include)) parseComments(run, d.comments);
      // The marker is written anew, without clang's flags and with the name escaped again: `# 12
      // "a.c" 1 3` becomes `# 12 "a.c"`.
      addLine("# " + std::to_string(run.positionInSource) + " \"" + escapeMarkerName(run.include) +
              "\"");
      for (size_t k = 1; k < run.lines.size(); ++k) addLine(run.lines[k]);
    }
    for (size_t i = 0; i < runs_.size(); ++i) {
      if (kept[i]) d.entities.push_back(std::move(runs_[i]));
    }
    runs_.clear();
  }

  // Every header starts as its own base header; the hierarchy lines (none
  // when that run failed) then move the system headers' up.
  void baseHeaders(const std::vector<std::string>& hierarchy) {
    for (IncludeHeader& header : data_->includes) header.BaseHeaderName = header.HeaderName;
    walkBaseHeaders(data_->includes, hierarchy, data_->workDir);
  }

  // Can be called after any stage. The lookups are built here because they hold indexes into
  // vectors that the earlier stages still fill. The storage is moved out, so the builder is spent
  // afterwards.
  FilePP finish() {
    detail::Storage& d = *data_;
    // In that case GetSnippet works on the raw cut, while the source text, the comments and the
    // include list stay empty.
    if (d.entities.empty() && !runs_.empty()) {
      // A failure before the runs were sorted: hand back the cut as it is.
      d.entities = std::move(runs_);
    }
    for (size_t i = 0; i < d.entities.size(); ++i) d.runsByName[d.entities[i].include].push_back(i);
    for (size_t i = 0; i < d.includes.size(); ++i) {
      const IncludeHeader& header = d.includes[i];
      std::string key = pathKey(d.workDir, header.HeaderName);
      if (header.IsUserSource) d.userPaths.insert(key);
      d.includeByPath.try_emplace(std::move(key), i);
    }
    return FilePP(std::move(data_));
  }

 private:
  std::shared_ptr<detail::Storage> data_;
  std::vector<entity> runs_;
};

FilePP::FilePP() : data_(emptyStorage()) {}
FilePP::FilePP(std::shared_ptr<const detail::Storage> data) : data_(std::move(data)) {}

const std::string& FilePP::GetSource() const { return data_->pp; }
const std::vector<Comment>& FilePP::GetComments() const { return data_->comments; }
const std::vector<IncludeHeader>& FilePP::GetIncludeFiles() const { return data_->includes; }
const std::vector<entity>& FilePP::Entities() const { return data_->entities; }

bool FilePP::IsUserSource(std::string_view in) const {
  return data_->userPaths.count(pathKey(data_->workDir, in)) > 0;
}

std::string FilePP::GetBaseInclude(std::string_view in) const {
  auto found = data_->includeByPath.find(pathKey(data_->workDir, in));
  if (found == data_->includeByPath.end()) return std::string(in);
  return data_->includes[found->second].BaseHeaderName;
}

// Finds the first kept run of `file` that covers the wanted line and cuts the columns out of that
// single line. When `lineEnd` is not 0, `line` serves only the error text.
base::Result<std::string> FilePP::GetSnippet(std::string_view file, int line, int lineEnd, int col,
                                             int colEnd) const {
  if (lineEnd == 0) lineEnd = line;
  auto fail = [&](std::string_view inner) {
    return base::Result<std::string>{
        "", base::Error("GetSnippet error for `" + std::string(file) + "` {" +
                        std::to_string(line) + "," + std::to_string(lineEnd) + "}{" +
                        std::to_string(col) + "," + std::to_string(colEnd) + "}. " +
                        std::string(inner))};
  };

  std::string_view text;
  bool found = false;
  auto runs = data_->runsByName.find(std::string(file));
  if (runs != data_->runsByName.end()) {
    for (size_t index : runs->second) {
      const entity& run = data_->entities[index];
      const int64_t textLines = static_cast<int64_t>(run.lines.size()) - 1;
      const int64_t offset = int64_t{lineEnd} - run.positionInSource;
      if (offset >= 0 && offset < textLines) {
        text = run.lines[static_cast<size_t>(offset + 1)];
        found = true;
        break;
      }
    }
  }
  if (!found) return fail("snippet is not found");

  const int64_t length = static_cast<int64_t>(text.size());
  int64_t from = col;
  int64_t to = colEnd;
  if (from == 0 && to == 0) return {std::string(text), base::Error()};
  if (from < 1) from = 1;
  // An end of 0 or past the line means the rest of the line. On an empty line even column 1 is
  // past the end and fails, though a request for the whole line succeeds.
  if (to == 0 || to > length) {
    if (from > length) return fail("empty snippet");
    return {std::string(text.substr(static_cast<size_t>(from - 1))), base::Error()};
  }
  // `to` is at most the line's length here, so this also catches a start past the end of the line
  // and a negative `to`.
  if (from > to) return fail("empty snippet");
  return {std::string(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1))),
          base::Error()};
}

CompilerCommand Compiler(bool isCPP) {
  if (isCPP) return {"clang++", {"-std=c++98"}};
  return {"clang", {"-O0"}};
}

base::Result<std::string> getPreprocessSources(const std::vector<std::string>& inputFiles,
                                               const std::vector<std::string>& clangFlags,
                                               bool cppCode) {
  std::string unionText;
  for (const std::string& file : inputFiles) {
    auto [abs, err] = base::Abs(file);
    if (err) return {"", err};
    // Absolute, because the union file lies in a temporary folder and a quoted include is first
    // looked up beside the including file.
    unionText += "#include \"" + abs + "\"\n";
  }

  auto [dir, err] = base::TempDir::Make("zolv-union");
  if (err) return {"", err};
  const std::string unionFile = dir.Path() + "/unionFileName.c";
  if (base::Error werr = base::WriteFile(unionFile, unionText, 0644)) return {"", werr};

  auto [compiler, compilerFlag] = Compiler(cppCode);
  std::vector<std::string> argv{compiler};
  argv.insert(argv.end(), compilerFlag.begin(), compilerFlag.end());
  argv.push_back("-E");
  argv.push_back("-C");
  // The caller's flags follow the built-in ones, so where clang takes the last of several, as with
  // -std, the caller's wins.
  argv.insert(argv.end(), clangFlags.begin(), clangFlags.end());
  argv.push_back("-D_GNU_SOURCE");
  argv.push_back(unionFile);

  base::ProcessResult run = base::Run(argv, base::StderrMode::Capture);
  if (run.err) {
    return {"", base::Error("preprocess for file: " + formatList(inputFiles) +
                            "\nfailed: " + run.err.Text() + "\nStdErr = " + run.stderr_text)};
  }
  return {std::move(run.stdout_text), base::Error()};
}

base::Result<entity> parseIncludePreprocessorLine(std::string_view line) {
  entity run;
  if (line.empty() || line.front() != '#') {
    return {run, base::Error("cannot parse: first symbol is not # in line " + std::string(line))};
  }
  const size_t first = line.find('"');
  if (first == std::string_view::npos) {
    return {run, base::Error("first index is not correct on line " + std::string(line))};
  }
  // The flags after the name hold no quotes, so the last quote closes the name even when the name
  // itself contains escaped ones.
  const size_t last = line.rfind('"');
  if (first >= last) {
    return {run, base::Error("not allowable positions of symbol \" (" + std::to_string(first) +
                             " and " + std::to_string(last) + ") in line : " + std::string(line))};
  }
  // For `# 12 "a.c" 1` the first quote is at 5, so substr(1, 4) is " 12 ", read as 12; `other`
  // becomes " 1", blank included.
  auto [position, err] = golang::strconv::ParseInt(base::TrimSpace(line.substr(1, first - 1)), 10, 64);
  if (err) return {run, base::Wrap("cannot parse position in source : ", err)};
  run.positionInSource = position;
  run.include = unescapeMarkerName(line.substr(first + 1, last - first - 1));
  run.other = std::string(line.substr(last + 1));
  return {std::move(run), base::Error()};
}

base::Result<std::vector<entity>> cutRuns(std::string_view output) {
  std::vector<entity> runs;
  blockCommentTracker comments;
  std::string unionName;  // the first marker names the union file
  std::string current;    // the file of the latest marker
  int input = 0;

  size_t pos = 0;
  while (pos < output.size()) {
    size_t end = output.find('\n', pos);
    // Without a line end, `end` is npos and `end + 1` wraps to 0; the next statement sets both to
    // the size, so the loop ends after this last line.
    size_t next = end + 1;
    if (end == std::string_view::npos) end = next = output.size();
    std::string_view line = output.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = next;

    if (!comments.open() && isMarkerLine(line)) {
      auto [run, err] = parseIncludePreprocessorLine(line);
      if (err) {
        return {std::move(runs), base::Error("cannot parse line : " + std::string(line) +
                                             " with error: " + err.Text())};
      }
      if (run.positionInSource == 0) run.positionInSource = 1;
      // A new input begins when clang enters a file (flag 1) straight from the union file. A
      // header entered from an input leaves the count alone, as `current` is then not the union
      // file, and so does the return to the union file, which carries flag 2.
      if (runs.empty()) {
        unionName = run.include;
      } else if (current == unionName && hasFlag(run.other, "1")) {
        ++input;
      }
      current = run.include;
      run.input = input;
      run.lines.push_back(line);
      runs.push_back(std::move(run));
      continue;
    }
    if (runs.empty()) {
      return {std::move(runs), base::Error("cannot parse line : " + std::string(line) +
                                           " with error: text before the first line marker")};
    }
    // Fed only after the marker test, so that open() above tells the state at the start of the
    // line.
    comments.feed(line);
    runs.back().lines.push_back(line);
  }
  return {std::move(runs), base::Error()};
}

// hashRun must not cover a field that is left out here, such as `input`, or equal runs could land
// in different buckets.
bool isSame(const entity& a, const entity& b) {
  return a.include == b.include && a.positionInSource == b.positionInSource &&
         a.other == b.other && a.lines == b.lines;
}

std::string escapeMarkerName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char ch : name) {
    // A plain char may be negative for bytes from 0x80 up, and the shift by 6 would then give a
    // wrong first octal digit.
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      default:
        if (c >= 0x20 && c < 0x7f) {
          out += ch;
        } else {
          out += '\\';
          // Byte 0xC3 is 195, or 3 * 64 + 0 * 8 + 3, and comes out as \303.
          out += static_cast<char>('0' + ((c >> 6) & 7));
          out += static_cast<char>('0' + ((c >> 3) & 7));
          out += static_cast<char>('0' + (c & 7));
        }
    }
  }
  return out;
}

// Reads from left to right and takes each escape once, so `\\n` gives a backslash and an "n", not
// a line end. A backslash that starts no known escape, or ends the name, is kept as it is.
std::string unescapeMarkerName(std::string_view name) {
  auto octal = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\\' || i + 1 >= name.size()) {
      out += name[i];
      continue;
    }
    const char next = name[i + 1];
    if (next == '\\' || next == '"') {
      out += next;
      ++i;
    } else if (next == 't') {
      out += '\t';
      ++i;
    } else if (next == 'n') {
      out += '\n';
      ++i;
    } else if (i + 3 < name.size() && octal(name[i + 1]) && octal(name[i + 2]) &&
               octal(name[i + 3])) {
      out += static_cast<char>(((name[i + 1] - '0') << 6) | ((name[i + 2] - '0') << 3) |
                               (name[i + 3] - '0'));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

base::Result<FilePP> buildFilePP(std::string output, const std::vector<std::string>& userList,
                                 const std::vector<std::string>& fullList,
                                 const std::vector<std::string>& hierarchy, std::string workDir) {
  filePPBuilder builder(std::move(workDir));
  // When the cut fails the lists go unused, and the value holds just the runs up to the failing
  // line.
  if (base::Error err = builder.cut(std::move(output))) return {builder.finish(), err};
  builder.join(userList, fullList);
  builder.baseHeaders(hierarchy);
  return {builder.finish(), base::Error()};
}

base::Result<FilePP> NewFilePP(std::vector<std::string>& inputFiles,
                               const std::vector<std::string>& clangFlags, bool cppCode) {
  constexpr std::string_view kContext = "preprocess error : ";
  // clang runs in this process's working folder: relative names it prints
  // are resolved against it.
  auto [workDir, werr] = base::Abs(".");
  if (werr) return {FilePP(), base::Wrap(kContext, werr)};
  filePPBuilder builder(std::move(workDir));

  {
    auto [output, err] = getPreprocessSources(inputFiles, clangFlags, cppCode);
    if (err) return {builder.finish(), base::Wrap(kContext, err)};
    if (base::Error cerr = builder.cut(std::move(output))) {
      return {builder.finish(), base::Wrap(kContext, cerr)};
    }
  }
  // This call makes the names in the caller's list absolute; a failure before it leaves them as
  // they were passed.
  auto [userList, uerr] = GetIncludeListWithUserSource(inputFiles, clangFlags, cppCode);
  if (uerr) return {builder.finish(), base::Wrap(kContext, uerr)};
  auto [fullList, ferr] = GetIncludeFullList(inputFiles, clangFlags, cppCode);
  if (ferr) return {builder.finish(), base::Wrap(kContext, ferr)};
  // Needs both lists, so a failure of either one above hands back runs without source text,
  // comments or include entries.
  builder.join(userList, fullList);

  auto [hierarchy, herr] = GetIeraphyIncludeList(inputFiles, clangFlags, cppCode);
  // Done even when the hierarchy run failed: join left the base names empty, and the caller still
  // gets a usable include list beside the error.
  builder.baseHeaders(hierarchy);
  return {builder.finish(), base::Wrap(kContext, herr)};
}

}  // namespace zolv::preprocessor
