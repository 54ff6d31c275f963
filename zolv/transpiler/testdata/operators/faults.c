// The C that once translated to Go that does not compile or that computes
// another value: one function per case.
#include <stddef.h>

// Operands run left to right and only the last gives the value: y and z both become 5, so the
// result is 10 for any arguments.
int comma(int x, int y, int z) { return (x = 1, y = z = 5, y + z); }
int comma_zero(int x) { return (x = 1, 0); }
int void_left(int x) { return ((void)0, x); }
int extension(int x) { return __extension__ x; }
int scale(int x, double d) {
  // The product is computed in double and truncated on the store: x = 3 and d = 1.5 give 4.
  x *= d;
  return x;
}
int scale_literal(int x) {
  x *= 1.5;
  return x;
}
int halve_unsigned(int i) {
  // The unsigned divisor makes the division unsigned: with a 32-bit int, i = -2 becomes 4294967294
  // and yields 2147483647.
  i /= 2u;
  return i;
}
int next_char(char c) {
  c += 1;
  return c;
}
int both_less(int a, int b, int c, int d) { return (a < b) & (c < d); }
int or_equal(int a, int b, int c) { return c | (a == b); }
int less_equals(int a, int b, int x) { return (a < b) == x; }
int equal_bools(int a, int b, int c, int d) { return (a < b) == (c < d); }
unsigned wrap(void) { return 0 - 1; }
int half(void) { return 5 / 2.0; }
char minus_one(void) { return (char)(-1); }
// Reduced modulo 256 with 8-bit chars, which gives 44.
unsigned char big(void) { return 300; }
double sum(void) { return 1 + 2; }
size_t sp(int *p) { return (size_t)p; }
double shift(int n) { return 1 << n; }
long nested(long l) { return l + (int)(l + (int)(l + 1)); }
long long wide_shift(void) { return 1LL << 40; }
unsigned top_bit(void) { return 1u << 31; }
