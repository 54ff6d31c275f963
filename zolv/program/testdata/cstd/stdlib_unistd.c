/*
 * Leaves through exit(0) and calls nothing declared by unistd.h.
 */
#include <stdlib.h>
#include <unistd.h>

int main(void) { exit(0); }
