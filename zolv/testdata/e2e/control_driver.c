// Prints what the functions of control.c return over a table of inputs.
// control_driver.go prints the same for the translated functions.
#include <stdio.h>
#include <stdlib.h>

int grade(int score);
int sign(int x);
int sum_to(int n);
int comma_loop(int n);
int chained(int n);
int shadow(int n);
int digits(int n);
int collatz(int n);
int do_continue(int limit);
int do_once(int x);
int pairs(int n);
int fall(int x);
int default_middle(int x);
int stacked(int x);
int char_class(char ch);
int switch_loop(int n);
int kind(int c);
int max3(int a, int b, int c);
double half_or_zero(int x);
int gnu(int x);
int void_branches(int x);
void release(char *p);
int deep(int x);
int macro_max(int x);

// 0 to 7 reach the switch cases and their defaults; 32, 48, 57, 65, 90, 97 and 122 are the blank
// and the ends of the digit and letter ranges in kind.
static const int inputs[] = {-3, 0, 1, 2, 3, 4, 5, 6, 7, 9, 27, 32, 48, 57, 65, 90, 97, 100, 122, 1000};

int main(void) {
  for (unsigned k = 0; k < sizeof inputs / sizeof inputs[0]; k++) {
    int x = inputs[k];
    printf("%d: grade %d sign %d sum_to %d comma_loop %d chained %d shadow %d digits %d\n", x, grade(x), sign(x),
           sum_to(x), comma_loop(x), chained(x), shadow(x), digits(x));
    // collatz ends only at 1: 0 stays 0 and -3 falls into a cycle of negative numbers, so neither
    // may be passed.
    printf("%d: collatz %d do_continue %d do_once %d pairs %d\n", x, x > 0 ? collatz(x) : 0, do_continue(x),
           do_once(x), pairs(x));
    printf("%d: fall %d default_middle %d stacked %d switch_loop %d kind %d char_class %d\n", x, fall(x),
           default_middle(x), stacked(x), switch_loop(x), kind(x), char_class((char)x));
    // x takes each position in max3 once, to reach its different branches.
    printf("%d: max3 %d %d %d half_or_zero %.3f gnu %d void_branches %d deep %d macro_max %d\n", x, max3(x, 3, 5),
           max3(5, x, 3), max3(3, 5, x), half_or_zero(x), gnu(x), void_branches(x), deep(x), macro_max(x));
  }
  // No table value converts to this character, so the '\xe9' case needs its own call, which
  // returns 1.
  printf("char_class %d\n", char_class((char)0xe9));
  // Null takes the (void)0 branch, an allocated block the free branch.
  release(NULL);
  release(malloc(4));
  return 0;
}
