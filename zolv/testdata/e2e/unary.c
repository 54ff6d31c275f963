// Unary operators: minus, plus, complement, logical not over every kind of
// operand, increments and decrements, and clang's own words.
#include <stdio.h>

static int twice(int v) { return 2 * v; }

int main(void) {
  int x = 5;
  unsigned u = 7;
  double d = 0.0;
  printf("%d %d %d\n", -x, +x, ~x);
  printf("%u %u %u %u\n", -1u, ~u, -u, ~0u);
  int *p = &x;
  int *none = 0;
  int (*fp)(int) = twice;
  int (*nf)(int) = 0;
  char lb[4];
  printf("%d %d %d\n", !x, !0, !d);
  printf("%d %d\n", !p, !none);
  printf("%d %d %d\n", !fp, !nf, fp(4));
  printf("%d %d\n", !(x < 3), !(x > 3));
  printf("%d\n", !lb);
  x++;
  ++x;
  x--;
  printf("%d\n", x);
  --x;
  printf("%d %d\n", x, __extension__(x + 1));
  lb[0] = 'a';
  lb[0]++;
  printf("%c\n", lb[0]);
  return 0;
}
