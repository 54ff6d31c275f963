// One function per kind of signature the translation meets.
int twice(int x) { return 2 * x; }

double half(double d) { return d / 2; }

int first(const char *text) { return text[0]; }

int sum(int count, ...) { return count; }

void nothing(void) { return; }

int _(int v) { return v; }

int empty(void) {}

int apply(int (*f)(const char *, ...)) { return f("x"); }

// Before C23, empty parentheses leave the parameters unspecified, unlike (void).
int noproto() { return 1; }

int wide(__int128 v) { return 0; }

__int128 big(void) { return 0; }

// pick takes nothing and returns a pointer to a function of three ints.
int (*pick(void))(int, int, int) { return 0; }
