/* Applies sizeof and _Alignof to types, expressions and variable-length arrays, then shows
   statement expressions with and without a value. */
struct s {
  char c;
  int i;
  double d[3];
};

struct small {
  char c;
  short s[2];
};

typedef struct small small_t;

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
  /* The terminating null counts, so this is 4. */
  sizeof "abc";
  sizeof(int[n]);
  /* Computed at run time from n. */
  sizeof vla;
}

void alignments(void) {
  _Alignof(double);
  _Alignof(int[4]);
  __alignof__(struct s);
  _Alignof(small_t[3]);
  _Alignof(struct small *);
  _Alignof(long double);
  __alignof__(char);
}

void statements(void) {
  ({ int t = f(); t * 2; });
  ({ g(); });
  ({ int t = f(); if (t) h(); });
  ({});
}
