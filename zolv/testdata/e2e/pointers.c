// Pointers as slices: arithmetic, dereferences, increments and addresses.
#include <stdio.h>

// Moves pointers over small arrays and prints what they reach, so that each offset shows as a
// distinct value. The elements of a are ten times their index, which lets a printed 30 be read as
// index 3. Helpers take a pointer with a length or write through it, and main checks their effect
// on its own variables.
struct holder {
  int x;
  int *q;
  int **pp;
};

static int sum(int *p, int n) {
  int total = 0;
  for (int i = 0; i < n; i++) total += *(p + i);
  return total;
}

static void copy(int *dst, int *src, int n) {
  while (n > 0) {
    *dst++ = *src++;
    n--;
  }
}

// Needs n of at least 1, since the index read is n - 1.
static int last(char *s, int n) { return *(s + n - 1); }

static void set(int *target, int v) { *target = v; }

int main(void) {
  int a[10];
  for (int i = 0; i < 10; i++) a[i] = i * 10;
  int *p = a + 2;
  int *q = 3 + p;
  int *r = q - 4;
  printf("%d %d %d\n", *p, *q, *r);
  printf("%d %d %d\n", *(p + 2), p[-1], *(q - 1));
  printf("%d\n", (int)(q - p));
  p++;
  printf("%d\n", *p);
  --p;
  printf("%d\n", *p);
  // w keeps the old position, 20, while p moves on to 30; the prefix form below leaves both at 20.
  int *w = p++;
  printf("%d %d\n", *w, *p);
  w = --p;
  printf("%d %d\n", *w, *p);
  printf("%d %d\n", sum(a + 1, 3), sum(p - 2, 2));

  int b[10];
  copy(b, a, 10);
  printf("%d %d %d\n", b[0], b[5], b[9]);
  printf("%c\n", last("hello", 5));

  int x = 1;
  set(&x, 42);
  printf("%d\n", x);
  struct holder h;
  h.x = 5;
  set(&h.x, 6);
  h.q = &a[3];
  printf("%d %d %d\n", h.x, *h.q, *(h.q + 1));
  int *pa = a + 4;
  int **pp = &pa;
  h.pp = pp;
  printf("%d %d\n", **pp, **h.pp);

  int m[3][4];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 4; j++) m[i][j] = i * 4 + j;
  int *row = m[1];
  printf("%d %d\n", row[0], row[3]);
  int *cell = &m[2][1];
  // m[2][1] holds 2 * 4 + 1 = 9, and the element before it holds 8.
  printf("%d %d\n", *cell, cell[-1]);
  return 0;
}
