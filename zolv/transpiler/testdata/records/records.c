/* Record shapes from an incomplete type to nested, anonymous and function pointer members. */
struct Point;

struct plain { int x; double y; char *name; int type; };

/* Unnamed bit-fields only pad; no member can be accessed. */
struct bits { int : 3; int : 5; };

struct outer {
  struct { int a; } in;
  int after;
};

struct holder {
  union { int i; float f; };
  int tag;
};

union U { int i; double d; };

struct arrays { int m[4][5]; char tail[3]; };

struct callbacks { int (*f)(int); };

struct lastchild { int x; struct { int y; }; };

struct withenum {
  enum { RED, GREEN } color;
};
