/*
 * Includes the standard header and declares a variadic function without using va_list.
 */
#include <stdarg.h>
int sum(int n, ...);
