/* Gives fixtures a record, functions and a typedef from a system folder. */
struct outside {
  int field;
};

static int outside_body(int x) { return x; }

int outside_prototype(int x);

typedef unsigned int outside_count;
