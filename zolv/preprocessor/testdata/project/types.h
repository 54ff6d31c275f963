#ifndef USER_TYPES_H
#define USER_TYPES_H
// A user header that shares its name with system headers.
typedef long counter_t;
#endif
