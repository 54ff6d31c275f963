/*
 * Prints one line and returns 0 unless printf reports an error.
 */
#include <stdio.h>

int main(void) { return printf("x\n") < 0; }
