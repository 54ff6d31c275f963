// switch statements: fall-through, stacked labels, braces, labels in
// nested statements, statements before the first label, case ranges.
void a(void);
void b(void);
void c(void);
int f(int v);

// x = 1 runs a and falls through to b, x = 2 runs b alone, and other values run c.
void basic(int x) {
  switch (x) {
  case 1:
    a();
  case 2:
    b();
    break;
  default:
    c();
  }
}

void stacked(int x) {
  switch (x) {
  case 1:
  case 2:
    a();
  }
}

void braces(int x) {
  switch (x) {
  case 1: {
    a();
    break;
  }
  case 2:
    {
      b();
    }
    break;
  case 3:
    c();
  }
}

int returns(int x) {
  switch (x) {
  case 1:
    return 10;
  case 2:
    a();
    return 20;
  }
  return 0;
}

void last_break(int x) {
  switch (x) {
  case 1:
    a();
    break;
  }
}

// The default label stands in the middle and falls through like a case: 1 gives 111, 2 gives 100,
// 3 gives 1000, and an unmatched 7 gives 110.
int default_middle(int x) {
  int r = 0;
  switch (x) {
  case 1:
    r += 1;
  default:
    r += 10;
  case 2:
    r += 100;
    break;
  case 3:
    r += 1000;
  }
  return r;
}

void default_stacked(int x) {
  switch (x) {
  default:
  case 3: {
    a();
  }
  }
}

// For n = 5 the sum goes 10, 10, 20, 33, 1047: i = 1 adds nothing, and i = 4 adds 1000, then 4,
// then 10.
int in_loop(int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) {
    switch (i) {
    case 1:
      // Acts on the for loop, so the s += 10 after the switch is skipped.
      continue;
    case 2:
      // Leaves only the switch, so s += 10 still runs.
      break;
    case 4:
      s += 1000;
    default:
      s += i;
    }
    s += 10;
  }
  return s;
}

void jumps(int x) {
  switch (x) {
  case 1:
    goto out;
  case 2:
    a();
  }
out:
  c();
}

int comparison(int x) {
  switch (x > 0) {
  case 1:
    return 1;
  default:
    return 0;
  }
}

int char_tag(char ch) {
  switch (ch) {
  // Where char is signed, both this constant and a matching ch are -23, so the two must be widened
  // to int in the same way.
  case '\xe9':
    return 1;
  case 'a':
    return 2;
  }
  return 0;
}

void single(int x) {
  switch (x)
  case 1:
    a();
}

void nested(int x, int y) {
  switch (x) {
  case 1:
    switch (y) {
    case 1:
      a();
      break;
    case 2:
      b();
    }
    break;
  case 2:
    c();
  }
}

// The label inside the loop stays there.
void label_in_loop(int x) {
  // x = 2 jumps into the loop body past the test of x, and x = 1 enters through the test. Either
  // way a runs once, as x is then set to 0.
  switch (x) {
  case 1:
    while (x) {
    case 2:
      a();
      x = 0;
    }
  }
}

// Control enters at a label: the call never runs, the declaration is kept.
int before_label(int x) {
  switch (x) {
    int t;
    a();
  case 1:
    t = 1;
    return t;
  case 2:
    b();
  }
  return 0;
}

int kind(int c) {
  switch (c) {
  case '0' ... '9':
    return 1;
  case 'a' ... 'z':
  case 'A' ... 'Z':
    return 2;
  case ' ':
    return 3;
  default:
    return 0;
  }
}

// Ranges include both ends. An f(x) of 1 to 3 gives 11, 4 gives 10, and anything else gives 100.
int range_fallthrough(int x) {
  int r = 0;
  switch (f(x)) {
  case 1 ... 3:
    r += 1;
  case 4:
    r += 10;
    break;
  default:
    r += 100;
  }
  return r;
}
