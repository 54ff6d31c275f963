int before;

// Above the variable.
int documented;

int after(void) {}
