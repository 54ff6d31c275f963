// Brace initialisers end to end: arrays padded and filled by designators,
// brace elision, rows of every length, arrays of records, records with
// string, array, 2-D, record, anonymous-union and bit-field members, unions,
// the one-element forms, typedefs, compound literals and elements with side
// effects; every element is printed, the padded ones and the last row too.
#include <stdio.h>

struct P {
  int x, y;
};
struct R {
  char name[8];
  int v[3];
  struct P p;
};
struct A {
  int a;
  union {
    int x;
    float y;
  };
  int b[2];
  char nm[4];
};
struct B {
  int a : 3;
  // Unnamed, so initialisers pass over it: in bf the 2 goes to b.
  int : 5;
  int b;
};
struct M {
  int m[2][3];
  char names[2][4];
  struct P p;
};
union U {
  int i;
  double d;
};
struct H {
  int tag;
  union U u;
};
typedef struct {
  int a;
  double b;
} T;
typedef int vec[3];

int five[5] = {1, 2};
// Designators may come in any order; the gaps become zero: 0 4 0 7 0.
int filled[5] = {[3] = 7, [1] = 4};
struct P dp = {.y = 2, .x = 1};
// Without inner braces the values fill members in turn: v takes 1 2 3 and p takes 4 5.
struct R elided = {"hi", 1, 2, 3, 4, 5};
// The rows become 1 2 and 3 0.
int flat[2][2] = {1, 2, 3};
struct R z0 = {0};
// The third row has no initialiser and is all zero, which main checks through rows[2][3].
int rows[3][4] = {{1}, {2, 3}};
struct P pts[3] = {{1, 2}, {3, 4}};
struct A av = {1, {2}, {3, 4}, "ab"};
struct B bf = {1, 2};
struct M mv = {{{1, 2, 3}, {4}}, {"ab", "c"}, {7, 8}};
union U u = {5};
// The designator picks d; a plain value would set i, the first member, as in u above.
union U ud = {.d = 1.5};
struct H hv = {1, {.d = 2.5}};
// One element and no terminating zero, so its size is 1, while sb below has 4.
char c1[] = {'a'};
int sc = {5};
char *pb = {"abc"};
char sb[] = {"abc"};
T tv = {1, 2.5};
vec vv = {1};

static int calls;
// Counts its calls in the result: 10, then 20, then 30.
static int next(void) { return ++calls * 10; }

static void ints(const char *label, const int *a, int n) {
  printf("%s", label);
  for (int i = 0; i < n; i++) printf(" %d", a[i]);
  printf("\n");
}

// Prints character codes, so padding shows: elided.name gives 104 105 and six zeros.
static void text(const char *label, const char *s, int n) {
  printf("%s", label);
  for (int i = 0; i < n; i++) printf(" %d", s[i]);
  printf("\n");
}

static void point(const char *label, struct P p) { printf("%s %d %d\n", label, p.x, p.y); }

int main(void) {
  ints("five", five, 5);
  ints("filled", filled, 5);
  point("dp", dp);
  text("elided.name", elided.name, 8);
  ints("elided.v", elided.v, 3);
  point("elided.p", elided.p);
  for (int r = 0; r < 2; r++) ints("flat", flat[r], 2);
  text("z0.name", z0.name, 8);
  ints("z0.v", z0.v, 3);
  point("z0.p", z0.p);
  for (int r = 0; r < 3; r++) ints("rows", rows[r], 4);
  printf("last %d\n", rows[2][3]);
  for (int i = 0; i < 3; i++) point("pts", pts[i]);
  // x belongs to the anonymous union and is reached as if it were a member of A.
  printf("av %d %d\n", av.a, av.x);
  ints("av.b", av.b, 2);
  text("av.nm", av.nm, 4);
  printf("bf %d %d\n", bf.a, bf.b);
  for (int r = 0; r < 2; r++) ints("mv.m", mv.m[r], 3);
  for (int r = 0; r < 2; r++) text("mv.names", mv.names[r], 4);
  point("mv.p", mv.p);
  printf("unions %d %.2f %d %.2f\n", u.i, ud.d, hv.tag, hv.u.d);
  printf("c1 %d %d\n", c1[0], (int)sizeof c1);
  printf("sc %d\n", sc);
  printf("pb %s sb %s\n", pb, sb);
  printf("tv %d %.2f\n", tv.a, tv.b);
  ints("vv", vv, 3);

  int i = 1;
  int loc[3] = {next(), next()};
  ints("loc", loc, 3);
  // The array holds the old i, 1, and the increment is done before the next line, so cp.x is 2.
  int *cl = (int[]){i++, 7};
  struct P cp = (struct P){i, 2};
  printf("compound %d %d %d %d\n", cl[0], cl[1], cp.x, cp.y);
  // The third call of next, so the first point is 30 1 and the second, without an initialiser, is
  // 0 0.
  struct P local[2] = {{next(), 1}};
  point("local", local[0]);
  point("local", local[1]);
  return 0;
}
