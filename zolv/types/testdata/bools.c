/* With stdbool.h, clang 14 prints 'bool' for every _Bool once it has
   printed a diagnostic (the literal conversion of bb warns), and '_Bool'
   otherwise. */
#include <stdbool.h>
_Bool bb = 0.5;
struct F { bool a, b, c; };
_Bool b1 = 2;
