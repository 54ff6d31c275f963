/* Passes characters, strings, integers, structs and pointers through small functions, with calls
   in a nested block, a loop step and a header's function. */
int one(int v) { return v; }
#include "walk.h"

struct point { int x; int y; };

void show(int x, int y) { (void)x; (void)y; }
void note(const char *t) { (void)t; }

int add(int a, int b) {
  return a + b;
}

int use(char c, const char *s, unsigned long big, struct point pt, struct point *pp, int *q) {
  int x = c;
  show(pt.x, pp->y);
  x = add(x, *q);
  {
    int inner = 1;
    show(inner, big);
  }
  /* The step runs after the body's i++, so show receives i as 1 and then 2. */
  for (int i = 0; i < 2; show(i, x)) {
    i++;
  }
  show(x, 0);
  return hdr(s);
}

void fill(char *buf) {
  *buf = 'a';
  show(*buf, 0);
  note(buf);
}
