// Typedefs of every kind: one declaration per case, named after the case.
typedef struct self_tag self_tag;
struct self_tag {
  int a;
};

typedef struct { int a; } one_line;
typedef struct
{
  int b;
} two_lines;
typedef
struct {
  int c;
} separate_lines;
typedef union { int i; float f; } one_line_union;
typedef union
{
  int i;
  char c;
} two_lines_union;
// Both names come from one unnamed struct: first is the record and first_pointer a pointer to it.
typedef struct { int a; } first, *first_pointer;

typedef int (*cmp_t)(const void *, const void *);
// Names the function type itself, whereas cmp_t names a pointer to a function.
typedef int function_t(int);

enum color { RED, GREEN };
typedef enum color color;
typedef enum num { ONE, TWO } num;
typedef enum { LOW, HIGH } level;

typedef int myint;
typedef int myint;
typedef myint count_t;
typedef unsigned long ulong_t;
typedef char *str;
typedef double real_t[2];

typedef int vec[3];
struct with_vec {
  // An array type behind a typedef: v holds three ints in place, just as w does.
  vec v;
  int w[3];
};

typedef __builtin_va_list my_va_list;

#line 1 "elsewhere.h"
// The #line directive above makes this declaration's reported location elsewhere.h.
typedef int elsewhere_t;
