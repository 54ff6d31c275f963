// Pointer arithmetic and dereferences: one case per function, named after
// the case.
typedef int myint;

struct rec {
  int a;
  int *q;
  int **pp;
};

int *f(void);

// Dereferences: the pointer part and the index beside it.
int deref(int *p) { return *p; }
int deref_sum(int *p) { return *(p + 2); }
int deref_member(struct rec s) { return *s.q; }
int deref_call(void) { return *f(); }
int deref_twice(int **pp) { return **pp; }
int deref_member_twice(struct rec s) { return **s.pp; }
int deref_arrow(struct rec *r) { return *r->q; }
int deref_element(int **rows, int i) { return *rows[i]; }
int deref_cast(void *v) { return *(int *)v; }

// Integer parts keep C's conversions.
int deref_chars(int *p, unsigned char c) { return *(p + (c + c)); }
int deref_short(int *p, short s) { return *(p + s * 1000); }
int deref_mixed(int *p, int i, unsigned u) { return *(p + i + u); }
int deref_difference(int *p, int *q, int *r) { return *(p + (q - r)); }
int deref_integer_first(int *p, int n) { return *(n + p); }
int deref_back(int *p) { return *(p - 1); }
int deref_back_plus(int *p, int n) { return *(p - 1 + n); }

// Parts the split does not know.
int deref_conditional(int c, int *p, int *q) { return *(c ? p : q); }

// pointerArithmetic through the binary operator.
int *minus(int *p, int n) { return p - n; }
double *minus_double(double *d) { return d - 2; }
char *end_back(char *s, int n) { return s + n - 1; }
int *plus_difference(int *p, int a, int b) { return p + (a - b); }
myint *typedef_minus(myint *p) { return p - 1; }
void *void_minus(void *v, int n) { return v - n; }
void *void_plus(void *v, int n) { return v + n; }
int compare_end(int *p, int *a, int n) { return p < a + n; }

int local_record(void) {
  struct local {
    int x;
  };
  struct local *l = 0;
  return (l - 1)->x;
}
