// Prints what the functions of operators.c return: values with %d (%u,
// %ld), doubles as their 64-bit patterns in hexadecimal, a char as an
// unsigned char. operators_driver.go prints the same for the translated
// functions.
#include <stddef.h>
#include <stdio.h>
#include <string.h>

// Calls each operator function with fixed arguments and prints one line per call, the function's
// name followed by its result. The prototypes stand in for a shared header, so they must be kept
// in step with the definitions by hand: a C linker does not compare signatures. Double results go
// through bits, the others straight to printf. The order of the calls fixes the order of the
// output lines.
int add(int a, int b);
int sub(int a, int b);
int mul(int a, int b);
int quo(int a, int b);
int rem(int a, int b);
int negative(void);
int precedence(int a, int b, int c);
int compare(int a, int b);
int compare_double(double x, double y);
int logic(int a, int b, double x, double y);
int bit_ops(int a, int b);
int both_less(int a, int b, int c, int d);
int either_less(int a, int b, int c, int d);
int or_equal(int a, int b, int c);
int less_equals(int a, int b, int x);
int shl(int a, unsigned n);
int shr(int a, unsigned n);
unsigned ushr(unsigned a, unsigned n);
int shift_mix(int a, long n);
int assign(int a, int b);
int chain(int a, int b, int c);
int chain3(int a, int b, int c, int d);
int compound(int x, int y);
int compound_value(int x);
int assign_value(int x, int y);
int comma(int x, int y, int z);
int void_comma(int x);
double to_double(int a);
int to_int(double d);
double mixed(int a, double d);
char next_char(char c);
int char_diff(char a, char b);
unsigned uadd(unsigned a, unsigned b);
unsigned umix(unsigned u, int i);
unsigned wrap(void);
int half(void);
char char_minus_one(void);
unsigned char big(void);
int scale(int x, double d);
int scale_literal(int x);
int udiv(int i);
double shift_double(int n);
int is_null(int *p);
int same(int *p, int *q);
long distance(int *p, int *q);
int same_address(int *p);
int discard(int a);

// Shows the exact bits of a double, so no rounding in decimal formatting can hide a difference.
// The copy by memcpy reads the object's bytes without breaking C's aliasing rules.
static void bits(const char *name, double value) {
  unsigned long long pattern;
  memcpy(&pattern, &value, sizeof pattern);
  printf("%s %llx\n", name, pattern);
}

int main(void) {
  // Only addresses within this array are used, never its elements, so it needs no initial values.
  int a[10];
  printf("add %d\n", add(3, -10));
  printf("sub %d\n", sub(3, 10));
  printf("mul %d\n", mul(-6, 7));
  // C division truncates toward zero, so both quotients are -3, and the remainders below take the
  // sign of the dividend: -1 and 1.
  printf("quo %d\n", quo(-7, 2));
  printf("quo %d\n", quo(7, -2));
  printf("rem %d\n", rem(-7, 2));
  printf("rem %d\n", rem(7, -3));
  printf("negative %d\n", negative());
  printf("precedence %d\n", precedence(7, 3, 2));
  // Less, less-or-equal and not-equal set 1 + 2 + 32 = 35; the equal pair gives 2 + 8 + 16 = 26.
  printf("compare %d\n", compare(1, 2));
  printf("compare %d\n", compare(2, 2));
  printf("compare %d\n", compare(3, 2));
  printf("compare_double %d\n", compare_double(0.5, 1.5));
  printf("compare_double %d\n", compare_double(1.5, 1.5));
  printf("compare_double %d\n", compare_double(2.5, -1.0));
  printf("logic %d\n", logic(0, 1, 0.0, 2.5));
  printf("logic %d\n", logic(3, 4, 0.0, 0.0));
  printf("logic %d\n", logic(0, 0, 0.5, 0.0));
  printf("bit_ops %d\n", bit_ops(12, 10));
  // -3 & 5 is 5, -3 | 5 is -3 and -3 ^ 5 is -8, so the sum is 5 - 9 - 40 = -44.
  printf("bit_ops %d\n", bit_ops(-3, 5));
  printf("both_less %d\n", both_less(1, 2, 3, 4));
  printf("both_less %d\n", both_less(1, 2, 4, 3));
  printf("either_less %d\n", either_less(1, 2, 4, 3));
  printf("either_less %d\n", either_less(1, 2, 3, 4));
  printf("or_equal %d\n", or_equal(1, 1, 4));
  printf("or_equal %d\n", or_equal(1, 2, 4));
  printf("less_equals %d\n", less_equals(1, 2, 1));
  // The comparison yields 1, which is not 2, so the result is 0 although 2 counts as true.
  printf("less_equals %d\n", less_equals(1, 2, 2));
  printf("less_equals %d\n", less_equals(2, 1, 0));
  printf("shl %d\n", shl(3, 4));
  printf("shl %d\n", shl(-3, 2));
  printf("shr %d\n", shr(-64, 3));
  printf("shr %d\n", shr(64, 3));
  printf("ushr %u\n", ushr(4000000000u, 4));
  printf("shift_mix %d\n", shift_mix(5, 2));
  printf("shift_mix %d\n", shift_mix(-40, 1));
  printf("assign %d\n", assign(1, 21));
  printf("chain %d\n", chain(1, 2, 3));
  printf("chain3 %d\n", chain3(0, 0, 0, 4));
  // x runs through 12, 11, 77, 38, 38, 152, 76, 76, 79 and ends at 79 ^ 7 = 72.
  printf("compound %d\n", compound(5, 7));
  printf("compound %d\n", compound(-9, 3));
  printf("compound_value %d\n", compound_value(4));
  printf("assign_value %d\n", assign_value(1, 41));
  printf("comma %d\n", comma(0, 0, 0));
  printf("comma %d\n", comma(7, 8, 9));
  printf("void_comma %d\n", void_comma(12));
  bits("to_double", to_double(-3));
  printf("to_int %d\n", to_int(-2.75));
  printf("to_int %d\n", to_int(3.99));
  bits("mixed", mixed(3, 0.5));
  printf("next_char %d\n", next_char('a'));
  printf("char_diff %d\n", char_diff('z', 'a'));
  // The sum 4500000000 wraps modulo 2^32 to 205032704.
  printf("uadd %u\n", uadd(4000000000u, 500000000u));
  printf("umix %u\n", umix(5u, -20));
  printf("wrap %u\n", wrap());
  printf("half %d\n", half());
  // Whether plain char is signed depends on the platform; the cast gives 255 either way.
  printf("char_minus_one %d\n", (unsigned char)char_minus_one());
  printf("big %d\n", big());
  printf("scale %d\n", scale(3, 1.5));
  printf("scale %d\n", scale(10, 0.9));
  printf("scale_literal %d\n", scale_literal(3));
  // The unsigned divisor turns -4 into 4294967292, so the result is 2147483646 and not -2.
  printf("udiv %d\n", udiv(-4));
  bits("shift_double", shift_double(3));
  printf("is_null %d\n", is_null(NULL));
  printf("is_null %d\n", is_null(a));
  printf("same %d\n", same(a + 2, a + 2));
  printf("same %d\n", same(a + 2, a + 7));
  printf("distance %ld\n", distance(a + 7, a + 2));
  printf("distance %ld\n", distance(a + 2, a + 7));
  printf("same_address %d\n", same_address(a + 3));
  printf("discard %d\n", discard(9));
  return 0;
}
