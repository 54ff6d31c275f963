/*
 * Takes bool and true from the standard header for one initialized variable.
 */
#include <stdbool.h>
bool yes = true;
