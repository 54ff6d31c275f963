// C library functions declared by hand, without their headers: the calls
// take the general path and the references keep their names.
void *malloc(unsigned long size);
void qsort(void *base, unsigned long count, unsigned long size, int (*compare)(const void *, const void *));
int printf(const char *format, ...);
double sqrt(double x);

int compare(const void *a, const void *b) { return 0; }

void without_headers(int n, int *a) {
  malloc(n);
  qsort(a, n, sizeof(int), compare);
  printf("one literal\n");
  double (*root)(double) = sqrt;
}
