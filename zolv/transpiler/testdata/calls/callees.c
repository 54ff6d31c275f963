// The shapes a called expression takes, for the callee-name tests.
struct ops {
  int (*fn)(int);
};

int twice(int x) { return x * 2; }
int (*table[2])(int);

int callees(struct ops s, struct ops *ps, int (*fp)(int), int x) {
  twice(x);
  (twice)(x);
  (*fp)(x);
  _Generic(x, int: twice)(x);
  ((int (*)(int))fp)(x);
  ((int (*)(int))0)(x);
  table[0](x);
  s.fn(x);
  ps->fn(x);
  return 0;
}
