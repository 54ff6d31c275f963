// Records whose children NewStruct walks.

// Fields with an enumeration and a named record declared between them.
struct Places {
  int a;
  enum E { X, Y } e;
  struct In { int x; } in;
  int b;
};

// An anonymous union: an implicit field and one indirect field per member.
struct Anonymous {
  union {
    int a;
    float b;
  };
  int c;
};

/** A documented record with bit-fields and an attribute. */
#pragma pack(1)
struct Packed {
  /** The flags. */
  unsigned flags : 3;
  unsigned : 0;
  int tail;
} __attribute__((aligned(16)));
#pragma pack()

typedef union {
  int *i;
  float *f;
} __attribute__((transparent_union)) Transparent;

// Children that a record cannot hold as fields.
struct __attribute__((unused)) Unused {
  int a;
};

struct Asserted {
  int a;
  _Static_assert(sizeof(int) == 4, "int");
};

// A failure below a nested record.
struct Outer {
  struct Good { int g; } good;
  struct Bad {
    int b;
    _Static_assert(1, "bad");
  } bad;
};
