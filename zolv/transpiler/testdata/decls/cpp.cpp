// A class, a struct, C linkage, an unnamed parameter and a lone semicolon.
class Klass {
 public:
  int x;
};

struct Plain {
  int y;
};

extern "C" {
int linked(int);
}

int unnamed(int, int b) { return b; }

;
