// Subscripts and member access: one case per function, named after the
// case.
#include <time.h>

struct point {
  int x;
  int y;
};

struct node {
  int v;
  struct node *next;
  struct point pt;
  int *q;
};

union num {
  int i;
  float f;
};

struct shape {
  int kind;
  union {
    int radius;
    float side;
  };
  struct {
    int w;
    int h;
  } size;
};

struct link {
  struct link *next;
  int v;
};

int arrow(struct point *p) { return p->x; }
int dot(struct point s) { return s.x; }
// Both n and n->next must be non-null, as neither is tested. pt is stored inside the node, so the
// last step is a dot and follows no pointer.
int chain(struct node *n) { return n->next->pt.y; }
int arrow_chain(struct node *n) { return n->q[0]; }
int tm_year(struct tm *t) { return t->tm_year; }
int union_member(union num u) { return u.i; }
void union_assign(union num *u) { u->f = 1.5f; }
// radius belongs to an unnamed union, so it is reached as if it were a member of shape, and it
// shares its storage with side.
int anonymous_member(struct shape *s) { return s->radius; }
int unnamed_record_member(struct shape s) { return s.size.h; }
int parenthesised(struct point *p) { return (*p).y; }

// p must point past the first element of its array.
int negative_index(int *p) { return p[-1]; }
// The comparison yields 0 or 1, so x = 5 reads a[1] while x = 0 or x = -3 reads a[0].
int bool_index(int *a, int x) { return a[x > 0]; }
// Subscripting is commutative: 1[p] means *(1 + p), which is p[1].
int swapped_index(int *p) { return 1[p]; }
int plain_index(int *a, int i) { return a[i]; }
int array_of_arrays(void) {
  int m[2][3];
  return m[1][2];
}

int deep(struct link *l) {
  return l->next->next->next->next->next->next->next->next->next->next->next->next->next->next->next->next->next
      ->next->next->next->next->next->next->next->v;
}
