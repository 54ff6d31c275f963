// The C library calls with a Go form of their own, end to end: allocations
// with and without sizeof (one inside a condition), sorting ints and
// records, searching with a comparator that reads the key as a string and
// the element as a record, found and not found, printf of one literal
// between formatted ones, and the buffering request tested in a condition.
#include <stdio.h>
#include <stdlib.h>

struct entry {
  int key;
  const char *name;
};

static int by_int(const void *a, const void *b) {
  int x = *(const int *)a, y = *(const int *)b;
  return (x > y) - (x < y);
}

static int by_key(const void *a, const void *b) {
  return ((const struct entry *)a)->key - ((const struct entry *)b)->key;
}

static int compare_text(const char *a, const char *b) {
  while (*a != 0 && *a == *b) {
    a++;
    b++;
  }
  return *a - *b;
}

// The key is a name, the element a record.
static int by_name(const void *key, const void *element) {
  return compare_text((const char *)key, ((const struct entry *)element)->name);
}

int main(void) {
  if (setvbuf(stdout, NULL, _IOLBF, 0) != 0) return 1;
  int n = 6;
  int *p;
  if ((p = malloc(n * sizeof *p)) == NULL) return 2;
  for (int i = 0; i < n; i++) p[i] = (i * 7 + 3) % 10;
  double *d = calloc(n, sizeof(double));
  for (int i = 0; i < n; i++) d[i] += i * 0.5;
  int *one = malloc(sizeof(int));
  *one = 41;
  long m = 3;
  char *bytes = calloc(n, m);
  char *raw = malloc(n);
  for (int i = 0; i < n; i++) raw[i] = 'a' + i;

  printf("values");
  for (int i = 0; i < n; i++) printf(" %d", p[i]);
  printf("\n");
  qsort(p, n, sizeof(int), by_int);
  printf("sorted:");
  for (int i = 0; i < n; i++) printf(" %d", p[i]);
  printf("\n");
  printf("halves %.1f %.1f, one %d, bytes %d %d, raw %c%c\n", d[1], d[n - 1], *one + 1, bytes[0], bytes[n * m - 1],
         raw[0], raw[n - 1]);

  struct entry entries[5] = {{3, "cat"}, {1, "ant"}, {5, "eel"}, {2, "bee"}, {4, "dog"}};
  qsort(entries, 5, sizeof entries[0], by_key);
  for (int i = 0; i < 5; i++) printf("%d:%s ", entries[i].key, entries[i].name);
  printf("\n");

  int key = 7;
  int *found = bsearch(&key, p, n, sizeof(int), by_int);
  printf("found %d\n", found != NULL ? *found : -1);
  key = 6;
  found = bsearch(&key, p, n, sizeof(int), by_int);
  printf("missing %d\n", found == NULL);
  struct entry *e = bsearch("dog", entries, 5, sizeof(struct entry), by_name);
  printf("dog %d\n", e != NULL ? e->key : -1);
  e = bsearch("fox", entries, 5, sizeof(struct entry), by_name);
  printf("fox %d\n", e == NULL);
  printf("done\n");
  free(p);
  free(d);
  free(one);
  free(bytes);
  free(raw);
  return 0;
}
