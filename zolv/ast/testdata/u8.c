/* A form the reader does not read: a UTF-8 string literal. */
const char *e = u8"\u00e9";
