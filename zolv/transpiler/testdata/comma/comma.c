/* Comma operators over assignments, a chain of calls and bare literals. */
int a, b;
int f(void) { return 0; }
int g(void) { return 1; }
int h(void) { return 2; }
void commas(void) {
  a = 1, b = 2;
  f(), g(), h();
  1, 2;
}
