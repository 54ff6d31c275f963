// The C library's type names: parameters, locals, casts, sizes and
// pointers of each.
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/types.h>
#include <time.h>

// Feeds fixed values through small helpers and prints the results, so that the width, signedness
// and conversions of each type show up as text. main keeps a few locals alive across writes
// through pointers, then narrows most wide results with casts to suit the printf formats.
static uint64_t mix(uint8_t a, int16_t b, uint32_t c, int64_t d) {
  // Adding 400 before the cast keeps the term non-negative for b from -400 up: main's call gives
  // 255 + 100 + 7 + 1000 = 1362.
  return (uint64_t)a + (uint64_t)(b + 400) + c + (uint64_t)d;
}

static size_t count(const uint8_t *p, size_t n) {
  size_t k = 0;
  for (size_t i = 0; i < n; i++) {
    if (p[i] != 0) k++;
  }
  return k;
}

static bool positive(ssize_t v) { return v > 0; }

int main(void) {
  uint8_t bytes[4];
  bytes[0] = 255;
  bytes[1] = 0;
  bytes[2] = 7;
  bytes[3] = 1;
  uint8_t *pb = bytes + 1;
  int16_t s = -300;
  uint32_t u = 4000000000u;
  int64_t big = 1234567890123LL;
  uint64_t total = mix(bytes[0], s, 7, 1000);
  size_t n = count(bytes, 4);
  ssize_t back = -2;
  uintptr_t tag = 12;
  // -2 + 5 is 3, so this is true; an unsigned type would have wrapped instead.
  bool yes = positive(back + 5);
  time_t when = 100;
  when += 5;
  uint32_t *pu = &u;
  *pu += 1;
  int16_t *ps = &s;
  *ps = (int16_t)(*ps * 2);
  printf("%d %d %u %lld\n", *pb, s, u, (long long)big);
  printf("%d %d %d %d %d\n", (int)total, (int)n, (int)back, (int)tag, yes);
  // s is -600 by now, so s + 1000 is 400, and the cast keeps 400 - 256 = 144.
  printf("%d %d\n", (int)when, (int)(uint8_t)(s + 1000));
  printf("%d %d %d %d %d\n", (int)sizeof(uint8_t), (int)sizeof(int16_t), (int)sizeof(uint32_t),
         (int)sizeof(int64_t), (int)sizeof(uint64_t));
  printf("%d %d %d %d\n", (int)sizeof(size_t), (int)sizeof(ssize_t), (int)sizeof(uintptr_t), (int)sizeof(time_t));
  return 0;
}
