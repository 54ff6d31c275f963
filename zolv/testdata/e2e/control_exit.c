// main's status computed by loops and switches.
int main(void) {
  // The first loop leaves 19, so its break is not taken; the countdown adds 3 + 2 + 1, and main
  // returns 25.
  int status = 0;
  for (int i = 0; i < 10; i++) {
    switch (i % 4) {
    case 0:
      status += 1;
      break;
    case 1:
      continue;
    case 2:
      status += 2;
    default:
      status += 3;
    }
    if (status > 20) break;
  }
  int n = 0;
  do {
    n += 1;
  } while (n < 3);
  while (n > 0) {
    status += n;
    n -= 1;
  }
  return status > 0 ? status : 1;
}
