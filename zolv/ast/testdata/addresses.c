/* Node addresses: references between nodes, a type clang dumps twice, a
 * label, a built-in named before it is dumped, and hexadecimal text that is
 * the user's. */
int counter;
int counter;
int twice(int v) { return v + v; }
int jump(int v) {
  if (v) goto out;
  v = 0x7fff0000;
out:
  return v;
}
typedef int number;
typedef int count;
const char *text = "0x7fff0000 \"in\" a string";
void fence(void) { __sync_synchronize(); }
