// The C library calls with a Go form of their own, for the library form
// tests: allocations with and without sizeof, sorting and searching,
// printf of one literal, and the buffer settings.
#include <stdio.h>
#include <stdlib.h>

struct entry {
  int key;
  const char *name;
};

int by_int(const void *a, const void *b) { return *(const int *)a - *(const int *)b; }
int by_key(const void *a, const void *b) { return ((const struct entry *)a)->key - ((const struct entry *)b)->key; }
int *table(void);

void allocations(int n, long m) {
  int *p;
  double *d;
  char *bytes;
  p = malloc(n * sizeof(int));
  d = malloc(sizeof(double));
  p = malloc(n * sizeof *p);
  bytes = malloc(n);
  bytes = malloc(sizeof(int) + sizeof(double));
  if ((p = malloc(n * sizeof *p)) == NULL) return;
  d = calloc(n, sizeof(double));
  bytes = calloc(n, m);
  free(p);
}

void sorting(int *a, int n, struct entry *e, int key) {
  qsort(a, n, sizeof(int), by_int);
  qsort(e, n, sizeof e[0], by_key);
  bsearch(&key, a, n, sizeof(int), by_int);
  bsearch(&key, e, n, sizeof(struct entry), by_key);
  qsort(table(), n, sizeof(int), by_int);
}

int printing(int x) {
  printf("a \"q\" \\ b\n");
  int n = printf("hi\n");
  printf("%d\n", x);
  printf("%u|%lf\n", 1u, 2.0);
  return n;
}

int buffers(char *buf) {
  setbuf(stdout, 0);
  setvbuf(stdout, buf, _IOFBF, 64);
  if (setvbuf(stdout, NULL, _IOLBF, 0) != 0) return 1;
  return 0;
}
