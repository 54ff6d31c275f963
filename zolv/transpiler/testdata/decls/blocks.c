/* Nested blocks, a discarded array read, and labels with and without a goto. */
int blocks(int *a, int i) {
  {
    { }
  }
  a[i];
  (i = 1);
  return 0;
}

int labels(int n) {
again:
  n--;
  if (n > 0) goto again;
unused:
  { }
type:
  { }
  goto type;
  return n;
}
