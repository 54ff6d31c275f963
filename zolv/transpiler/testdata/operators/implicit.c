// Implicit conversions: one case per function, named after the case.
#include <stddef.h>
#include <stdint.h>

struct box {
  int f;
  int arr[3];
};

typedef int (*__compar_fn_t)(const void *, const void *);

int f(int v);
int order(const void *a, const void *b);
void sort(void *base, size_t n, size_t size, __compar_fn_t compare);

// The operand translator's own rules.
long member(struct box b) { return b.f; }
long literal(void) { return 5; }
int *integral_to_pointer(long n) { return n; }
void *bit_cast(int *p) { return p; }
const char *normalised(char *s) { return s; }
// The complement is taken as int and then converted, so x = 0 gives -1 and returns the largest
// unsigned value.
unsigned complement(int x) { return ~x; }
char negative_char(void) { return -5; }
char negative_char_paren(void) { return ((-5)); }
char negative_variable(int x) { return -x; }
long pointer_to_long(int *p) { return p; }
int pointer_to_int(int *p) { return p; }
double variable(int a) { return a; }
int *null_pointer(void) { return NULL; }
// Takes no arguments and returns a pointer to a function from int to int; the name f turns into
// that pointer by itself.
int (*function(void))(int) { return f; }
// The literal has static storage, so the pointer stays valid after the return.
const char *decay(void) { return "abc"; }

// The cast translator's rules.
int *null_literal(void) { return 0; }
unsigned minus_one(void) { return -1; }
// a must hold at least three ints. order has exactly the signature of __compar_fn_t, so it passes
// without a cast.
void comparison(int *a) { sort(a, 3, sizeof(int), order); }
unsigned char *bit_cast_bytes(int *p) { return p; }
int *integral_element(long *a) { return a[1]; }
double literal_double(void) { return 1; }
size_t typedef_target(int x) { return x; }
uintptr_t system_typedef(unsigned long x) { return x; }
long widen(int x) { return x; }
// The array decays to a pointer to its first element inside *b, so the result is usable only as
// long as that box exists.
int *array_field(struct box *b) { return b->arr; }
