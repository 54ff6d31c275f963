int placement(int n) {
  // above the block
  {
    1;
  }
  // before the label
again:
  2;
  if (n) goto again;
  3;
  __asm__("nop");
  4;
  (void)n;
  (void)(n);
  int a = 1, b = 2;
  for (;;) {
    break;
    continue;
  }
  goto type;
type:
  return a + b;
}

void call(void);

void calls(void) {
  call();
  5;
}
