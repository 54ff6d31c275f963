/* Spreads parameters, arguments and conditions over lines; one line holds two statements. */
int g(int a, int b);
int
f(int a, int b)
{
  int y = g(a,
            b); int z = 3;
  if (a &&
      b) {
    return y;
  }
  return z;
}
