/* Compiles only if X is defined from outside, as with -DX=1. */
int v = X;
