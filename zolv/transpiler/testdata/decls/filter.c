/*
 * A function that passes its argument on to outside_body.
 */
#include <outside.h>

int inside(int x) { return outside_body(x); }
