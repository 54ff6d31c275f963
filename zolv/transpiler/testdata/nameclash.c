/* Variables and parameters named like their own types, and a function named
   like the record it returns. */
typedef struct T {
  int x;
} T;
struct node {
  int v;
};
union u {
  int a;
};
typedef unsigned long size_t;

struct node *node(int);

int first(struct node *node) { return node->v; }

struct s {
  int a;
} s;

int use_s(void) { return s.a; }

int second(T *T) { return T->x; }

int sizes(size_t size, int i) { return (int)size + i; }

int a_name_longer_than_its_type;

union u u;

int use_u(void) { return u.a; }

int arrays(void) {
  T T[2];
  return T[0].x;
}

int call(void) { return node(1)->v; }
