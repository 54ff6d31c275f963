// Unions of the union tests: their members become accessors over one block.
union number {
  int i;
  float f;
};

union wide {
  double d;
  char bytes[8];
  long l;
};

union holder {
  int *p;
  long l;
  void *v;
};

union keywords {
  int type;
  float range;
};

union anonymous {
  struct {
    int a;
    int b;
  };
  long whole;
};

struct point {
  int x;
  int y;
};

typedef union number number_t;

int main() {
  union number n;
  number_t t;
  union number *pn = &n;
  struct point pt;
  n.i = 1;
  t.f = 2.0f;
  pn->i = 3;
  pt.x = 4;
  return 0;
}
