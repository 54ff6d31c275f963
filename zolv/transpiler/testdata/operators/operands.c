// Operands whose values the operand translator reads: one case per
// function, named after the case.
struct box {
  int f;
  int *q;
  int arr[3];
};

int f(int v);

// Unary operators that keep the dispatcher's translation.
int u1_minus(int x) { return -x; }
int u1_not(int x) { return !x; }
int *u1_addr(int x) { return &x; }
int u1_deref(int *p) { return *p; }
int u1_plus(int x) { return +x; }
int u1_compl(int x) { return ~x; }
int u2_literal(void) { return __extension__ 5; }

// A plain variable.
int u3_post_inc(int x) { return x++; }
int u3_pre_inc(int x) { return ++x; }
int u3_post_dec(int x) { return x--; }
int u3_pre_dec(int x) { return --x; }
int u3_extension(int x) { return __extension__ x; }

// Anything else.
int u5_extension(int x) { return __extension__(x); }
int *u6_post_inc(int *p) { return (p)++; }
int *u6_pre_inc(int *p) { return ++(p); }
int *u6_post_dec(int *p) { return (p)--; }
int *u6_element(int **pp, int i) { return pp[i]++; }
int *u6_member(struct box *b) { return b->q++; }
int *u6_deref(int **pp) { return (*pp)++; }
int u7_element(int *a, int i) { return a[i]++; }
int u7_pre_element(int *a, int i) { return ++a[i]; }
int u7_member(struct box b) { return b.f--; }
int u7_paren(int x) { return (x)++; }

// Compound assignments used as values.
int c1_variable(int x) { return x += 2; }
int c2_through_pointer(int *q, int v) { return *q += v; }
int c3_element(int *p, int i, int v) { return p[i] += v; }
int c3_member(struct box b) { return b.f <<= 1; }

// Parentheses, commas and assignments used as values.
int paren2(int x) { return ((x)); }
int comma_plain(int a, int b) { return (a, b); }
int comma_literal(int a, int b) { return (a = 1, b++); }
int comma_void(int x) { return ((void)0, x); }
int comma_call(int x) { return (f(x), x); }
int comma_nested(int x, int y, int z) { return (x = 1, y = z = 5, y + z); }
int assign_value(int x, int y) { return x = y; }
int assign_element(int *a, int i, int y) { return a[i] = y; }
int assign_deref(int *p, int y) { return *p = y; }
int assign_call(int y) { return *(int *)f(y) = y; }

// What the two searches look for.
int search_member(struct box b, struct box *p) { return b.f + p->f; }
int search_deref(int *p) { return *p; }
int search_sum(int *a, int i, int b) { return a[i] + b; }
int search_call(int x) { return f(x); }
int search_negative(void) { return ((-5)); }
int search_literal(void) { return 5; }
