// C's operators on parameters and literals: arithmetic, comparisons,
// logic, bits and shifts, assignments (chained, compound, used as values),
// commas used as values, and the conversions between int, unsigned,
// double, char and pointers. operators_driver.c prints what each returns;
// operators_driver.go prints the same for the translated functions.
#include <stddef.h>

int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
int mul(int a, int b) { return a * b; }
int quo(int a, int b) { return a / b; }
int rem(int a, int b) { return a % b; }
int negative(void) { return 0 - 7; }
int precedence(int a, int b, int c) { return a + b * c - (a - b) / c; }

// One bit per comparison.
int compare(int a, int b) {
  return (a < b) + (a <= b) * 2 + (a > b) * 4 + (a >= b) * 8 + (a == b) * 16 + (a != b) * 32;
}
int compare_double(double x, double y) {
  return (x < y) + (x <= y) * 2 + (x > y) * 4 + (x >= y) * 8 + (x == y) * 16 + (x != y) * 32;
}
int logic(int a, int b, double x, double y) { return (a && b) + (x || y) * 2 + (a && x) * 4 + (y || b) * 8; }

// Bit operators, also over the values of comparisons.
int bit_ops(int a, int b) { return (a & b) + (a | b) * 3 + (a ^ b) * 5; }
int both_less(int a, int b, int c, int d) { return (a < b) & (c < d); }
int either_less(int a, int b, int c, int d) { return (a < b) ^ (c < d); }
int or_equal(int a, int b, int c) { return c | (a == b); }
int less_equals(int a, int b, int x) { return (a < b) == x; }
int shl(int a, unsigned n) { return a << n; }
int shr(int a, unsigned n) { return a >> n; }
unsigned ushr(unsigned a, unsigned n) { return a >> n; }
int shift_mix(int a, long n) { return (a << n) + (a >> (n + 1)); }

// Assignments.
int assign(int a, int b) {
  a = b * 2;
  return a;
}
int chain(int a, int b, int c) {
  a = b = c;
  return a + b * 10;
}
int chain3(int a, int b, int c, int d) {
  a = b = c = d + 1;
  return a + b + c;
}
int compound(int x, int y) {
  x += y;
  x -= 1;
  x *= y;
  x /= 2;
  x %= 1000;
  x <<= 2;
  x >>= 1;
  x &= 0xffff;
  x |= 3;
  x ^= y;
  return x;
}
int compound_value(int x) { return (x += 3) * 2; }
int assign_value(int x, int y) { return (x = y) + 1; }

// Commas used as values.
int comma(int x, int y, int z) { return (x = 1, y = z = 5, y + z); }
int void_comma(int x) { return ((void)0, x); }

// Conversions.
double to_double(int a) { return a; }
int to_int(double d) { return d; }
double mixed(int a, double d) { return a * d + a / 2; }
char next_char(char c) { return c + 1; }
int char_diff(char a, char b) { return a - b; }
unsigned uadd(unsigned a, unsigned b) { return a + b; }
unsigned umix(unsigned u, int i) { return u * 3 + i; }
unsigned wrap(void) { return 0 - 1; }
int half(void) { return 5 / 2.0; }
char char_minus_one(void) { return (char)(0 - 1); }
unsigned char big(void) { return 300; }
int scale(int x, double d) {
  x *= d;
  return x;
}
int scale_literal(int x) {
  x *= 1.5;
  return x;
}
int udiv(int i) {
  i /= 2u;
  return i;
}
double shift_double(int n) { return 1 << n; }

// Pointers as slices.
int is_null(int *p) { return p == NULL; }
int same(int *p, int *q) { return p == q; }
long distance(int *p, int *q) { return p - q; }
int same_address(int *p) { return (size_t)p == (size_t)p; }
int discard(int a) {
  (void)a;
  return 1;
}
