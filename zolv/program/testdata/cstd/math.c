/*
 * Calls ldexp, where 1.0 times 2^3 makes the exit status 8.
 */
#include <math.h>

int main(void) { return (int)ldexp(1.0, 3); }
