// for, while and do loops: headers with declarations, commas and chained
// assignments, increments of plain variables and of pointers, empty parts.
typedef char *str;

int next(void);
void use(int v);

int plain(int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) s += i;
  return s;
}

int declared(int n) {
  int s = 0;
  for (int i = 0; i < n; i++) s += i;
  return s;
}

int declared_two(int n) {
  int s = 0;
  for (int k = 0, m = 1; k < n; ++k) s += m;
  return s;
}

// A continue runs both increments.
int comma_header(int n) {
  int i, j, hits = 0;
  for (i = 0, j = n; i < j; i++, j--) {
    if (i == 1) continue;
    hits += 1;
  }
  return hits * 100 + i * 10 + j;
}

int three_increments(int n) {
  int i, j, k;
  for (i = 0, j = 0, k = 0; i < n; i++, j--, k += 2) use(k);
  return i + j + k;
}

// The chained assignment runs on every pass.
void chained_increment(void) {
  int i, j;
  for (i = 0; i < 5; i = j = i + 1) use(i * 10 + j);
}

void chained_init(void) {
  int i, j;
  for (i = j = 2; i < 5; i++) use(i + j);
}

void endless(void) {
  for (;;) {
    if (next()) break;
  }
}

void empty_endless(void) {
  for (;;);
}

// No break leaves the loop: Go needs no return after it.
int forever(void) {
  for (;;) {
    if (next() > 3) return 1;
  }
}

// The break leaves the switch, not the loop.
int forever_switch(void) {
  for (;;) {
    switch (next()) {
    case 1:
      break;
    default:
      return 2;
    }
  }
}

int pointer_increment(str s, char *t) {
  int n;
  for (n = 0; n < 3; s++) n += 1;
  for (; n < 6; t++) n += 1;
  return n;
}

int comma_condition(void) {
  int c, i;
  for (i = 0; c = next(), c != 0; i++) use(c);
  return i;
}

int countdown(int x) {
  int n = 0;
  while (x > 0) {
    x -= 1;
    n += 2;
  }
  return n;
}

void empty_while(int x) {
  while (x);
}

int while_comma(void) {
  int c, n = 0;
  while (c = next(), c > 0) n += c;
  return n;
}

// Conditions that are calls, for a row that gives them statements.
int call_conditions(void) {
  int n = 0;
  while (next() > 0) n += 1;
  do n += 1; while (next());
  return n;
}

// A continue tests the condition.
int do_continue(void) {
  int i = 0, passes = 0;
  do {
    passes += 1;
    i += 1;
    if (i < 5) continue;
  } while (i < 3);
  return passes;
}

int do_once(void) {
  int passes = 0;
  do {
    passes += 1;
    if (passes == 1) continue;
  } while (0);
  return passes;
}

int do_comma(void) {
  int c, n = 0;
  do n += 1; while (c = next(), c > 0);
  return n;
}

void do_empty(int x) {
  do ; while (x);
}

// The body's own i shadows the header's, which shadows the outer one.
int shadowing(void) {
  int i = 100, s = 0;
  for (int i = 0; i < 3; i++) {
    int i = 50;
    s += i;
  }
  return i + s;
}

int nested_break(int n) {
  int i, j, s = 0;
  for (i = 0; i < n; i++) {
    for (j = 0; j < n; j++) {
      if (j > i) break;
      s += 1;
    }
  }
  return s;
}

// Loops and a switch inside an operand, which the operand translation may
// translate more than once.
int statement_expression(int n) {
  return ({
    int s = 0;
    do {
      s += n;
    } while (s < 10);
    switch (s) {
      int t;
    case 10:
      t = 1;
      s += t;
    }
    for (int i = 0; i < 2; i++) s += i;
    s;
  }) + 1;
}
