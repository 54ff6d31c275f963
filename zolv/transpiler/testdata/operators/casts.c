// Casts written in the source: one case per function, named after the case.
#include <stddef.h>
#include <stdint.h>

int *null_pointer(void) { return (int *)0; }
int *null_macro(void) { return (int *)NULL; }
char char_of_negative(void) { return (char)((-1)); }
char char_of_negative_once(void) { return (char)(-1); }
unsigned char *bytes(int *p) { return (unsigned char *)p; }
// A negative x wraps around: -1 becomes the largest size_t.
size_t to_size(int x) { return (size_t)x; }
size_t pointer_to_size(int *p) { return (size_t)p; }
uintptr_t pointer_to_uintptr(int *p) { return (uintptr_t)p; }
intptr_t pointer_to_intptr(int *p) { return (intptr_t)p; }
// The cast discards the value, and the function has no other effect.
void to_void(int x) { (void)x; }
double to_double(int a) { return (double)a; }
// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2; the truncated value must fit in an int.
int to_int(double d) { return (int)d; }
long pointer_to_long(int *p) { return (long)p; }
int *integer_to_pointer(long n) { return (int *)n; }
