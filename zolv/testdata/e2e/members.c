// Member access through records, unions, unnamed members and the C
// library's struct tm; subscripts in every order.
#include <stdio.h>
#include <time.h>

// Writes nested fields directly and reads them back through pointers, or the reverse, so both
// forms must reach the same storage. main goes from records and unions to struct tm, a linked list
// and array subscripts, printing after each step.
struct point {
  int x;
  int y;
};

union num {
  int i;
  float f;
  unsigned char bytes[4];
};

struct shape {
  int kind;
  union {
    int radius;
    float side;
  };
  struct {
    int w;
    int h;
  } size;
  struct point corner;
  union num n;
};

struct list {
  struct list *next;
  int v;
};

static int area(struct shape *s) { return s->size.w * s->size.h; }

int main(void) {
  struct shape s;
  s.kind = 1;
  s.radius = 7;
  s.size.w = 3;
  s.size.h = 4;
  s.corner.x = 10;
  s.corner.y = 20;
  s.n.i = 0x01020304;
  struct shape *ps = &s;
  printf("%d %d %d %d\n", ps->kind, ps->radius, area(ps), ps->corner.y);
  // On a little-endian target the low byte comes first, so this prints 4 and 1.
  printf("%d %d\n", s.n.bytes[0], ps->n.bytes[3]);
  ps->n.f = 1.5f;
  printf("%.2f\n", s.n.f);
  // side shares its storage with radius, which therefore had to be printed before this write.
  ps->side = 2.25f;
  printf("%.2f\n", s.side);

  struct tm t;
  t.tm_year = 124;
  t.tm_mon = 1;
  t.tm_mday = 29;
  struct tm *pt = &t;
  printf("%d-%d-%d\n", pt->tm_year + 1900, pt->tm_mon + 1, pt->tm_mday);

  struct list a, b, c;
  a.next = &b;
  b.next = &c;
  a.v = 1;
  b.v = 2;
  c.v = 3;
  printf("%d %d\n", a.next->v, a.next->next->v);
  a.next->next->v = 30;
  printf("%d\n", c.v);

  int arr[5];
  for (int i = 0; i < 5; i++) arr[i] = i * i;
  int *mid = arr + 2;
  // mid points at arr[2], so the values are arr[1], arr[3], arr[1] and arr[2]: 1 9 1 4.
  printf("%d %d %d %d\n", mid[-1], 1[mid], arr[3 > 2], 2[arr]);
  return 0;
}
