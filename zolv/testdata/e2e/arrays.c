// Arrays without initial values have every element, in every dimension.
int g[3][4];
char buf[16];
