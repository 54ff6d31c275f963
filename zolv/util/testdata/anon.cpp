// Unnamed C++ records, including one in a namespace, one reached through __typeof__ and a class.
struct { int a; } x; struct { float b; } y;
struct O { struct { int c; } in; union { int d; float e; }; };
struct { int f; } w; const __typeof__(w) &ref = w;
enum { RED, GREEN } colour;
namespace ns { struct { int g; } z; }
struct P { struct { union { int h; }; } deep; };
class { public: int k; } obj;
