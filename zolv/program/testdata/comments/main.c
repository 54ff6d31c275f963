#include "h.h"

// Before main.
int main(void) {
  // Before the first statement.
  int a = twice(1);
  /* A block comment
     over two lines. */
  a = a + 1;
  return a;
}
// After everything.
