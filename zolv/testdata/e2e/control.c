// Control flow: if chains, the three loops with their headers, switches
// with fall-through, conditional expressions and parentheses.
// control_driver.c prints what each returns over a table of inputs;
// control_driver.go prints the same for the translated functions.
#include <stdlib.h>

#define MAX(a, b) ((a) > (b) ? (a) : (b))

int calls;
int total;

int counted(void) {
  calls += 1;
  return 5;
}

void bump(int n) { total += n; }

int grade(int score) {
  if (score >= 90) return 4;
  else if (score >= 80) return 3;
  else if (score >= 70) return 2;
  else if (score >= 60) return 1;
  return 0;
}

int sign(int x) {
  int s;
  if (x > 0) {
    s = 1;
  } else if (x < 0) {
    s = 0 - 1;
  } else {
    s = 0;
  }
  return s;
}

int sum_to(int n) {
  int s = 0;
  for (int i = 1; i <= n; i++) s += i;
  return s;
}

// The continue runs both increments.
int comma_loop(int n) {
  int i, j, hits = 0;
  for (i = 0, j = n; i < j; i++, j--) {
    if (i == 1) continue;
    hits += 1;
  }
  return hits * 100 + i * 10 + j;
}

// The chained assignment in the increment runs on every pass.
int chained(int n) {
  int i, j = 0, s = 0;
  for (i = 0; i < n; i = j = i + 1) s += i * 10 + j;
  return s;
}

// The header's i and the body's own i leave the outer one alone.
int shadow(int n) {
  int i = 100, s = 0;
  for (int i = 0; i < n; i++) {
    int i = 50;
    s += i + 1;
  }
  return i * 1000 + s;
}

int digits(int n) {
  int d = 0;
  while (n > 0) {
    n /= 10;
    d += 1;
  }
  return d;
}

int collatz(int n) {
  int steps = 0;
  while (n != 1) {
    if (n % 2 == 0) n /= 2;
    else n = 3 * n + 1;
    steps += 1;
  }
  return steps;
}

// The continue tests the condition.
int do_continue(int limit) {
  int i = 0, passes = 0;
  do {
    passes += 1;
    i += 1;
    if (i < 5) continue;
  } while (i < limit);
  return passes * 10 + i;
}

int do_once(int x) {
  int passes = 0;
  do {
    passes += 1;
    if (x) continue;
    passes += 10;
  } while (0);
  return passes;
}

int pairs(int n) {
  int s = 0;
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      if (j > i) break;
      s += i * j + 1;
    }
  }
  return s;
}

int fall(int x) {
  int r = 0;
  switch (x) {
  case 1:
    r += 1;
  case 2:
    r += 2;
    break;
  case 3:
    r += 3;
  default:
    r += 100;
  }
  return r;
}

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

int stacked(int x) {
  int r = 0;
  switch (x) {
  case 1:
  case 2:
  case 3:
    return 10;
  case 4: {
    int t = x * 2;
    r = t;
    break;
  }
  case 5:
    r = 7;
  case 6:
    r += 1;
    break;
  default:
    return 0 - 1;
  }
  return r;
}

int char_class(char ch) {
  switch (ch) {
  case '\xe9':
    return 1;
  case 'a':
    return 2;
  case ' ':
    return 3;
  }
  return 0;
}

int switch_loop(int n) {
  int s = 0;
  for (int i = 0; i < n; i++) {
    switch (i) {
    case 1:
      continue;
    case 2:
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

int max3(int a, int b, int c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

double half_or_zero(int x) { return x > 0 ? x / 2.0 : 0; }

// counted() is called once.
int gnu(int x) {
  calls = 0;
  int b = counted() ?: 7;
  int c = x ?: 9;
  return b * 100 + c * 10 + calls;
}

int void_branches(int x) {
  total = 0;
  calls = 0;
  x ? bump(1) : bump(2);
  x ? (void)counted() : bump(10);
  return total * 100 + calls;
}

void release(char *p) { p ? free(p) : (void)0; }

int deep(int x) { return ((((((((((((((((((((x + 1)))))))))))))))))))); }

int macro_max(int x) { return MAX(MAX(MAX(MAX(x, 1), 2), 3), 4); }
