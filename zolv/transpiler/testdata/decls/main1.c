/* A main that takes only argc and returns literal 0. */
int main(int argc) { return 0; }
