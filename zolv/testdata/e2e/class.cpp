// Declares a minimal C++ class with one public field.
class Counter {
 public:
  int count;
};
