// if statements: the child-list shapes clang 14 gives, else-if chains, and
// the conditions that need a conversion to bool.
#define NULL ((void *)0)

int next(void);
void a(void);
void b(void);
void c(void);

// [condition, then] and [condition, then, else].
void shapes(int x) {
  if (x > 1) a();
  if (x > 2) a(); else b();
}

void chain(int x, int y) {
  if (x) a();
  else if (y) b();
  else c();
}

// The comment stands before the nested if, which has no statement of its
// own to take it, so the else branch is a block.
void commented(int x, int y) {
  if (x) a();
  else /* before the nested if */ if (y);
}

// An else-if whose condition is a call, for a row that gives the call
// statements of its own.
void calls(int x) {
  if (x) a();
  else if (next()) b();
}

void null_condition(void) {
  if (NULL) a();
}

void empty_then(int x) {
  if (x);
}

void pointer(int *p) {
  if (p) a();
}

void floating(double d) {
  if (d) a();
}

void comparison(int x, int y) {
  if (x < y && y > 0) a();
}

int comma(void) {
  int c;
  if (c = next(), c > 0) return c;
  return 0;
}

// Both branches return, so Go needs no return after the if.
int both_return(int x) {
  if (x > 0) return 1;
  else return 2;
}
