// The library's names without its headers: every call takes the general
// path.
void *malloc(unsigned long);
void *calloc(unsigned long, unsigned long);
int printf(const char *, ...);

void without_headers(int n) {
  malloc(n * sizeof(int));
  calloc(n, sizeof(int));
  printf("one literal\n");
}
