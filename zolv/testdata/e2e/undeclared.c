/* Fails to compile, because x is declared nowhere. */
int main(void) { return x; }
