// Many kinds of warnings, for the check that two runs give the same Go file.
#include <stddef.h>
#include <stdio.h>

struct pair {
  int a;
  struct inner { char c; } in;
};

union number {
  int i;
  double d;
};

typedef struct pair pair_t;
int total = 1;
static const char *hex = "0x7fff0000 is text";

int été(int x) { return x; }

int (*pick(void))(int, int, int) { return 0; }

int loops(int n) {
  int sum = 0;
  for (int i = 0; i < n; i++) sum += i;
  while (n > 0) n--;
  if (sum > 10) goto done;
  switch (n) {
    case 0: sum = 1; break;
    default: break;
  }
  __asm__("nop");
done:
  return sum + (int)offsetof(struct pair, in);
}

int later(struct pair p, int *a, int n) { return a[n] + -n + p.a + (n ? 1 : 2); }

// Initial values of several kinds, and a dereference of a conditional,
// whose warnings print its node.
int each(int *a, int n) {
  int pair[2] = {n, n};
  int triple[3] = {1, 2, n};
  int chosen = *(n ? a : a + 1);
  struct pair p = {1, {'x'}};
  return pair[0] + triple[2] + chosen + p.a;
}

int main(void) {
  printf("%d %s\n", loops(5), hex);
  return total;
}
