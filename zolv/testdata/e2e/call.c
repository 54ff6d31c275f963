/* Calls an empty function from main and exits with 0. */
void call(void) {}

int main(void) {
  call();
  return 0;
}
