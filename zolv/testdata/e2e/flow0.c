int main(void) {
  // jump to the end
  goto done;
done:
  __asm__("nop");
  return 0;
}
