// No include guard: both inputs include it.
int shared_value(void);
