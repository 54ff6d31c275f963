/* Takes the initializer of x from an included file, mid-declaration. */
int first;
int x =
#include "inc/val.h"
;
int f(void) { return x; }
