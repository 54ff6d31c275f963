// A small C program for zolv: records, an enumeration, a loop and printf.
#include <stdbool.h>
#include <stdio.h>

enum shape { SQUARE, TRIANGLE };

struct figure {
  enum shape kind;
  int side;
};

// The sum of the perimeters of the figures that are squares, or of all.
static int perimeters(const struct figure *figures, int count, bool squaresOnly) {
  int total = 0;
  for (int i = 0; i < count; i++) {
    if (squaresOnly && figures[i].kind != SQUARE) {
      continue;
    }
    total += (figures[i].kind == SQUARE ? 4 : 3) * figures[i].side;
  }
  return total;
}

int main(void) {
  struct figure figures[] = {{SQUARE, 2}, {TRIANGLE, 5}, {SQUARE, 1}};
  printf("all: %d\n", perimeters(figures, 3, false));
  printf("squares: %d\n", perimeters(figures, 3, true));
  return 0;
}
