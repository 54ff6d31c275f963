/*
 * Prototypes with and without a definition, and definitions without a prototype here.
 */
#include <errno.h>

int later(int x);
int later(int x) { return x + 1; }

int *__errno_location(void) { return 0; }

extern int ext(int x) { return x; }

int only(char c);
