// A class with public fields, then a redeclaration that adds no members.
class Shape {
 public:
  int sides;
  double area[2];
};

class Shape;
