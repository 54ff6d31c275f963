#include <stdbool.h>

// A comment of the user's own, in the doc comment of the variable after it.
__attribute__((section("va_list"))) int v;

bool ready = true;
