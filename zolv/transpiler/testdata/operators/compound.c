// Compound assignments: one case per function, named after the case.
int plus(int x) {
  x += 2;
  return x;
}
int shift(int x) {
  x <<= 3;
  return x;
}
int *advance(int *p) {
  p += 2;
  return p;
}
int *back(int *p) {
  p -= 1;
  return p;
}
char next_char(char c) {
  c += 1;
  return c;
}
int scale(int x, double d) {
  x *= d;
  return x;
}
int scale_literal(int x) {
  x *= 1.5;
  return x;
}
int halve_unsigned(int i) {
  i /= 2u;
  return i;
}
int scale_value(int x, double d) { return x *= d; }
int scale_element(int *a, double d) { return a[0] *= d; }
