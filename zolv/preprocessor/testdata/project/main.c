// main.c: the first input.
#include <stdio.h>
#include <types.h>
#include "guardless.h"

/* A block comment
 * over three lines */
int main(void) {
  counter_t c = 0; /* clang writes lines like # 1 "foo.c" 1 */
  /*
# 5 "fake.c"
   */
  printf("%d\n", (int)c + shared_value()); // the end
  return 0;
}
