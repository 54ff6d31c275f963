/* A struct and a union ahead of an empty function. */
struct one { int a; };

union two { int b; float c; };

int between(void) {}
