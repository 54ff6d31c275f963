// Unary operators: one case per function, named after the case.
#include <stdbool.h>

struct rec {
  int f;
  int arr[4];
  int *p;
};

typedef char *str;

int f(int v);
int g(int v) { return v; }

// Minus, plus and complement.
unsigned minus_unsigned(void) { return -1u; }
// Zero is its own negation, also in unsigned arithmetic.
unsigned minus_zero(void) { return -0u; }
int minus_var(int x) { return -x; }
// Wraps instead of going negative: with 32 bits, x = 1 gives 4294967295.
unsigned minus_unsigned_var(unsigned x) { return -x; }
unsigned complement(void) { return ~1u; }
unsigned plus(void) { return +1u; }
int extension(int x) { return __extension__(x + 1); }
double real(double d) { return __real d; }
// A real operand has an imaginary part of zero, so d does not affect the result.
double imag(double d) { return __imag d; }

// Logical not.
int not_int(int x) { return !x; }
int not_double(double d) { return !d; }
int not_pointer(int *p) { return !p; }
// The function name decays to a pointer that is never null, so the result is 0.
int not_function(void) { return !g; }
int not_function_pointer(int (*fp)(int)) { return !fp; }
int not_comparison(int a, int b) { return !(a < b); }
// Stores b in a first and then tests the stored value, so the result is 1 only when b is 0.
int not_assignment(int a, int b) { return !(a = b); }
int not_null(void) { return !(int *)0; }
int not_str(str s) { return !s; }
int not_bool(bool b) { return !b; }
int not_char_array(void) {
  char lb[4];
  // The array decays to its address, which is not null, so the result is 0 and the unset elements
  // are not read.
  return !lb;
}
int not_int_array(void) {
  int la[4];
  return !la;
}

// Address-of.
int *address_var(int x) { return &x; }
struct rec *address_record(void) {
  struct rec s;
  return &s;
}
void *address_local_record(void) {
  struct local {
    int v;
  } l;
  return &l;
}
void *address_array(void) {
  int arr[10];
  return &arr;
}
int *address_element(int *a) { return &a[3]; }
// The two operators cancel out: p is returned and nothing is loaded through it.
int *address_deref(int *p) { return &*p; }
int (*address_function(void))(int) { return &g; }
int *address_member_array(struct rec s) { return (int *)&s.arr; }
int *address_member(struct rec *r) { return &r->f; }

// Increments and decrements.
void inc_var(int i) { i++; }
void dec_var_prefix(int i) { --i; }
void inc_element(int *a, int i) { a[i]++; }
// s is a copy, so the caller's record keeps its value.
void inc_member(struct rec s) { s.f--; }
// Moves the local copy of the pointer by one int; the caller's pointer stays put.
void inc_pointer(int *p) { p++; }
void dec_pointer(int *p) { p--; }
void inc_member_pointer(struct rec s) { s.p++; }
