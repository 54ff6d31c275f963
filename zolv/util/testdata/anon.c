/* Unnamed C records in varied positions; x and y share a line, so only columns separate them. */
struct { int a; } x; struct { float b; } y;
struct O { struct { int c; } in; union { int d; float e; }; };
__attribute__((aligned(8))) struct { int f; } w;
enum { RED, GREEN } colour;
typedef
  struct {
    int g;
  } Multi;
struct P { struct { union { int h; }; } deep; };
void take(struct { int i; } *p);
struct { int j; } arr[4], *ptr;
