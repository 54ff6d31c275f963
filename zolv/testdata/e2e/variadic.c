// Variadic functions end to end: arguments of int, double, unsigned, long
// long and size_t read back by their types, a NULL-terminated list of
// strings, a list read twice by restarting it, a copy, a va_list handed to
// another function, and the count of strings as the exit status.
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

// Prints each argument by the letter of its type in `kinds`.
static void mixed(const char *kinds, ...) {
  va_list ap;
  va_start(ap, kinds);
  for (const char *k = kinds; *k != 0; k++) {
    switch (*k) {
      case 'i':
        printf(" i%d", va_arg(ap, int));
        break;
      case 'd':
        printf(" d%.2f", va_arg(ap, double));
        break;
      case 'u':
        printf(" u%u", va_arg(ap, unsigned));
        break;
      case 'L':
        printf(" L%lld", va_arg(ap, long long));
        break;
      case 'z':
        printf(" z%zu", va_arg(ap, size_t));
        break;
    }
  }
  va_end(ap);
  printf("\n");
}

static int count_strings(const char *first, ...) {
  va_list ap;
  int n = 0;
  va_start(ap, first);
  for (const char *s = first; s != NULL; s = va_arg(ap, const char *)) n++;
  va_end(ap);
  return n;
}

// The sum of n ints, read twice.
static int sum_twice(int n, ...) {
  va_list ap;
  int sum = 0;
  for (int round = 0; round < 2; round++) {
    va_start(ap, n);
    for (int i = 0; i < n; i++) sum += va_arg(ap, int);
    va_end(ap);
  }
  return sum;
}

static int first_and_copy(int n, ...) {
  va_list ap, again;
  va_start(ap, n);
  int first = va_arg(ap, int);
  va_copy(again, ap);
  int second = va_arg(again, int);
  int also_second = va_arg(ap, int);
  va_end(again);
  va_end(ap);
  return first * 100 + second * 10 + also_second;
}

static void vshow(const char *label, va_list ap) {
  int a = va_arg(ap, int);
  double b = va_arg(ap, double);
  printf("%s %d %.2f\n", label, a, b);
}

static void show(const char *label, ...) {
  va_list ap;
  va_start(ap, label);
  vshow(label, ap);
  va_end(ap);
}

int main(void) {
  long long big = 1099511627776LL;
  size_t size = sizeof big;
  unsigned short small = 7;
  mixed("iduLzz", 1, 2.5, 5u, 10LL, sizeof big, size);
  mixed("iiL", 'a', small, big);
  printf("%d\n", sum_twice(3, 1, 2, 3));
  printf("%d\n", first_and_copy(3, 1, 2, 3));
  show("shown", 4, 0.25);
  return count_strings("a", "b", "c", (char *)NULL);
}
