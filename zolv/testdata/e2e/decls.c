// The counter of calls.
int counter = 0;

struct point {
  int x;
  int y;
};

typedef struct point point_t;

enum color { RED, GREEN, BLUE };

int twice(int x);

int twice(int x) { return 2; }

double half(double d) { return 0.5; }

int first(const char *text) { return 'a'; }

int sum(int count, ...) { return 0; }

void nothing(void) { return; }

// The body makes this a definition in spite of extern.
extern int ext(int x) { return 1; }

int _(int v) { return 3; }

// A name with letters outside ASCII.
int été(int x) { return x; }

// A function without parameters that returns a pointer to a function of three ints, here null.
int (*pick(void))(int, int, int) { return 0; }

int after(void) { return 1; }

int main(int argc, char **argv) { return 0; }
