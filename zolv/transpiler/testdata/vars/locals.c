// Variables declared inside functions, for the declaration statement tests.
#include <stdarg.h>

int count(int x) { return x; }

int counter(void) {
  // Initialised once and kept between calls: the first call returns 1, the second 2.
  static int n = 0;
  n = n + 1;
  return n;
}

int other_counter(void) {
  // Separate from the n in counter despite the name; the first call returns 11.
  static int n = 10;
  n = n + 1;
  return n;
}

int several(void) {
  // a is set before the initialiser of b reads it, so the result is 1.
  int a = 1, b = a;
  return b;
}

int local_record(void) {
  struct local {
    int v;
  } s;
  return 0;
}

int local_union(void) {
  union local_number {
    int i;
    float f;
  } u;
  return 0;
}

int unused(void) {
  int never_read;
  int only_assigned;
  only_assigned = 3;
  return 0;
}

int zeros(void) {
  int n = count(0);
  long l = 0;
  double d = 0;
  double z = 0.0;
  int m[2][3];
  return n;
}

int assigned(int a, int b) {
  // The assignment's value is the new a, so ok equals b.
  int ok = (a = b);
  return ok;
}

int sum(int n, ...) {
  va_list ap;
  va_start(ap, n);
  va_end(ap);
  return n;
}
