// Address-of operands: plain variables of base types, records declared at
// file level and inside a function, typedef names, pointers and arrays.
struct file_rec {
  int a;
};
typedef struct file_rec file_rec_t;
typedef int myint;

void g(void *v) { (void)v; }

int main(void) {
  int x = 1;
  double d = 2.0;
  int *ptr = &x;
  struct file_rec fr;
  file_rec_t ft;
  myint mi = 3;
  struct local_rec {
    int b;
  } lr;
  int arr[3];
  g(&x);
  g(&x);
  g(&d);
  g(&ptr);
  g(&fr);
  g(&ft);
  g(&lr);
  g(&mi);
  g(&arr);
  g(&*ptr);
  return 0;
}
