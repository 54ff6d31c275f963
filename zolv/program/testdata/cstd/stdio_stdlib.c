/*
 * Takes abs of printf's count, normally 2, so it returns 0.
 */
#include <stdio.h>
#include <stdlib.h>

int main(void) { return abs(printf("x\n")) == 0; }
