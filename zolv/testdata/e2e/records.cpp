// Declares a struct and a class beside a main that returns 0.
struct P { int x; int y; };
class C { public: int v; };
int main() { return 0; }
