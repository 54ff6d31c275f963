// Functions that each return one literal of their own type.

int char_A(void) { return 'A'; }
int char_newline(void) { return '\n'; }
int char_quote(void) { return '\''; }
int char_backslash(void) { return '\\'; }
int char_nul(void) { return '\0'; }
// Two bytes in one character constant: the type is int and the value implementation-defined; clang
// gives 0xc3 * 256 + 0xa9 = 50089.
int char_e_acute(void) { return '\xc3\xa9'; }

int int_zero(void) { return 0; }
int int_answer(void) { return 42; }
int int_largest(void) { return 2147483647; }

double double_two(void) { return 2.0; }
double double_half(void) { return 0.5; }
double double_million(void) { return 1e6; }
double double_whole(void) { return 123456.0; }
double double_small(void) { return 1e-5; }
double double_large(void) { return 1e21; }
// The smallest positive double, a subnormal whose bit pattern is 1.
double double_least(void) { return 5e-324; }
double double_largest(void) { return 1.7976931348623157e308; }
// Beyond the range of double, so the constant becomes infinity.
double double_infinite(void) { return 1e999; }

unsigned long long ull_largest(void) { return 18446744073709551615ULL; }

long long_ten(void) { return 10L; }
