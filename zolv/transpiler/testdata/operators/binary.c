// Binary operators: one rule of the translation per function, named after
// the rule.
#include <stddef.h>

enum color { RED, GREEN };

int f(int v);

// A char compared with a parenthesised negative literal.
int r2_not_equal(char c) { return c != (-1); }
int r2_equal(char c) { return c == (-1); }
int r2_bare(char c) { return c != -1; }

// Chained assignments.
int r3_chain(int a, int b, int c) { return a = b = c; }
int r3_chain3(int a, int b, int c, int d) { return a = b = c = d; }

// Operands that fail to translate in the tests.
int r4_comma_left(int y, int x) { return (y, x); }
int r6_left(int y, int x) { return y + x; }
int r6_right(int x, int y) { return x + y; }

// The comma.
int r4_comma(int x, int y) { return (x = 1, y); }
int r4_comma_right(int x, int y, int z) { return (x, y = z = 2); }

// A pointer plus an integer.
int *r5_plus(int *p) { return p + 1; }
int *r5_minus_below(int *p, int i) { return p + (i - 1); }
int *r11_minus(int *p) { return p - 1; }
int *r11_swapped(int *p, int i) { return (i - 1) + p; }

// Two pointers.
long r7_difference(int *p, int *q) { return p - q; }
int r7_equal(int *p, int *q) { return p == q; }
int r7_less(int *p, int *q) { return p < q; }
int r7_and(int *p, int *q) { return p && q; }
int r7_null(int *p) { return p == NULL; }
int r7_null_null(void) { return NULL == NULL; }
int *r7_assign(int *p, int *q) { return p = q; }

// Logic, shifts, fitting and assignment.
int r9_logic(int a, double d) { return a && d; }
int r9_or(int a, int b) { return a || b; }
int r10_shift(int a, unsigned n) { return a << n; }
int r10_shift_long(int a, long n) { return a >> n; }
int r12_bool_plus(int a, int b) { return (a < b) + 1; }
int r12_char(char c) { return c == 'a'; }
int r12_mixed(int a, double d) { return a * d; }
int r13_assign(int x, double d) { return x = d; }
int *r13_address(int *p, int x) { return p = &x; }
int r15_enum(int x, enum color c) { return x + c; }
int r15_constant(int x) { return x == GREEN; }
int r17_bits(int a, int b) { return a & b | a ^ b; }
int r17_sum_product(int a, int b, int c) { return (a + b) * c; }
int r17_grouped_minus(int a, int b, int c) { return a - (b - c); }
int r17_shift_sum(int a, int b, int c) { return a << (b + c); }
int r17_and_equal(int a, int b, int c) { return a & (b == c); }
