// What the pointer operations compute in C, line by line; the Go oracle
// test prints the same values from the translated expressions.
#include <stdio.h>

struct holder {
  int *m;
};

static int *same(int *v) { return v; }

int main(void) {
  int a[10];
  for (int i = 0; i < 10; i++) a[i] = 0x01020304 * (i + 1);
  int *p = a + 2;
  int *q = a + 7;
  int *n = NULL;
  int x = 5;
  int *px = &x;
  *px = 7;
  printf("%d\n", x);
  printf("%lld %lld\n", (long long)(q - p), (long long)(p - q));
  printf("%d %d %d %d\n", p < q, p == q, q >= p, p != q);
  printf("%d %d %d\n", n == NULL, p != NULL, NULL != p);
  printf("%d %d %d\n", p && q, p || n, n && p);
  unsigned char *b = (unsigned char *)p;
  printf("%d %d %d %d\n", b[0], b[1], b[2], b[3]);
  int *pointers[2] = {p, q};
  printf("%lld\n", (long long)(pointers[1] - pointers[0]));
  struct holder h = {q};
  printf("%lld\n", (long long)(h.m - p));
  printf("%lld\n", (long long)(same(q) - a));
  printf("%lld\n", (long long)((p + 1) - a));
  return 0;
}
