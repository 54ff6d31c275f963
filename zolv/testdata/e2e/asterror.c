#include <stdbool.h>

// A comment of the user's own, which the output does not hold yet.
__attribute__((section("va_list"))) int v;

bool ready = true;
