# Turns the snippet library into a C++ source that holds it as a raw string
# literal, with the support-package path filled in:
#   cmake -DINPUT=library.go.txt -DOUTPUT=library_text.cpp -DNOARCH=<path> -P embed.cmake
file(READ "${INPUT}" text)
string(REPLACE "@ZOLV_NOARCH_PATH@" "${NOARCH}" text "${text}")
set(delimiter "zolv_cstd")
if(text MATCHES "\\)${delimiter}\"")
  message(FATAL_ERROR "${INPUT} holds the raw-string delimiter )${delimiter}\"")
endif()
if(text MATCHES "@ZOLV_[A-Z_]*@")
  message(FATAL_ERROR "${INPUT} holds a placeholder other than @ZOLV_NOARCH_PATH@")
endif()
set(source "// Generated from zolv/program/cstd/library.go.txt by embed.cmake; do not edit.
#include \"zolv/program/cstd.h\"

namespace zolv::program {

std::string_view cstdLibraryText() {
  static constexpr std::string_view text = R\"${delimiter}(${text})${delimiter}\";
  return text;
}

}  // namespace zolv::program
")
# Rewrite only on a change, so that an unchanged text rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
