// Functions calling each other, the math library, function pointers,
// static locals and the exit status.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int add(int a, int b) { return a + b; }
double scale(double x, int factor) { return x * factor; }
int twice(int x) { return x * 2; }
void show(int value) { printf("show %d\n", value); }

int counter(void) {
  // Initialised once and kept between calls, so successive calls return 1, 2, 3.
  static int calls = 0;
  calls = calls + 1;
  return calls;
}

int ticker(void) {
  static int ticks = 100;
  ticks = ticks + 10;
  return ticks;
}

int main(void) {
  int never_read;
  int only_assigned;
  only_assigned = 3;
  // Unbuffered output keeps these lines ahead of the later one on standard error when both go to
  // one place.
  setbuf(stdout, 0);
  show(add(twice(3), 4));
  printf("%.3f %.3f\n", scale(1.5, add(1, 2)), scale(2, 3));
  printf("%f %f %f\n", sqrt(2.0), pow(2.0, 10.0), fmax(1.5, 2.5));
  double (*root)(double) = sqrt;
  int (*op)(int, int) = add;
  printf("%f %d\n", root(16.0), op(20, 22));
  int y;
  // The assignment's value, 7, is the argument.
  show(y = 7);
  printf("y %d\n", y);
  void *memory = 0;
  free(memory);
  counter();
  counter();
  printf("counter %d\n", counter());
  ticker();
  // The second call, so it prints 120.
  printf("ticker %d\n", ticker());
  fprintf(stderr, "done\n");
  // The fourth counter call gives 4, so the exit status is 7.
  return add(counter(), 3);
}
