/* Three functions with empty bodies, one after another. */
int good(void) {}

int boom(void) {}

int next(void) {}
