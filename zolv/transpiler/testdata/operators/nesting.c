// Deeply nested operands: each level must not translate its operand
// again. Each function nests one form 30 or 40 levels deep.
long casts(long l) { return l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + (int)(l + 1))))))))))))))))))))))))))))); }
int parens(int x) { return ((((((((((((((((((((((((((((((((((((((((x)))))))))))))))))))))))))))))))))))))))); }
// Assignment groups to the right, so each level is the right operand of the one before.
// Translating that operand twice per level would double the work each time: 30 levels would take
// about a billion translations.
int assigns(int a) { return a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = a = 1; }
int compounds(int x) { return x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += x += 1; }
// The parentheses put the depth in the right operand; each left operand is a plain x.
int commas(int x) { return (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, (x, x)))))))))))))))))))))))))))))); }
// Without inner parentheses the comma groups to the left, so here the depth lies in the left
// operand.
int commas_left(int x) { return (x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x); }
