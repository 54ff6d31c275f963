// Typedefs of every kind, used as types of locals, fields and parameters.
#include <stdio.h>

// Declares aliases for records, unions, function pointers, integers, enums and arrays, then gives
// main a local of nearly each and prints the values read back. An alias may name another alias, as
// count_t does through myint, and small functions take the aliases as parameter types.
typedef struct point point;
struct point {
  int x;
  int y;
};
typedef struct { int a; int b; } pair;
typedef
struct {
  int c;
} single;
typedef struct
{
  int d;
} braced;
typedef union { int i; unsigned char b[4]; } word;
typedef int (*op_t)(int, int);
typedef int myint;
typedef myint count_t;
typedef unsigned short ushort_t;
typedef char *str;
typedef enum { LOW, HIGH } level;
enum color { RED, GREEN, BLUE };
typedef enum color color;
typedef int vec[3];
struct with_vec {
  vec v;
  int w[3];
};
typedef pair *pair_ptr;

static int add(int a, int b) { return a + b; }
static int apply(op_t op, int a, int b) { return op(a, b); }
static myint half(count_t n) { return n / 2; }

int main(void) {
  point pt;
  pt.x = 1;
  pt.y = 2;
  pair pr;
  pr.a = 3;
  pr.b = 4;
  single sg;
  sg.c = 5;
  braced br;
  br.d = 6;
  word w;
  // 258 is 0x0102, so on a little-endian target b[1] reads 1.
  w.i = 258;
  myint mi = 6;
  count_t ct = mi + 1;
  ushort_t us = 65535;
  // With a 16-bit short, 65535 + 1 wraps to 0.
  us++;
  str s = "typedef";
  level lv = HIGH;
  color c = BLUE;
  vec local;
  local[0] = 7;
  local[2] = 9;
  struct with_vec wv;
  wv.v[1] = 8;
  wv.w[2] = 10;
  pair_ptr pp = &pr;
  printf("%d %d %d %d %d %d\n", pt.x + pt.y, pr.a, pp->b, sg.c, br.d, w.b[1]);
  // half(ct) is 7 / 2, truncated to 3.
  printf("%d %d %d %d %d\n", mi, ct, us, apply(add, 2, 3), half(ct));
  printf("%s %d %d\n", s, lv, c);
  printf("%d %d %d %d\n", local[0], local[1], local[2], wv.v[1] + wv.w[2] + wv.v[0]);
  printf("%d %d\n", (int)sizeof(vec), (int)sizeof(pair));
  return 0;
}
