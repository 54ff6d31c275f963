/*
 * Writes trace calls into the lines of a C file and supplies the C code those calls need. Both
 * Inject methods check that the position exists, then that the line matches the preprocessed text
 * up to the column, and only then change the line. An insertion goes behind its column and leaves
 * the bytes up to it alone, so several records at one position each meet the same text when they
 * are applied from last to first.
 */
#include "zolv/debug_injections.h"

#include <cstddef>
#include <cstdint>

#include "golang/fmt/fmt.h"

namespace zolv {

using golang::fmt::Errorf;
using golang::fmt::Sprintf;

namespace {

constexpr std::string_view kCompountFunction = "zolv_debug_compount";
constexpr std::string_view kArgumentFunction = "zolv_debug_function_arg_";
constexpr std::string_view kStringFunction = "zolv_debug_function_arg_string";

// The line of `pos` as the preprocessed text holds it must begin with the
// same `pos.Column` bytes as the file's line: otherwise the position does
// not name the text clang read there. The caller has checked that the line
// exists and is at least that long.
base::Error sameAsPreprocessed(const std::vector<std::string>& lines, const ast::Position& pos,
                               const preprocessor::FilePP& filePP) {
  const int line = static_cast<int>(pos.Line);
  auto [snippet, err] = filePP.GetSnippet(pos.File, line, line, 0, static_cast<int>(pos.Column));
  if (err) return err;
  const std::string_view text = lines[static_cast<size_t>(pos.Line - 1)];
  // Only the bytes up to the column are compared, so a difference further right, such as a macro
  // used there, does not block the insertion.
  if (snippet != text.substr(0, static_cast<size_t>(pos.Column))) {
    return base::Error("lines in source and pp source is not equal");
  }
  return base::Error();
}

void insertAfterColumn(std::vector<std::string>& lines, const ast::Position& pos, const std::string& text) {
  lines[static_cast<size_t>(pos.Line - 1)].insert(static_cast<size_t>(pos.Column), text);
}

// The prelude before the zolv_arg macro uses. Every call opens the trace
// file, appends and closes it again, so the trace survives a crash.
constexpr std::string_view kPrelude = R"(
#include <stdio.h>
#include <stdlib.h>

FILE * zolv_get_debug_file() {
	FILE * file = fopen("./debug.txt", "a");
	if (file == NULL) {
		exit(53);
	}
	return file;
}

void zolv_debug_compount(int line, char * functionName) {
	FILE * file = zolv_get_debug_file();
	fprintf(file, "Line: %d. name: %s\n", line, functionName);
	fclose(file);
}

#define zolv_arg(type, postfix, format) \
void zolv_debug_function_arg_##postfix(int line, char * arg_pos, char * name, type arg_value) { \
	FILE * file = zolv_get_debug_file(); \
	fprintf(file, "Line: %d\n", line); \
	fprintf(file, "\tdescription: %s\n", arg_pos); \
	fprintf(file, "\tname: %s\n", name); \
	fprintf(file, "\tval : \"" format "\"\n", arg_value); \
	fclose(file); \
}

void zolv_debug_function_arg_string(int line, const char * arg_pos, const char * name,const char * arg_value) {
	FILE * file = zolv_get_debug_file();
	fprintf(file, "Line: %d\n", line);
	fprintf(file, "\tdescription: %s\n", arg_pos);
	fprintf(file, "\tname: %s\n", name);
	if (arg_value == NULL) {
		fprintf(file, "\tval : \"<null>\"\n");
	} else {
		fprintf(file, "\tval : \"%s\"\n", arg_value);
	}
	fclose(file);
}

)";

}  // namespace

base::Result<char> getByte(const std::vector<std::string>& lines, const ast::Position& pos) {
  // Must come before the casts below, which would turn a negative line into a huge unsigned
  // number.
  if (pos.Line <= 1) return {0, base::Error("outside line")};
  if (static_cast<uint64_t>(pos.Line) > lines.size()) {
    return {0, Errorf("try to add debug on outside of allowable line: %v", pos)};
  }
  const std::string& line = lines[static_cast<size_t>(pos.Line - 1)];
  if (pos.Column < 1 || static_cast<uint64_t>(pos.Column) > line.size()) {
    return {0, Errorf("try to add debug on outside of allowable column: %v", pos)};
  }
  // Column 3 of `ab{` is index 2, the brace.
  return {line[static_cast<size_t>(pos.Column - 1)], base::Error()};
}

base::Error compount::Inject(std::vector<std::string>& lines, const preprocessor::FilePP& filePP) const {
  // Success here is also the precondition of sameAsPreprocessed and insertAfterColumn, which index
  // the line without checks of their own.
  auto [b, err] = getByte(lines, pos);
  if (err) return err;
  if (b != '{') return Errorf("unacceptable char '{' : %c", golang::fmt::Byte(static_cast<uint8_t>(b)));
  if (base::Error snippetErr = sameAsPreprocessed(lines, pos, filePP)) return snippetErr;
  insertAfterColumn(lines, pos, Sprintf(";%s(%d,\"%s\");", kCompountFunction, pos.Line, name));
  return base::Error();
}

base::Error argument::Inject(std::vector<std::string>& lines, const preprocessor::FilePP& filePP) const {
  if (pos.Line <= 1 || static_cast<uint64_t>(pos.Line) > lines.size()) return base::Error("outside lines");
  // A column below 1 names no byte of the line either.
  if (pos.Column < 1 || static_cast<uint64_t>(pos.Column - 1) >= lines[static_cast<size_t>(pos.Line - 1)].size()) {
    return base::Error("column is outside line");
  }
  if (base::Error snippetErr = sameAsPreprocessed(lines, pos, filePP)) return snippetErr;

  const FuncArg* row = nullptr;
  // Compares the exact spelling of the type, so `const int` or a typedef's name matches no row.
  for (const FuncArg& candidate : FuncArgs) {
    if (candidate.cType == cType) row = &candidate;  // the last match counts
  }
  if (row != nullptr) {
    insertAfterColumn(lines, pos,
                      Sprintf(";%s%s(%d,\"%s\",\"%s\",%s);", kArgumentFunction, row->postfix, pos.Line, description,
                              varName, varName));
  } else if (cType == "char *" || cType == "const char *") {
    insertAfterColumn(lines, pos,
                      Sprintf(";%s(%d,\"%s\",\"%s\",%s);", kStringFunction, pos.Line, description, varName, varName));
  }
  return base::Error();
}

std::string debugCode() {
  std::string code(kPrelude);
  // The row for int gives `zolv_arg(int,int,"%d");`, which defines zolv_debug_function_arg_int.
  // The format must be written as a string literal, because the macro joins it to its neighbours
  // by literal concatenation.
  for (const FuncArg& row : FuncArgs) code += Sprintf("\nzolv_arg(%s,%s,\"%s\");\n", row.cType, row.postfix, row.format);
  return code;
}

}  // namespace zolv
