/* A user header whose name ends like the standard one. */
typedef int flag;
