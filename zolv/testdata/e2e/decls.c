// The counter of calls.
int counter = 0;

struct point {
  int x;
  int y;
};

typedef struct point point_t;

enum color { RED, GREEN, BLUE };

int twice(int x);

int twice(int x) { return 2 * x; }

double half(double d) { return d / 2; }

int first(const char *text) { return text[0]; }

int sum(int count, ...) { return count; }

void nothing(void) { counter++; }

extern int ext(int x) { return x; }

int _(int v) { return v; }

int été(int x) { return x; }

int (*pick(void))(int, int, int) { return 0; }

int after(void) { return 1; }

int main(int argc, char **argv) { return 0; }
