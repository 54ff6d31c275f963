// C++ forms the reader knows.
extern "C" int cfunc(int);
class Counter {
 public:
  Counter() : count(0) {}
  int next() { return ++this->count; }
 private:
  int count;
};
int use() {
  Counter c;
  return c.next();
}
struct Guard {
  ~Guard() {}
};
namespace tally {
int total;
}
