// Brace initialisers of arrays, records and unions, for the initialiser
// list tests: padding, fillers, designators, brace elision, rows, records
// with array, string, record, anonymous-union and bit-field members, the
// one-element forms, compound literals and elements with side effects.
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
struct N {
  int k;
  struct {
    int a;
  } in;
  union {
    int i;
    float f;
  } un;
};
typedef struct {
  int a;
  double b;
} T;
typedef int vec[3];
struct V {
  vec v;
  int n;
};

int five[5] = {1, 2};
int five_full[5] = {1, 2, 0, 0, 0};
int filled[5] = {[3] = 7};
struct P dp = {.y = 2, .x = 1};
struct R elided = {"hi", 1, 2, 3, 4, 5};
int flat[2][2] = {1, 2, 3};
struct R z0 = {0};
int rows[3][4] = {{1}, {2, 3}};
struct P pts[3] = {{1, 2}, {3, 4}};
struct A av = {1, {2}, {3, 4}, "ab"};
struct B bf = {1, 2};
struct M mv = {{{1, 2, 3}, {4}}, {"ab", "c"}, {7, 8}};
union U u = {5};
union U ud = {.d = 1.5};
struct H hv = {1, {.d = 2.5}};
char c1[] = {'a'};
int sc = {5};
char *pb = {"abc"};
char sb[] = {"abc"};
struct N nz = {1};
T tv = {1, 2.5};
vec vv = {1};
struct V fv = {{1, 2}, 3};
_Complex float cf = {1.0f, 2.0f};

int f(void);

int elements(int i) {
  int loc[3] = {i++, i++};
  int comma[1] = {(f(), 1)};
  int *cl = (int[]){i++};
  struct P cp = (struct P){i, 2};
  return loc[0] + comma[0] + cl[0] + cp.x;
}
