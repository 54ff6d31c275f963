/*
 * Shares guardless.h with main.c and includes one fragment in two function bodies.
 */
#include <stdlib.h>
#include "guardless.h"

int first(void) {
#include "frag.inc"
}

int second(void) {
#include "frag.inc"
}
