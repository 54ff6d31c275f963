// Lexical path functions with the results of Go's path/filepath on Linux.
//
// std::filesystem differs in ways that show in output: absolute() does not
// clean, lexically_normal() keeps trailing separators and turns "" into "".
// These functions only look at the text, except Abs, which asks for the
// working folder.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace base {

// The shortest lexically equal path: repeated "/" become one, "." elements
// go, "x/.." pairs go, ".." at the root goes, a trailing "/" goes. "" gives
// ".", "a/b/../../.." gives "..", "/../a" gives "/a".
std::string Clean(std::string_view p);

// Whether the path begins with "/".
bool IsAbs(std::string_view p);

// Clean(p) for an absolute path, else Clean(Join(working folder, p));
// Abs("") is the working folder. The working folder is $PWD when that names
// the same folder as ".", as a shell shows it, else getcwd's answer.
Result<std::string> Abs(std::string_view p);

// The non-empty elements joined by "/" and cleaned; no non-empty element
// gives "".
std::string Join(std::initializer_list<std::string_view> elems);
std::string Join(const std::vector<std::string>& elems);

// The last element, trailing "/" ignored: Base("a/") = "a", Base("") = ".",
// Base("///") = "/".
std::string Base(std::string_view p);

// All but the last element, cleaned: Dir("a/b/..") = "a/b", Dir("x") = ".".
std::string Dir(std::string_view p);

// The suffix from the last "." of the last element: Ext("x.tar.gz") = ".gz",
// Ext("dir.d/file") = "", Ext(".bashrc") = ".bashrc", Ext("a.") = ".".
std::string Ext(std::string_view p);

// The entries of a PATH-style list split at ":"; an empty list has no
// entries, an empty entry inside it stays "".
std::vector<std::string> SplitList(std::string_view list);

}  // namespace base
