/** Adds one.
 * \param x a number */
int add_one(int x) { return x + 1; }

/* Without padding after c the size is 5 with a 4-byte int, not 8. */
struct __attribute__((packed)) packed_s {
  char c;
  int i;
};
struct aligned_s {
  int a __attribute__((aligned(16)));
};

__attribute__((noinline)) int later(void);
int later(void) { return 1; }

enum color { RED = 1, GREEN };

__attribute__((section(".s"))) int v;

/* The designator sets index 2 and leaves the rest zero: 0, 0, 1.5, 0. */
double fill[4] = {[2] = 1.5};

int statements(int n) {
  /* The missing condition counts as true, so only the break ends this loop. */
  for (int i = 0;;) break;
  switch (n) {
    case 1:
      n++;
      __attribute__((fallthrough));
    case 2:
      n--;
  }
  if (n)
    ;
  else if (n > 1)
    n = 2;
  else
    n = 3;
  while (n) n--;
  do n++;
  while (n < 3);
  return n;
}

double d = 0.1234567891;
