// Prints what the functions of lits.c return: values with %d, doubles as
// their 64-bit patterns in hexadecimal. lits_driver.go prints the same for
// the translated functions.
#include <stdio.h>
#include <string.h>

// These prototypes have to agree with the definitions in lits.c by hand, as no header is shared. A
// wrong return type would make the caller read the result incorrectly.
int char_A(void);
int char_newline(void);
int char_quote(void);
int char_backslash(void);
int char_nul(void);
int char_e_acute(void);
int int_zero(void);
int int_answer(void);
int int_largest(void);
double double_two(void);
double double_half(void);
double double_million(void);
double double_whole(void);
double double_small(void);
double double_large(void);
double double_least(void);
double double_largest(void);
double double_infinite(void);
unsigned long long ull_largest(void);
long long_ten(void);

// Prints the exact bits, so that no decimal rounding can hide a difference: 2.0 gives
// 4000000000000000 and infinity 7ff0000000000000. memcpy copies the eight bytes without reading a
// double through an integer pointer, which C's aliasing rules forbid.
static void bits(const char *name, double value) {
  unsigned long long pattern;
  memcpy(&pattern, &value, sizeof pattern);
  printf("%s %llx\n", name, pattern);
}

int main(void) {
  printf("char_A %d\n", char_A());
  printf("char_newline %d\n", char_newline());
  printf("char_quote %d\n", char_quote());
  printf("char_backslash %d\n", char_backslash());
  printf("char_nul %d\n", char_nul());
  printf("char_e_acute %d\n", char_e_acute());
  printf("int_zero %d\n", int_zero());
  printf("int_answer %d\n", int_answer());
  printf("int_largest %d\n", int_largest());
  bits("double_two", double_two());
  bits("double_half", double_half());
  bits("double_million", double_million());
  bits("double_whole", double_whole());
  bits("double_small", double_small());
  bits("double_large", double_large());
  bits("double_least", double_least());
  bits("double_largest", double_largest());
  bits("double_infinite", double_infinite());
  // Needs the unsigned format: the value is 2^64 - 1, which no signed 64-bit type holds.
  printf("ull_largest %llu\n", ull_largest());
  printf("long_ten %ld\n", long_ten());
  return 0;
}
