/* More C forms: types, pragmas, comments and rarer attributes. */
#pragma pack(push, 2)
struct packed2 { char c; int i; };
#pragma pack(pop)

enum mode { OFF, ON };
enum mode current;
int table[];
int table[2] = {0};
;
_Static_assert(sizeof(int) == 4, "int size");
int noproto();
int takes(int values[]);
int takes(int values[]) { return values[0]; }
const volatile int cv = 1;
int * __attribute__((address_space(1))) spaced;
int (*paren_fn)(void);
int avail(void) __attribute__((availability(macos, introduced = 10.12, deprecated = 10.13, obsoleted = 10.14)));
int avail2(void) __attribute__((availability(ios, introduced = 9)));
__attribute__((overloadable, enable_if(1, "always"))) int chosen(int v);
float f_literal = 1e10f;
unsigned char uc = '\xff';
long double ld = 1.5L;

/**
 * A documented function.
 * <b>bold</b> and \c code.
 * \verbatim
 * raw text
 * \endverbatim
 * \brief short
 * \fn int documented(int)
 */
int documented(int v);
typedef enum mode mode_alias;
typedef const int const_int;
typedef int (*knr_pointer)();
typedef int open_array[];
typedef int __attribute__((address_space(1))) *space_pointer;
typedef void takes_array(int values[3]);
typedef int (paren_type)(int);
