/* Returns without a value, with one, and early from a branch. */
void nothing(void) { return; }

double half(void) { return 1.5; }

int two(void) { return 2; }

int main(void) {
  if (1) return 3;
  return 0;
}
