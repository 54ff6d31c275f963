/* Enumerations as C headers write them. */
enum { A, B, C };

enum color { RED = 5, GREEN, BLUE = -2, WHITE };

/* The conditions choose 4 and 2, so the names after them get 5 and 3. */
enum limits { SMALL = ((8) < 4 ? 8 : 4), AFTER_SMALL, LARGE = ((2) < 4 ? 2 : 4), AFTER_LARGE };

enum flags { FLAG_NONE, FLAG_BIG = 1 << 3, FLAG_NEXT, FLAG_LAST };

enum letters { LETTER_A = 'a', LETTER_B, LETTER_C };

enum single { ONLY };

/* MASK is -1, so AFTER_MASK is 0; MINUS_CHAR is -97. */
enum derived { FIRST = 3, ALSO_FIRST = FIRST, AFTER_FIRST, MASK = ~0, AFTER_MASK, MINUS_CHAR = -'a', AFTER_MINUS };

enum func { type = 1, range };

enum later;
enum later { LATE = 7 };
