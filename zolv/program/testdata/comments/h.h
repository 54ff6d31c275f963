// In the header, before twice.
static int twice(int x) {
  // Inside twice.
  return 2 * x;
}
