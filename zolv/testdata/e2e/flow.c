/*
 * Jumps to a label, runs a nop and exits with 3.
 */
#include <stdlib.h>

int main(void) {
  goto next;
next:
  __asm__("nop");
kept:
  return 3;
}
