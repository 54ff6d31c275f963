/*
 * Floating, character, integer and string literals, some at the edge of their type's range.
 */
#include <stddef.h>

void floats(void) {
  2.0;
  0.5;
  1e6;
  123456.0;
  1e-5;
  1e21;
  5e-324;
  1.7976931348623157e308;
  1e999;
  1.0f;
}

void chars(void) {
  '\n';
  'A';
  '\'';
  '\\';
  '\0';
  '\x7f';
  L'\u00a0';
  '\xc3\xa9';
  '\xff';
  '\xe9';
}

void integers(void) {
  10UL;
  18446744073709551615ULL;
}

void strings(void) {
  /* Three characters and the null fill the array exactly. */
  char a[4] = "abc";
  char b[8] = "abc";
  wchar_t w[4] = L"é";
  wchar_t x[] = L"ab\u20ac\u00e9";
  char c[5] = "ab";
  "x%u\t\n";
  u"x";
  __func__;
}
