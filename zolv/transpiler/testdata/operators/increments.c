// Increments and decrements used as values; the Go oracle test prints the
// same values from the translated expressions.
#include <stdio.h>

int main(void) {
  int x = 5;
  int a[3] = {1, 2, 3};
  int i = 1;
  printf("%d\n", x++);
  printf("%d\n", x);
  printf("%d\n", ++x);
  printf("%d\n", x--);
  printf("%d\n", x);
  printf("%d\n", a[i]++);
  printf("%d %d %d\n", a[0], a[1], a[2]);
  return 0;
}
