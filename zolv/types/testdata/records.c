/* Records whose sizes the layout tests pin. */
struct P { char a; char *p; };
struct Q { int a; char b; };
struct R { char a; int b; char c; };
struct S { union { int a; float b; }; int c; };
union V { double d; char *p; };
struct W { union { double d; char *p; } u; int x; };
struct L { struct L *next; int v; };
struct list { struct list *next; };
struct Packed { char a; char b; char c[3]; };
