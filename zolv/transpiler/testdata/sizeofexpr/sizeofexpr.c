struct s {
  char c;
  int i;
  double d[3];
};

int f(void);
void g(void);
void h(void);

void sizes(int n) {
  double x = 1;
  struct s value;
  int vla[n];
  sizeof(int);
  sizeof x;
  sizeof(struct s);
  sizeof value.d;
  sizeof "abc";
  _Alignof(double);
  sizeof(int[n]);
  sizeof vla;
}

void statements(void) {
  ({ int t = f(); t * 2; });
  ({ g(); });
  ({ int t = f(); if (t) h(); });
  ({});
}
