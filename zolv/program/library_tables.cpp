// The C library function table and the type and variable tables.
#include "zolv/program/library_tables.h"

#include <string_view>

#include "zolv/version/settings.h"

namespace zolv::program {

namespace version = zolv::version;

// Supplies the translator's C-to-Go lookup data from function-local statics, each built on the
// first call and then handed out by const reference. Function rows keep the short "noarch."
// prefix, while the type and variable tables hold names with the full import path, joined by small
// helpers from the configured paths. The load order is a second view of the function table: it
// stores pointers into it, so that table must stay in place and unchanged. Values of the type
// table can themselves be keys, so one lookup may not reach a plain Go type.
const std::string& SupportPackagePath() {
  // As a function-local static the path is ready even when the initializer of another static asks
  // for it, which a string at namespace scope would not promise across source files.
  static const std::string path = std::string(version::kModulePath) + "/noarch";
  return path;
}

namespace {

// The qualified name of a support-package, terminal-control or system-call
// package member.
std::string noarch(std::string_view name) { return SupportPackagePath() + "." + std::string(name); }
// Joins the name as given, so it must already be the Go spelling. TCSANOW becomes the configured
// path, a dot and TCSANOW.
std::string termios(std::string_view name) {
  return std::string(version::kTermiosPath) + "." + std::string(name);
}
// TIOCGWINSZ is the one name that goes through here. The exit row in makeFunctionTable joins the
// same path itself, because it needs the path in the middle of a row's text.
std::string unixName(std::string_view name) {
  return std::string(version::kUnixPath) + "." + std::string(name);
}

// Builds a fresh table on each call, so other code goes through builtInFunctionDefinitions, which
// keeps a single one. Row order matters where a C name occurs twice with different targets: the
// noarch.Free row has to stay above the "_" row for free, or calls to free would no longer be
// dropped. The repeated sinh, cosh and tanh rows have equal targets, so their order makes no
// difference.
std::vector<HeaderRows> makeFunctionTable() {
  // The exit row of unistd.h splices this path into its text, and a std::string lets the literals
  // on both sides be joined with +. The full path is needed there because loading completes only
  // the "noarch." prefix; a short "unix.Exit" would not say which package to import.
  const std::string unix(version::kUnixPath);
  // The ldexp row calls the support package: math.Ldexp takes a Go int, while
  // the call passes a C int, which is a Go int32.
  return {
  {"signal.h",
    {
        "void (*signal(int , void (*)(int)))(int) -> noarch.Signal",
        "int raise(int ) -> noarch.Raise",
    }},
  {"errno.h",
    {
        "int * __errno_location(void ) -> noarch.ErrnoLocation",
    }},
  {"math.h",
    {
        "double acos(double) -> math.Acos",
        "double asin(double) -> math.Asin",
        "double atan(double) -> math.Atan",
        "double atan2(double, double) -> math.Atan2",
        "double ceil(double) -> math.Ceil",
        "double cos(double) -> math.Cos",
        "double cosh(double) -> math.Cosh",
        "double fabs(double) -> math.Abs",
        "double floor(double) -> math.Floor",
        "double fmod(double, double) -> math.Mod",
        "double remainder(double, double) -> math.Remainder",
        "double ldexp(double, int) -> noarch.Ldexp",
        "double log(double) -> math.Log",
        "double log10(double) -> math.Log10",
        "double pow(double, double) -> math.Pow",
        "double sin(double) -> math.Sin",
        "double sinh(double) -> math.Sinh",
        "double sqrt(double) -> math.Sqrt",
        "double tan(double) -> math.Tan",
        "double tanh(double) -> math.Tanh",
        "double copysign(double, double) -> math.Copysign",
        "long double copysignl(long double, long double) -> math.Copysign",
        "double expm1(double) -> math.Expm1",
        "long double expm1l(long double) -> math.Expm1",
        "double exp2(double) -> math.Exp2",
        "long double exp2l(long double) -> math.Exp2",
        "double exp(double) -> math.Exp",
        "long double expl(long double) -> math.Exp",
        "double erf(double) -> math.Erf",
        "long double erfl(long double) -> math.Erf",
        "double erfc(double) -> math.Erfc",
        "long double erfcl(long double) -> math.Erfc",
        "double log2(double) -> math.Log2",
        "long double log2l(long double) -> math.Log2",
        "double log1p(double) -> math.Log1p",
        "long double log1pl(long double) -> math.Log1p",
        "double asinh(double) -> math.Asinh",
        "float asinhf(float) -> noarch.Asinhf",
        "long double asinhl(long double) -> math.Asinh",
        "double acosh(double) -> math.Acosh",
        "float acoshf(float) -> noarch.Acoshf",
        "long double acoshl(long double) -> math.Acosh",
        "double atanh(double) -> math.Atanh",
        "float atanhf(float) -> noarch.Atanhf",
        "long double atanhl(long double) -> math.Atanh",
        "double sinh(double) -> math.Sinh",
        "long double sinhl(long double) -> math.Sinh",
        "double cosh(double) -> math.Cosh",
        "long double coshl(long double) -> math.Cosh",
        "double tanh(double) -> math.Tanh",
        "long double tanhl(long double) -> math.Tanh",
        "double cbrt(double) -> math.Cbrt",
        "long double cbrtl(long double) -> math.Cbrt",
        "double hypot(double, double) -> math.Hypot",
        "long double hypotl(long double, long double) -> math.Hypot",
    }},
  {"stdio.h",
    {
        "int _IO_getc(FILE*) -> noarch.Fgetc",
        "int _IO_putc(int, FILE*) -> noarch.Fputc",
        "int printf(const char*, ...) -> noarch.Printf",
        "int scanf(const char*, ...) -> noarch.Scanf",
        "int putchar(int) -> noarch.Putchar",
        "int puts(const char *) -> noarch.Puts",
        "FILE* fopen(const char *, const char *) -> noarch.Fopen",
        "int fclose(FILE*) -> noarch.Fclose",
        "int remove(const char*) -> noarch.Remove",
        "int rename(const char*, const char*) -> noarch.Rename",
        "int fputs(const char*, FILE*) -> noarch.Fputs",
        "FILE* tmpfile() -> noarch.Tmpfile",
        "char* fgets(char*, int, FILE*) -> noarch.Fgets",
        "void rewind(FILE*) -> noarch.Rewind",
        "int feof(FILE*) -> noarch.Feof",
        "char* tmpnam(char*) -> noarch.Tmpnam",
        "int fflush(FILE*) -> noarch.Fflush",
        "int fprintf(FILE*, const char*, ...) -> noarch.Fprintf",
        "int fscanf(FILE*, const char*, ...) -> noarch.Fscanf",
        "int fgetc(FILE*) -> noarch.Fgetc",
        "int fputc(int, FILE*) -> noarch.Fputc",
        "int getc(FILE*) -> noarch.Fgetc",
        "char * gets(char*) -> noarch.Gets",
        "int getchar() -> noarch.Getchar",
        "int putc(int, FILE*) -> noarch.Fputc",
        "int fseek(FILE*, long int, int) -> noarch.Fseek",
        "long ftell(FILE*) -> noarch.Ftell",
        "int fread(void*, int, int, FILE*) -> $0 = noarch.Fread(&1, $2, $3, $4)",
        "int fwrite(char*, int, int, FILE*) -> noarch.Fwrite",
        "int fgetpos(FILE*, int*) -> noarch.Fgetpos",
        "int fsetpos(FILE*, int*) -> noarch.Fsetpos",
        "int sprintf(char*, const char *, ...) -> noarch.Sprintf",
        "int snprintf(char*, int, const char *, ...) -> noarch.Snprintf",
        "int vsprintf(char*, const char *, ...) -> noarch.Vsprintf",
        "int vprintf(const char *, ...) -> noarch.Vprintf",
        "int vfprintf(FILE *, const char *, ...) -> noarch.Vfprintf",
        "int vsnprintf(char*, int, const char *, ...) -> noarch.Vsnprintf",
        "void perror( const char *) -> noarch.Perror",
        "ssize_t getline(char **, size_t *, FILE *) -> noarch.Getline",
        "int sscanf( const char *, const char *, ...) -> noarch.Sscanf",
    }},
  {"wchar.h",
    {
        "wchar_t * wcscpy(wchar_t*, const wchar_t*) -> noarch.Wcscpy",
        "int wcscmp(const wchar_t*, const wchar_t*) -> noarch.Wcscmp",
        "size_t wcslen(const wchar_t*) -> noarch.Wcslen",
    }},
  {"string.h",
    {
        "char* strcat(char *, const char *) -> noarch.Strcat",
        "char* strncat(char *, const char *, int) -> noarch.Strncat",
        "int strcmp(const char *, const char *) -> noarch.Strcmp",
        "char * strchr(char *, int) -> noarch.Strchr",
        "char * strstr(const char *, const char *) -> noarch.Strstr",
        "char* strcpy(const char*, char*) -> noarch.Strcpy",
        "char* strncpy(const char*, char*, int) -> noarch.Strncpy",
        "int strlen(const char*) -> noarch.Strlen",
        "char* __inline_strcat_chk(char *, const char *) -> noarch.Strcat",
        "char * memset(char *, char, unsigned int) -> noarch.Memset",
        "char * memmove(char *, char *, unsigned int) -> noarch.Memmove",
        "int memcmp(const char *, const char *, unsigned int) -> noarch.Memcmp",
        "const char * strrchr( const char *, int) -> noarch.Strrchr",
        "char * strdup(const char *) -> noarch.Strdup",
        "char * strerror(int ) -> noarch.Strerror",
    }},
  {"stdlib.h",
    {
        "int abs(int) -> noarch.Abs",
        "double atof(const char *) -> noarch.Atof",
        "int atoi(const char*) -> noarch.Atoi",
        "long int atol(const char*) -> noarch.Atol",
        "long long int atoll(const char*) -> noarch.Atoll",
        "div_t div(int, int) -> noarch.Div",
        "void exit(int) -> noarch.Exit",
        "void free(void*) -> noarch.Free",
        "char* getenv(const char *) -> noarch.Getenv",
        "long int labs(long int) -> noarch.Labs",
        "ldiv_t ldiv(long int, long int) -> noarch.Ldiv",
        "long long int llabs(long long int) -> noarch.Llabs",
        "lldiv_t lldiv(long long int, long long int) -> noarch.Lldiv",
        "int rand() -> noarch.Int32",
        "void srand(long long) -> math/rand.Seed",
        "double strtod(const char *, char **) -> noarch.Strtod",
        "float strtof(const char *, char **) -> noarch.Strtof",
        "long strtol(const char *, char **, int) -> noarch.Strtol",
        "long double strtold(const char *, char **) -> noarch.Strtold",
        "long long strtoll(const char *, char **, int) -> noarch.Strtoll",
        "long unsigned int strtoul(const char *, char **, int) -> noarch.Strtoul",
        "long long unsigned int strtoull(const char *, char **, int) -> noarch.Strtoull",
        "int system(const char *) -> noarch.System",
        "void free(void*) -> _",
        "int atexit(void*) -> noarch.Atexit",
    }},
  {"time.h",
    {
        "time_t time(time_t *) -> noarch.Time",
        "char* ctime(const time_t *) -> noarch.Ctime",
        "struct tm * localtime(const time_t *) -> noarch.LocalTime",
        "struct tm * gmtime(const time_t *) -> noarch.Gmtime",
        "time_t mktime(struct tm *) -> noarch.Mktime",
        "char * asctime(struct tm *) -> noarch.Asctime",
        "clock_t clock(void) -> noarch.Clock",
        "double difftime(time_t , time_t ) -> noarch.Difftime",
    }},
  {"locale.h",
    {
        "struct lconv * localeconv(void) -> noarch.Localeconv",
        "char * setlocale(int , const char * ) -> noarch.Setlocale",
    }},
  {"termios.h",
    {
        "int tcsetattr(int , int , const struct termios *) -> noarch.Tcsetattr",
        "int tcgetattr(int , struct termios *) -> noarch.Tcgetattr",
        "int tcsendbreak(int , int ) -> noarch.Tcsendbreak",
        "int tcdrain(int ) -> noarch.Tcdrain",
        "int tcflush(int , int ) -> noarch.Tcflush",
        "int tcflow(int , int ) -> noarch.Tcflow",
        "void cfmakeraw(struct termios *) -> noarch.Cfmakeraw",
        "speed_t cfgetispeed(const struct termios *) -> noarch.Cfgetispeed",
        "speed_t cfgetospeed(const struct termios *) -> noarch.Cfgetospeed",
        "int cfsetispeed(struct termios *, speed_t ) -> noarch.Cfsetispeed",
        "int cfsetospeed(struct termios *, speed_t ) -> noarch.Cfsetospeed",
        "int cfsetspeed(struct termios *, speed_t ) -> noarch.Cfsetspeed",
    }},
  {"sys/ioctl.h",
    {
        "int ioctl(int , int , ... ) -> noarch.Ioctl",
    }},
  {"sys/time.h",
    {
        "int gettimeofday(struct timeval *, struct timezone *) -> noarch.Gettimeofday",
    }},
  {"fcntl.h",
    {
        "int open(const char *, int , ...) -> noarch.Open",
    }},
  {"unistd.h",
    {
        "int pipe(int *) -> noarch.Pipe",
        "void exit(int) -> " + unix + ".Exit",
        "ssize_t write(int, const void *, size_t) -> noarch.Write",
        "ssize_t read(int, void *, size_t) -> noarch.Read",
        "int close(int) -> noarch.CloseOnExec",
        "int isatty(int) -> noarch.Isatty",
        "int unlink(const char *) -> noarch.Unlink",
        "int ftruncate(int , off_t ) -> noarch.Ftruncate",
    }},
  {"sys/stat.h",
    {
        "int fstat(int , struct stat  *) -> noarch.Fstat",
        "int stat(const char * , struct stat * ) -> noarch.Stat",
        "int lstat(const char * , struct stat * ) -> noarch.Lstat",
    }},
  };
}

}  // namespace

// Hands the rows out as raw text with "noarch." still short, so a consumer has to complete that
// prefix before it treats a target as an import path.
const std::vector<HeaderRows>& builtInFunctionDefinitions() {
  // Runs makeFunctionTable on the first call only, and C++ makes concurrent first callers wait for
  // it. The vector is const from then on, so its elements never move and the pointers kept by
  // headersInLoadOrder stay valid.
  static const std::vector<HeaderRows> table = makeFunctionTable();
  return table;
}

// Reorders without copying any rows: the result points at the elements of
// builtInFunctionDefinitions. Of the 15 headers, stdlib.h stands seventh in the table and comes
// out fifteenth. The six before it keep their places and the eight after it move up by one, so
// time.h goes from eighth to seventh.
const std::vector<const HeaderRows*>& headersInLoadOrder() {
  // The lambda runs once and calls builtInFunctionDefinitions itself, so the table exists before
  // its addresses are taken, whichever of the two functions a program calls first.
  static const std::vector<const HeaderRows*> order = [] {
    std::vector<const HeaderRows*> headers;
    // Remembers the entry that is held back during the loop. It stays null if the table has no
    // such header.
    const HeaderRows* stdlib = nullptr;
    // The loop variable has to be a reference. Taken by value it would be a copy that dies with
    // each pass, and the addresses stored below would dangle.
    for (const HeaderRows& header : builtInFunctionDefinitions()) {
      // Compares the whole header name. If two entries bore this name, only the last would be
      // remembered and the other would vanish from the order, so the table must list stdlib.h
      // once.
      if (header.header == "stdlib.h") {
        stdlib = &header;
      } else {
        headers.push_back(&header);
      }
    }
    // Without a stdlib.h entry the result is plain table order. The check keeps a null pointer out
    // of the list, so every element can be dereferenced without a test.
    if (stdlib != nullptr) headers.push_back(stdlib);
    return headers;
  }();
  return order;
}

// Keys are matched as exact text, so blanks count: "char *" and "char*" are both listed. A value
// may need further lookups before it is a Go type. "ssize_t" gives the support package's SsizeT,
// that key gives "long int", and "long int" gives "int32". "FILE" stops after one step, since File
// is not a key. List each key once: a std::map built from a list keeps just one of two equal keys,
// and the standard leaves open which.
const std::map<std::string, std::string>& DefinitionType() {
  // Kept as the translator has always printed them: a 32-bit C long and
  // size_t, a 64-bit unsigned PtrdiffT, and a "long int" SsizeT.
  static const std::map<std::string, std::string> types = {
      {"time_t", noarch("TimeT")},
      {noarch("TimeT"), "int32"},
      {"__time_t", "int32"},
      {"__suseconds_t", "int32"},
      {"fpos_t", "int32"},
      {"ssize_t", noarch("SsizeT")},
      {noarch("SsizeT"), "long int"},
      {"bool", "bool"},
      {"char *", "[]byte"},
      {"char", "byte"},
      {"char*", "[]byte"},
      {"double", "float64"},
      {"float", "float32"},
      {"int", "int32"},
      {"long double", "float64"},
      {"long int", "int32"},
      {"long long", "int64"},
      {"long long int", "int64"},
      {"long long unsigned int", "uint64"},
      {"long unsigned int", "uint32"},
      {"__mode_t", "uint16"},
      {"tcflag_t", "uint32"},
      {"__rusage_who", "int"},
      {"clock_t", noarch("ClockT")},
      {"sig_atomic_t", "int64"},
      {"__off_t", "int64"},
      {"long", "int32"},
      {"short", "int16"},
      {"signed char", "int8"},
      {"unsigned char", "uint8"},
      {"unsigned int", "uint32"},
      {"unsigned long long", "uint64"},
      {"unsigned long", "uint32"},
      {"unsigned short", "uint16"},
      {"unsigned short int", "uint16"},
      {"void", ""},
      {"_Bool", "int32"},
      {"size_t", "uint32"},
      {"ptrdiff_t", noarch("PtrdiffT")},
      {noarch("PtrdiffT"), "uint64"},
      {"wchar_t", noarch("WcharT")},
      {noarch("WcharT"), "rune"},
      {"void*", "interface{}"},
      {"void *", "interface{}"},
      {"null", "null"},
      {"mode_t", "uint16"},
      {"FILE", noarch("File")},
      {"cc_t", "uint8"},
      {"__rusage_who_t", "int"},
      {noarch("ClockT"), "int64"},
      {"off_t", "int64"},
      // The exact-width integers, whatever their typedef chains pass.
      {"int8_t", "int8"},
      {"int16_t", "int16"},
      {"int32_t", "int32"},
      {"int64_t", "int64"},
      {"uint8_t", "uint8"},
      {"uint16_t", "uint16"},
      {"uint32_t", "uint32"},
      {"uint64_t", "uint64"},
  };
  // Read the result with find, contains or at, since operator[] does not compile on a const map
  // and at throws for a missing name. An empty value, as for "void", is different from a missing
  // key, so test for the key and not for empty text.
  return types;
}

// Joins names from three packages: four are written out, twelve are character-class bits and
// sixteen are terminal constants. The keys keep the C spelling, and the full path in each value
// keeps the packages apart until a caller shortens the name.
const std::map<std::string, std::string>& DefinitionVariable() {
  // Calling the lambda on the spot lets loops fill the map and still leaves the static const. It
  // runs on the first call, so no order between static initializers of different source files
  // matters.
  static const std::map<std::string, std::string> variables = [] {
    // TIOCGWINSZ is written out here because it comes from the system-call package, while the
    // other terminal constants take the terminal-control package's path in the second loop.
    std::map<std::string, std::string> names = {
        {"stdin", noarch("Stdin")},
        {"stdout", noarch("Stdout")},
        {"stderr", noarch("Stderr")},
        {"TIOCGWINSZ", unixName("TIOCGWINSZ")},
    };
    // The character-class bits the ctype.h macros test: "_ISupper" is
    // noarch.ISupper.
    for (const char* bit : {"_ISupper", "_ISlower", "_ISalpha", "_ISdigit", "_ISxdigit", "_ISspace",
                            "_ISprint", "_ISgraph", "_ISblank", "_IScntrl", "_ISpunct", "_ISalnum"}) {
      // Cuts the leading underscore, because Go exports only names that begin with an upper-case
      // letter: "_ISspace" stays the key and "ISspace" becomes the member. Each name in this list
      // must therefore start with exactly one underscore. The view points into a string literal
      // and noarch copies the text, so nothing dangles.
      names[bit] = noarch(std::string_view(bit).substr(1));
    }
    // These constants are spelled alike in C and in the Go package, so one text serves as key and
    // as member and no character is cut.
    for (const char* constant : {"TCSANOW", "TCSADRAIN", "TCSAFLUSH", "TCIFLUSH", "TCOFLUSH", "TCIOFLUSH",
                                 "TCSETS", "TCSETSW", "TCSETSF", "TCFLSH", "TCSBRK", "TCSBRKP", "IXON",
                                 "IXANY", "IXOFF", "CRTSCTS"}) {
      // Assigning through operator[] replaces an entry that already has the key. The three groups
      // share no name; one added to two of them would end up with the path set last.
      names[constant] = termios(constant);
    }
    return names;
  }();
  // The map never changes after it is built, so a caller may also keep a reference to a single
  // value.
  return variables;
}

}  // namespace zolv::program
