/* The casts clang marks for conversions to _Bool and to pointers. */
int x = 7;
_Bool bx;
_Bool bb = 0.5;
char *p;
long l;
void f(void) {
  bx = x;
  _Bool bp = p;
  int *q = (int *)l;
  int *z = (int *)0;
  int *w = (int *)(1 - 1);
  (void)bp; (void)q; (void)z; (void)w;
}
