/* A user header with a function body gets its own copy. */
static int hdr(const char *s) {
  return s != 0;
}
