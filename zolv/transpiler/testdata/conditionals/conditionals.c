// Conditional expressions, the GNU ?: and parentheses.
#define NULL ((void *)0)
#define MAX(a, b) ((a) > (b) ? (a) : (b))

int h(void);
void g(void);
void other(void);

int value(int x) { return x > 0 ? 1 : 2; }

double converted(int x, double d) { return x ? d : x; }

void void_form(int x) { x ? g() : other(); }

void void_cast(int x) { x ? (void)h() : g(); }

int null_condition(void) { return NULL ? 1 : 2; }

int gnu_call(void) {
  int b = h() ?: 7;
  return b;
}

int gnu_pointer(int *p, int *q) {
  int *r = p ?: q;
  return r == p;
}

int twice(int x) { return ((x)); }

long widened(int x) { return (long)(x + 1); }

int nested_max(int x) { return MAX(MAX(MAX(MAX(x, 1), 2), 3), 4); }

// A parenthesised character, converted to the parenthesis's int.
int character(void) { return ('a') + 1; }

// A parenthesised comparison, void call, function and null pointer.
int not_converted(int x) {
  int b = (x > 0);
  (void)(g());
  b += (h)();
  int *p = (NULL);
  return b + (p == 0);
}

int ten(int x) { return ((((((((((x)))))))))); }

int twenty(int x) { return ((((((((((((((((((((x)))))))))))))))))))); }
