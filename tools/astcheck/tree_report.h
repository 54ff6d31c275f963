// The check tool's tree report and benchmark.
#pragma once

#include <ostream>
#include <string>

#include "zolv/tree_building.h"

namespace astcheck {

// Prints what tree building made of one dump: the top-level entries, the
// nodes and greatest depth of the tree, its empty entries, the left-out
// subtrees by kind with their lines, the skipped "value: " lines, the AST
// errors by word with the first few, and the floating literals repaired and
// not found (or "not run" without a preprocessed source). Returns false for
// an empty tree.
bool PrintTreeReport(std::ostream& out, const zolv::TreeResult& result, bool repaired);

// The benchmark: preprocesses `file` as zolv does, dumps it `runs` times
// (median wall time: clang's time), splits the dump into lines once and
// builds the tree `runs` times at `processors` and at 1 processor (median:
// the reading time), and times avoidGoKeywords on each tree. Prints the
// figures; returns the exit status (2 when preprocessing or clang fails).
int RunBenchmark(std::ostream& out, const std::string& file, int runs, int processors);

// The word an AST error names: the dump word of its line, or "floating
// literal" for a literal's error, or "no parent" for a line without parent.
std::string ErrorWord(const std::string& text);

}  // namespace astcheck
