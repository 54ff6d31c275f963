// File-level variables, for the variable declaration tests.
#include <stddef.h>

extern int declared_only;
// The initialiser makes this a definition despite extern; declared_only above only declares.
extern int defined_extern = 5;
int zero = 0;
double double_zero = 0;
double double_literal_zero = 0.0;
long long_zero = 0;
int *null_pointer = 0;
int one = 1;
int paren_zero = (0);
// File-level storage starts zeroed, so the elements equal those of five_listed.
int five[5];
int five_listed[5] = {0};
int grid[3][4];
ptrdiff_t difference;
const char *greeting = "hello";
// An array of five bytes, terminator included, whereas greeting is a pointer to a literal.
char data[] = "50%u";
extern int weak_one __attribute__((weak));
int unused_one __attribute__((unused)) = 3;
int aligned_one __attribute__((aligned(16)));

int twice(int x) { return x * 2; }
int (*pointer_to_twice)(int) = twice;
void (*other_type)(void) = twice;
