// Each string literal of main's table, byte by byte or element by element
// through sizeof. The Go oracle test prints the same from the translated
// literals.
#include <stddef.h>

int printf(const char *format, ...);

static void bytes(const char *s, size_t n) {
  for (size_t i = 0; i < n; i++) printf(" %d", (unsigned char)s[i]);
  printf("\n");
}

static void elements(const wchar_t *s, size_t n) {
  for (size_t i = 0; i < n / sizeof(wchar_t); i++) printf(" %d", (int)s[i]);
  printf("\n");
}

int main(void) {
  char quoted[] = "a\tb\"c";
  bytes(quoted, sizeof quoted);
  char percent[] = "50%u";
  bytes(percent, sizeof percent);
  char invalid[] = "\xff";
  bytes(invalid, sizeof invalid);
  char utf8[] = "h\u00e9 \u20ac \U0001F600";
  bytes(utf8, sizeof utf8);
  char raw[] = "z\303\251";
  bytes(raw, sizeof raw);
  char padded[8] = "abc";
  bytes(padded, sizeof padded);
  char empty[] = "";
  bytes(empty, sizeof empty);
  char escapes[] = "\a\b\f\n\r\v\\\'\?\1\177";
  bytes(escapes, sizeof escapes);
  wchar_t wide[] = L"ab\u20ac\u00e9";
  elements(wide, sizeof wide);
  wchar_t widePadded[4] = L"\u00e9";
  elements(widePadded, sizeof widePadded);
  wchar_t wideEscapes[] = L"\x41\101\n\x10FFFF\U0001F600\0x";
  elements(wideEscapes, sizeof wideEscapes);
  wchar_t wideEmpty[3] = L"";
  elements(wideEmpty, sizeof wideEmpty);
  return 0;
}
