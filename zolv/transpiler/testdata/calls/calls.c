// Calls of the program's own functions, of the C library and through
// function pointers, and references to variables, parameters, enumerators,
// library variables and functions, for the call and reference tests.
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

union number {
  int i;
  float f;
};

double half(double x) { return x / 2; }
int add(int a, int b) { return a + b; }
int twice(int x) { return x * 2; }
int take_union(union number n) { return 0; }
int take_union_pointer(union number *n) { return 0; }
int cmp(const void *a, const void *b) { return 0; }
int _(int x) { return x; }
char *next_block(void);
typedef int (*op_t)(int);
op_t lookup(int which);

void user_calls(int n, union number u, union number *up) {
  half(n);
  add(twice(n), 1);
  take_union(u);
  take_union_pointer(up);
  _(n);
}

void library_calls(double x, FILE *f, char *buf, int n, void *mem) {
  printf("%u|%5u|%lf|%%u\n", 7u, 8u, x);
  printf("%d %d %d\n", 1, 2, 3);
  puts("50%u");
  fprintf(stdout, "%d\n", n);
  fprintf(stderr, "%s\n", buf);
  sqrt(x);
  acos(x);
  srand(1);
  fread(buf, 1, n, f);
  fread(next_block(), 1, n, f);
  free(mem);
  setbuf(stdout, 0);
  setvbuf(stdout, buf, _IONBF, n);
}

int pointer_calls(int (*op)(int, int), int n) {
  op(n, 1);
  __compar_fn_t compare = cmp;
  compare(0, 0);
  return lookup(1)(21);
}

void assignment_arguments(int n, int *a) {
  twice(n = 3);
  twice(n += 2);
  twice(a[n] = 3);
  twice(a[n] += 2);
}

void special_forms(int n, int *a, char *s) {
  malloc(n);
  calloc(n, sizeof(int));
  qsort(a, n, sizeof(int), cmp);
  bsearch(a, a, n, sizeof(int), cmp);
  printf("one literal\n");
  printf(s);
}

int sum(int n, ...) {
  va_list ap;
  __builtin_va_start(ap, n);
  __builtin_va_end(ap);
  return n;
}

enum color { RED, GREEN };

int global = 1;

// termios.h has it as a macro; the table maps the name all the same.
extern int TCSANOW;

int counter(void) {
  static int calls = 0;
  calls = calls + 1;
  return calls;
}

void refs(int param) {
  int local = global;
  int copy = param;
  enum color c = GREEN;
  FILE *out = stdout;
  int how = TCSANOW;
  double (*root)(double) = sqrt;
  unsigned long (*length)(const char *) = strlen;
  int (*compare)(const char *, const char *) = strcmp;
  int (*f)(int) = twice;
  void (*release)(void *) = free;
  double (*pick)(double, double) = fmax;
}
