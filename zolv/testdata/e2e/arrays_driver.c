// Stores into the last element of every dimension of the arrays of
// arrays.c and prints their lengths; arrays_driver.go does the same with
// the translated ones.
#include <stdio.h>

extern int g[3][4];
extern char buf[16];

int main(void) {
  g[2][3] = 5;
  buf[15] = 'x';
  printf("%zu %zu %d\n", sizeof g / sizeof g[0], sizeof g[2] / sizeof g[2][0], g[2][3]);
  printf("%zu %c\n", sizeof buf, buf[15]);
  return 0;
}
