// A void conditional whose branches are a library call and a cast to void.
#include <stdlib.h>

void release(char *p) { p ? free(p) : (void)0; }
