// Types without a Go form, as results, parameters, locals, globals and
// fields.
_Complex float complex_global;
unsigned __int128 wide_global;
float __attribute__((vector_size(16))) vector_global;

struct holder {
  _Complex float c;
  unsigned __int128 w;
  float __attribute__((vector_size(16))) v;
};

_Complex float complex_f(_Complex float x) {
  _Complex float y;
  return x;
}

unsigned __int128 wide_f(unsigned __int128 x) {
  unsigned __int128 y;
  return x;
}

float __attribute__((vector_size(16))) vector_f(float __attribute__((vector_size(16))) x) {
  float __attribute__((vector_size(16))) y;
  return x;
}
