/* Exercises most of the declaration, statement, expression, type and
   attribute lines clang prints for C. */
#include <stdarg.h>
#include <stddef.h>

typedef unsigned short u16;
typedef int (*callback)(int);
typedef int array_t[4];

struct point { int x, y; };
union number { int i; double d; };
struct holder {
  union { int a; float b; };
  u16 small;
  unsigned flag : 3;
  /* A flexible array member has to come last and adds no elements to the size of the struct. */
  char tail[];
} __attribute__((packed));

/* RED has no value of its own and so is 0. */
enum color { RED, GREEN = 5, BLUE = -2 };

extern int shared __attribute__((aligned(8)));
/* Repeats the declaration without the attribute; the alignment of 8 carries over from the one
   before. */
int shared;
_Alignas(16) static int aligned16;

/** Adds two numbers.
 * \param a the first
 * \param b the second
 */
int add(int a, int b);

_Noreturn void die(void);
void die(void) { for (;;) {} }

__attribute__((noinline, used, unused, warn_unused_result, const))
static int helper(int v) { return v * 2; }

__attribute__((format(printf, 1, 2), nonnull(1)))
int logf_(const char *fmt, ...);

__attribute__((malloc, alloc_size(1), returns_nonnull))
void *alloc(size_t n);

__attribute__((sentinel)) void list(int first, ...);
__attribute__((deprecated("old api"))) int old_api(void);
__attribute__((weak, visibility("hidden"))) int weak_fn(void) { return 1; }
__attribute__((annotate("note"), always_inline)) static inline int fast(int v) { return v; }
__attribute__((pure)) int pure_fn(int);
/* The mode attribute overrides the written type: DI makes this a 64-bit integer, not an int. */
__attribute__((mode(DI))) int wide;
int renamed(void) __asm__("other_name");
__attribute__((nothrow)) int quiet(void);
__attribute__((returns_twice)) int twice(void);
__attribute__((disable_tail_calls)) int no_tail(void);
__attribute__((not_tail_called)) int not_tail(void);
__attribute__((alloc_align(1))) void *aligned_alloc2(size_t a, size_t n);
__attribute__((format_arg(1))) const char *translate(const char *s);
typedef union { int *ip; long *lp; } __attribute__((transparent_union)) ptr_union;
/* C allows two functions of one name only with this attribute, so both declarations carry it. */
__attribute__((overloadable)) int over(int);
__attribute__((overloadable)) int over(double);
int (*fp)(int);
int knr();

int sum(int count, ...) {
  va_list ap;
  va_start(ap, count);
  int total = 0;
  for (int i = 0; i < count; i++) total += va_arg(ap, int);
  va_end(ap);
  return total;
}

int add(int a, int b) { return a + b; }

int main(void) {
  struct point p = {1, 2};
  struct point *pp = &p;
  union number n = {.d = 1.5};
  int arr[3] = {1};
  double big = 0.1234567891;
  char c = 'x';
  /* The octal escape \101 is the letter A in ASCII. */
  const char *s = "tab\there \"q\" \101";
  const int *w = (const int *)L"wide";
  int i = 0, j;
  j = i ? i : 2;
  /* The form without a middle operand yields i itself when it is not zero; here i is 0, so j
     becomes 3. */
  j = i ?: 3;
  j += 4;
  j = -i;
  i++;
  j = sizeof(struct point) + sizeof i;
  j = (int)big;
  j = pp->x + p.y + arr[0];
  j = offsetof(struct point, y);
  j = (int){7};
  j = (i + 1) * 2;
  struct point partial = {.y = 1};
  (void)partial;
  /* A statement expression has the value of its last statement, here 3. */
  j = ({ int t = 3; t; });
  j = _Generic(j, int: 1, default: 0);
  switch (j) {
    case 1: break;
    default: j = 0;
  }
  do { j--; } while (j > 0);
  /* Takes both branches: j enters as 0, becomes 1 and continues, then becomes 2 and breaks. The
     goto below is therefore taken. */
  while (j < 2) { j++; if (j == 1) continue; else break; }
  if (j) goto out;
  ;
out:
  __asm__("nop");
  (void)c; (void)s; (void)w; (void)n; (void)fp;
  /* With j = 2 the first three terms are 4, 2 and 3; __func__[0] adds the code of 'm'. */
  return helper(j) + fast(j) + sum(2, 1, 2) + __func__[0];
}
