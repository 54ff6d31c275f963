// Variadic functions reading their arguments through va_list, the calls
// that pass them, and the va_list types and variables elsewhere, for the
// variadic-argument tests.
#include <stdarg.h>
#include <stddef.h>

struct P {
  int x, y;
};
typedef va_list my_va_list;

va_list global_list;

int twice(int x) { return x * 2; }

double reads(int n, ...) {
  va_list ap;
  va_start(ap, n);
  int i = va_arg(ap, int);
  const char *s = va_arg(ap, char *);
  double d = va_arg(ap, double);
  struct P p = va_arg(ap, struct P);
  int (*fn)(int) = va_arg(ap, int (*)(int));
  unsigned u = va_arg(ap, unsigned);
  va_end(ap);
  return i + s[0] + d + p.x + fn(u);
}

int copies(int n, ...) {
  va_list ap, again;
  va_start(ap, n);
  va_copy(again, ap);
  int first = va_arg(again, int);
  va_end(again);
  va_end(ap);
  return first;
}

void plain(const char *fmt, va_list ap) {
  va_list local;
  (void)fmt;
  (void)ap;
  (void)local;
}

void calls(long long big, unsigned short us) {
  size_t size = sizeof big;
  reads(1, 5u, 10LL, sizeof big, 1.5, 'a', us, size, big);
}
