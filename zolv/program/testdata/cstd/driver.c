/* The C half of the snippet behaviour check: the same calls as driver.go,
 * answered by the C library, in the same order and line format. It runs in
 * the C locale (setlocale is never called).
 *
 * Snippets without a C function of their own are checked against what
 * stands for them in C: the variants of glibc's internal names against the
 * base function, BoolToInt against x != 0, the signbit-of-double snippet
 * against the compiler's builtin.
 *
 * With the argument "assert" it fails an assertion the way assert() does,
 * which prints the message and aborts. The test builds it as a.out, the
 * program name the message carries. */
#include <assert.h>
#include <ctype.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Operands are kept as bit patterns so that each one is exact and does not depend on how a decimal
   literal is converted. D() turns an entry into a double. The three-operand loops run over every
   triple, so 15 entries give 3375 lines per function, and each added entry makes the output grow
   quickly. */
static const uint64_t doubleBits[] = {
    0x0000000000000000ULL, 0x8000000000000000ULL, 0x3fe0000000000000ULL, 0xbfe0000000000000ULL,
    0x3ff0000000000000ULL, 0xbff0000000000000ULL, 0x4004000000000000ULL, 0xc004000000000000ULL,
    0x3fb999999999999aULL, 0xc01d000000000000ULL, 0x7e37e43c8800759cULL, 0x0000000000000001ULL,
    0x7ff0000000000000ULL, 0xfff0000000000000ULL, 0x7ff8000000000000ULL,
};
static const uint32_t floatBits[] = {
    0x00000000, 0x80000000, 0x3f000000, 0xbf000000, 0x3f800000, 0xbf800000,
    0x40200000, 0xc0200000, 0x3dcccccd, 0x406ccccd, 0xc0e80000, 0x41200000,
    0x42b10000, 0x7149f2ca, 0x00000001, 0x7f800000, 0xff800000, 0x7fc00000,
};
/* Works on arrays only; on a pointer it would divide the pointer's size instead. */
#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

/* Halfway values go away from zero: 0.5 gives 1, 2.5 gives 3 and -2.5 gives -3.
   0.49999999999999994 must give 0, where adding 0.5 and cutting off would give 1, because that sum
   rounds up to 1.0. The last two give 2147483647 and -2147483648, the ends of the 32-bit range, so
   they fit even a 32-bit long. */
static const double roundDoubles[] = {0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, 3.7, -3.7,
                                      1e9 + 0.5, -1e9 - 0.5, 2147483646.5, -2147483647.5};
/* The last pair is 2^23 - 0.5 and its negative, the largest size at which a float still has a
   half; they round to 8388608 and -8388608. */
static const float roundFloats[] = {0, 0.5f, 1.5f, 2.5f, -0.5f, -1.5f, -2.5f, 0.49999997f, 3.7f, -3.7f,
                                    8388607.5f, -8388607.5f};
/* Kept apart because the results need 64 bits; main passes them to the llround family only. The
   first is 2^52 - 0.5, the largest double with a half. */
static const double roundLongLongs[] = {4503599627370495.5, -4503599627370495.5, 1e18, -1e18};

/* Copying the bytes keeps the bits as they are; a cast from the integer would convert its value
   instead. */
static double D(size_t i) {
  double x;
  memcpy(&x, &doubleBits[i], sizeof x);
  return x;
}

static float F(size_t i) {
  float x;
  memcpy(&x, &floatBits[i], sizeof x);
  return x;
}

/* The hex digits of a double's or float's bits, or "nan". */
static const char *d(double x, char *buffer) {
  uint64_t bits;
  /* NaNs all print as one word, since the sign and payload of a computed NaN may differ between
     implementations. Otherwise the buffer needs 17 bytes, 16 digits and the terminator. */
  if (isnan(x)) return "nan";
  memcpy(&bits, &x, sizeof bits);
  sprintf(buffer, "%016llx", (unsigned long long)bits);
  return buffer;
}

/* Float counterpart of d with eight digits. Passing a float to d would widen it and print the bits
   of the double. */
static const char *f(float x, char *buffer) {
  uint32_t bits;
  if (isnan(x)) return "nan";
  memcpy(&bits, &x, sizeof bits);
  sprintf(buffer, "%08x", (unsigned)bits);
  return buffer;
}

/* True for 0 and -0 in either order. The two compare equal, so signbit is needed to tell them
   apart. */
static int mixedZeros(double x, double y) { return x == 0 && y == 0 && signbit(x) != signbit(y); }

/* The long double functions get a double signature so that they fit the same tables as the others.
   Results are narrowed back to double; for fmal that is a second rounding where long double is
   wider. */
static double fmaxlD(double x, double y) { return (double)fmaxl(x, y); }
static double fminlD(double x, double y) { return (double)fminl(x, y); }
static double fdimlD(double x, double y) { return (double)fdiml(x, y); }
static double fmalD(double x, double y, double z) { return (double)fmal(x, y, z); }

/* Fixed signatures for the classification calls, so that main can keep them in tables; the long
   double forms widen their argument on the way in, which changes neither its class nor its sign. */
static int isinfD(double x) { return __isinf(x); }
static int isinflD(double x) { return __isinfl(x); }
static int signbitD(double x) { return __signbit(x); }
static int signbitdD(double x) { return __builtin_signbit(x); }
static int signbitlD(double x) { return __signbitl(x); }
static int isnanlD(double x) { return __isnanl(x); }
static int isnanD(double x) { return __isnan(x); }
static int isinfSignD(double x) { return __builtin_isinf_sign(x); }
static int isnanfF(float x) { return __isnanf(x); }
static int isinffF(float x) { return __isinff(x); }
static int signbitfF(float x) { return __signbitf(x); }

/* The base name and the two variant names of a glibc internal name. */
static void variants(const char *base, char names[3][64]) {
  /* For isnan this gives __isnan, __inline_isnan and __builtin_isnan. The bound 64 matches the row
     size of `names`. */
  snprintf(names[0], 64, "__%s", base);
  snprintf(names[1], 64, "__inline_%s", base);
  snprintf(names[2], 64, "__builtin_%s", base);
}

int main(int argc, char **argv) {
  /* One buffer for each d or f call within a single printf. The arguments are all evaluated before
     anything is printed, so two calls sharing a buffer would show the same digits. */
  char a[32], b[32], c[32], r[32];
  size_t i, j, k, v;

  if (argc == 2 && strcmp(argv[1], "assert") == 0) {
    /* Does not return: it prints the expression, file, line and function given here and aborts, so
       none of the output below appears. */
    __assert_fail("c > 0", "a.c", 3, "main");
  }

  {
    /* `zero` is 1 where the result for 0 against -0 is settled and can be compared, and 0 where
       such pairs are left out. */
    struct {
      const char *name;
      double (*fn)(double, double);
      int zero;
    } binary[] = {{"fmax", fmax, 0}, {"fmaxl", fmaxlD, 0}, {"fmin", fmin, 0},
                  {"fminl", fminlD, 0}, {"fdim", fdim, 1}, {"fdiml", fdimlD, 1}};
    for (k = 0; k < COUNT(binary); k++)
      for (i = 0; i < COUNT(doubleBits); i++)
        for (j = 0; j < COUNT(doubleBits); j++) {
          /* fmax and fmin may return either zero for 0 and -0, so the sign of the result is no
             basis for a comparison. */
          if (!binary[k].zero && mixedZeros(D(i), D(j))) continue;
          printf("%s %s %s = %s\n", binary[k].name, d(D(i), a), d(D(j), b), d(binary[k].fn(D(i), D(j)), r));
        }
  }
  {
    struct {
      const char *name;
      double (*fn)(double, double, double);
    } ternary[] = {{"fma", fma}, {"fmal", fmalD}};
    size_t l;
    for (k = 0; k < COUNT(ternary); k++) {
      /* The exact product is 1 - 2^-60, so a fused operation gives -2^-60. Rounding the product to
         double first would give 1 and then 0. */
      printf("%s error-term = %s\n", ternary[k].name, d(ternary[k].fn(1 + 0x1p-30, 1 - 0x1p-30, -1), r));
      for (i = 0; i < COUNT(doubleBits); i++)
        for (j = 0; j < COUNT(doubleBits); j++)
          for (l = 0; l < COUNT(doubleBits); l++)
            printf("%s %s %s %s = %s\n", ternary[k].name, d(D(i), a), d(D(j), b), d(D(l), c),
                   d(ternary[k].fn(D(i), D(j), D(l)), r));
    }
    printf("fmaf error-term = %s\n", f(fmaf(1 + 0x1p-12f, 1 - 0x1p-12f, -1), r));
    for (i = 0; i < COUNT(floatBits); i++)
      for (j = 0; j < COUNT(floatBits); j++) {
        /* 1e30 stays out of fmaf's products, as in driver.go. */
        if (F(i) == 1e30f || F(j) == 1e30f) continue;
        for (l = 0; l < COUNT(floatBits); l++)
          printf("fmaf %s %s %s = %s\n", f(F(i), a), f(F(j), b), f(F(l), c), f(fmaf(F(i), F(j), F(l)), r));
      }
  }
  {
    struct {
      const char *name;
      float (*fn)(float);
    } unary[] = {{"cbrtf", cbrtf}, {"sinhf", sinhf},   {"coshf", coshf},   {"tanhf", tanhf},
                 {"expf", expf},   {"erff", erff},     {"erfcf", erfcf},   {"log2f", log2f},
                 {"log1pf", log1pf}, {"expm1f", expm1f}, {"exp2f", exp2f}};
    for (k = 0; k < COUNT(unary); k++)
      for (i = 0; i < COUNT(floatBits); i++)
        printf("%s %s = %s\n", unary[k].name, f(F(i), a), f(unary[k].fn(F(i)), r));
  }
  {
    struct {
      const char *name;
      float (*fn)(float, float);
      int zero;
    } binary[] = {{"hypotf", hypotf, 1}, {"copysignf", copysignf, 1}, {"fminf", fminf, 0},
                  {"fmaxf", fmaxf, 0}, {"fdimf", fdimf, 1}};
    for (k = 0; k < COUNT(binary); k++)
      for (i = 0; i < COUNT(floatBits); i++)
        for (j = 0; j < COUNT(floatBits); j++) {
          if (!binary[k].zero && mixedZeros(F(i), F(j))) continue;
          printf("%s %s %s = %s\n", binary[k].name, f(F(i), a), f(F(j), b), f(binary[k].fn(F(i), F(j)), r));
        }
  }
  {
    char names[3][64];
    struct {
      const char *base;
      int (*fn)(double);
    } classes[] = {{"isinf", isinfD},       {"isinfl", isinflD}, {"signbit", signbitD}, {"signbitd", signbitdD},
                   {"signbitl", signbitlD}, {"isnanl", isnanlD}, {"isnan", isnanD}};
    struct {
      const char *base;
      int (*fn)(float);
    } floatClasses[] = {{"isnanf", isnanfF}, {"isinff", isinffF}, {"signbitf", signbitfF}};
    /* Each function is printed under all three of its names; `v` changes only the label. The
       result is reduced by != 0 because these calls promise just zero or nonzero, and __isinf for
       one gives -1 for negative infinity. */
    for (k = 0; k < COUNT(classes); k++) {
      variants(classes[k].base, names);
      for (v = 0; v < 3; v++)
        for (i = 0; i < COUNT(doubleBits); i++)
          printf("%s %s = %d\n", names[v], d(D(i), a), classes[k].fn(D(i)) != 0);
    }
    variants("builtin_isinf_sign", names);
    /* Printed without the reduction to 0 or 1, since the sign is the point: 1 for positive and -1
       for negative infinity. */
    for (v = 0; v < 3; v++)
      for (i = 0; i < COUNT(doubleBits); i++) printf("%s %s = %d\n", names[v], d(D(i), a), isinfSignD(D(i)));
    for (k = 0; k < COUNT(floatClasses); k++) {
      variants(floatClasses[k].base, names);
      for (v = 0; v < 3; v++)
        for (i = 0; i < COUNT(floatBits); i++)
          printf("%s %s = %d\n", names[v], f(F(i), a), floatClasses[k].fn(F(i)) != 0);
    }
    variants("nanf", names);
    /* The float NaN is widened to double for d, which prints it as nan either way. */
    for (v = 0; v < 3; v++) printf("%s = %s\n", names[v], d(nanf(""), r));
    variants("inff", names);
    for (v = 0; v < 3; v++) printf("%s = %s\n", names[v], f(__builtin_inff(), r));
  }

  for (i = 0; i < COUNT(roundDoubles); i++) {
    double x = roundDoubles[i];
    printf("lround %s = %ld\n", d(x, a), lround(x));
    printf("lroundl %s = %ld\n", d(x, a), lroundl(x));
    printf("llround %s = %lld\n", d(x, a), llround(x));
    printf("llroundl %s = %lld\n", d(x, a), llroundl(x));
  }
  for (i = 0; i < COUNT(roundLongLongs); i++) {
    double x = roundLongLongs[i];
    printf("llround %s = %lld\n", d(x, a), llround(x));
    printf("llroundl %s = %lld\n", d(x, a), llroundl(x));
  }
  for (i = 0; i < COUNT(roundFloats); i++) {
    float x = roundFloats[i];
    printf("lroundf %s = %ld\n", f(x, a), lroundf(x));
    printf("llroundf %s = %lld\n", f(x, a), llroundf(x));
  }

  {
    /* The comparison gives exactly 0 or 1, so -5 and 7 both print 1. */
    const int truths[] = {0, 1, -5, 7};
    for (i = 0; i < COUNT(truths); i++) printf("BoolToInt %d = %d\n", truths[i], truths[i] != 0);
  }
  {
    int ch;
    /* Covers the whole range these functions accept: EOF, which is -1 in glibc, and the unsigned
       char values. Other arguments would be undefined. */
    for (ch = -1; ch <= 255; ch++) {
      printf("tolower %d = %d\n", ch, tolower(ch));
      printf("toupper %d = %d\n", ch, toupper(ch));
    }
  }
  {
    char names[3][64];
    variants("ctype_b_loc", names);
    /* glibc returns the address of a pointer to its class table, hence the double dereference. The
       entries are printed as raw bit masks and depend on the locale. */
    for (v = 0; v < 3; v++)
      for (i = 0; i < 256; i++) printf("%s %zu = %d\n", names[v], i, (*__ctype_b_loc())[i]);
  }

  {
    /* The size counts bytes, so three of the five ints are copied and the line reads 1 2 3 0 0. */
    int src[5] = {1, 2, 3, 4, 5}, dst[5] = {0};
    memcpy(dst, src, 3 * sizeof(int));
    printf("memcpy int = %d %d %d %d %d\n", dst[0], dst[1], dst[2], dst[3], dst[4]);
  }
  {
    double src[3] = {1.5, -2, 3.25}, dst[3] = {0};
    memcpy(dst, src, sizeof src);
    printf("memcpy double = %s %s %s\n", d(dst[0], a), d(dst[1], b), d(dst[2], c));
  }
  {
    char src[6] = "hello", dst[8] = {0};
    /* Six bytes take the terminator along with the five letters. */
    memcpy(dst, src, 6);
    printf("memcpy char = \"%.5s\"\n", dst);
  }
  {
    long la[3] = {7, 8, 9}, lb[3] = {0};
    memcpy(lb, la, sizeof la);
    printf("memcpy long = %ld %ld %ld\n", lb[0], lb[1], lb[2]);
  }
  {
    int *grown = malloc(3 * sizeof(int)), *shrunk = malloc(3 * sizeof(int));
    double *doubles = malloc(2 * sizeof(double));
    char *chars = malloc(4);
    for (i = 0; i < 3; i++) grown[i] = shrunk[i] = (int)i + 1;
    doubles[0] = 1.5;
    doubles[1] = 2.5;
    memcpy(chars, "abc", 4);
    /* realloc keeps the contents up to the smaller of both sizes. The lines below therefore print
       only the elements that survive: all three after growing, the first two after shrinking. The
       added space holds no defined values and is not read. */
    grown = realloc(grown, 5 * sizeof(int));
    shrunk = realloc(shrunk, 2 * sizeof(int));
    doubles = realloc(doubles, 4 * sizeof(double));
    chars = realloc(chars, 10);
    printf("realloc int grow = %d %d %d\n", grown[0], grown[1], grown[2]);
    printf("realloc int shrink = %d %d\n", shrunk[0], shrunk[1]);
    printf("realloc double grow = %s %s\n", d(doubles[0], a), d(doubles[1], b));
    printf("realloc char grow = \"%.3s\"\n", chars);
    free(grown);
    free(shrunk);
    free(doubles);
    free(chars);
  }
  return 0;
}
