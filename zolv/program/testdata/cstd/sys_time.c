/*
 * Fills a timeval with gettimeofday and returns that call's status.
 */
#include <sys/time.h>

int main(void) {
  struct timeval tv;
  return gettimeofday(&tv, 0);
}
