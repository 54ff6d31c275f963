/* Makes the exit status depend on the argument count: no arguments give 10 + 0 + 3 = 13, one gives
   20 + 1 + 3 = 24. */
int main(int argc, char **argv) { return argc * 10 + (argc > 1) + 7 / 2; }
