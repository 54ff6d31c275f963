// What moving pointers forwards and backwards reads in C; the Go oracle
// test prints the same through the translator's support functions and
// inline forms.
#include <stdio.h>

typedef int myint;

struct rec {
  int a;
  double b;
};

int main(void) {
  int ints[6];
  unsigned char bytes[6];
  double reals[6];
  struct rec recs[6];
  myint mine[6];
  for (int i = 0; i < 6; i++) {
    ints[i] = i * 10;
    bytes[i] = 'a' + i;
    reals[i] = i * 1.5;
    recs[i].a = i;
    recs[i].b = i * 0.25;
    mine[i] = 100 + i;
  }
  int *p = ints + 3;
  printf("%d %d %d\n", (p - 2)[0], (p - 2)[1], (p + 1)[0]);
  unsigned char *c = bytes + 3;
  printf("%c %c\n", *(c - 3), *(c + 2));
  double *d = reals + 3;
  printf("%.2f %.2f\n", *(d - 1), *(d + 2));
  struct rec *r = recs + 3;
  printf("%d %.2f %d\n", (r - 2)->a, (r - 2)->b, (r + 1)->a);
  myint *m = mine + 3;
  printf("%d %d\n", *(m - 2), *(m + 1));
  void *v = bytes + 3;
  unsigned char *vb = (unsigned char *)(v - 2);
  unsigned char *vf = (unsigned char *)(v + 1);
  printf("%c %c\n", *vb, *vf);
  return 0;
}
