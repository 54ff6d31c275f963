/*
 * Functions that each return one member's offset, reached directly, through a typedef, in a union
 * or along a nested path.
 */
#include <stddef.h>
struct point { int x; int y; };
typedef struct point point_t;
union u { int f; char g; };
struct nest { char a; struct point p; struct point pts[3]; short arr[4]; };
unsigned long o1(void) { return __builtin_offsetof(struct point, y); }
unsigned long o2(void) { return __builtin_offsetof(point_t, y); }
unsigned long o3(void) { return __builtin_offsetof(union u, g); }
unsigned long o4(void) { return __builtin_offsetof( struct point ,  y ); }
unsigned long o5(void) { return __builtin_offsetof(struct nest, p.y); }
unsigned long o6(void) { return __builtin_offsetof(struct nest, arr[2]); }
/* With a 4-byte int, pts starts at 12, so this is 12 + 8 + 4 = 24. */
unsigned long o7(void) { return __builtin_offsetof(struct nest, pts[1].y); }
unsigned long o8(void) { return offsetof(struct point, y); }
/* __builtin_offsetof(struct nest, a, b) */
/* __builtin_offsetof(struct nest, arr[1, 2]) */
