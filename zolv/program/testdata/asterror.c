/* A string literal that the dump reader cannot read, holding a comment end. */
const char *s = u8"*/";
