/*
 * Makes calls around and inside a nested block; main exits with 0 because 2 + 3 is 5.
 */
#include <stddef.h>

void say(const char *text, char mark) { (void)text; (void)mark; }

int sum(int a, int b) {
  int total = a + b;
  say(NULL, 'A');
  {
    int twice = total * 2;
    say("twice", 'B');
  }
  return total;
}

int main(void) {
  return sum(2, 3) == 5 ? 0 : 1;
}
