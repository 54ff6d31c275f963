// Formatted and plain output of globals, literals and strings.
#include <stdio.h>

// Prints globals through printf, puts, putchar and fprintf, with one line going to stderr.
const char *greeting = "hello";
char label[] = "50%u";
int answer = 42;
int unset;
double ratio = 2.5;

int main(void) {
  printf("%d %u %x %c %s %.3f %e %%\n", answer, 7u, 255, 'A', greeting, ratio, ratio);
  printf("%u|%5u|%lf|%%u\n", 7u, 8u, ratio);
  // label is passed as an argument, so its percent sign prints literally.
  printf("unset %d, [%5d] [%-4d] [%s]\n", unset, answer, 7, label);
  puts(label);
  putchar('z');
  putchar('\n');
  fprintf(stdout, "to stdout %d\n", answer);
  fprintf(stderr, "to stderr %s\n", greeting);
  return 0;
}
