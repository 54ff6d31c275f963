// Command oracle answers questions about Go's strconv and flag packages, so
// that the C++ versions can be compared with the real thing.
//
// Each line on standard input is one case: an operation word and its
// arguments, separated by blanks. Every byte string, in either direction, is
// written as "x" followed by its bytes in hexadecimal ("x" alone is empty),
// so that any byte, blank or line end can travel. Each case gets exactly one
// answer line on standard output.
//
//	quote x<s>                       -> x<strconv.Quote(s)>
//	quoterune <int>                  -> x<strconv.QuoteRune(rune)>
//	unquote x<s>                     -> x<value> x<error>
//	parsefloat x<s>                  -> <float64 bits in hex> x<error>
//	formatfloat <float64 bits>       -> x<strconv.FormatFloat(v, 'g', -1, 64)>
//	parseint x<s> <base> <bits>      -> <value> x<error>
//	parseuint x<s> <base> <bits>     -> <value> x<error>
//	atoi x<s>                        -> <value> x<error>
//	parsebool x<s>                   -> <value> x<error>
//	flag <set> x<arg>...             -> x<error> x<output> x<values> <n> x<rest>...
//
// The flag sets are those of the zolv command line plus a "sample" set that
// covers the listing rules the command line does not use.
package main

import (
	"bufio"
	"bytes"
	"encoding/hex"
	"flag"
	"fmt"
	"math"
	"os"
	"strconv"
	"strings"
)

func decode(field string) string {
	if !strings.HasPrefix(field, "x") {
		fail("field %q has no x prefix", field)
	}
	b, err := hex.DecodeString(field[1:])
	if err != nil {
		fail("field %q: %v", field, err)
	}
	return string(b)
}

func encode(s string) string { return "x" + hex.EncodeToString([]byte(s)) }

func errText(err error) string {
	if err == nil {
		return ""
	}
	return err.Error()
}

func fail(format string, args ...interface{}) {
	fmt.Fprintf(os.Stderr, "oracle: "+format+"\n", args...)
	os.Exit(1)
}

func atoi(field string) int {
	n, err := strconv.Atoi(field)
	if err != nil {
		fail("bad number %q", field)
	}
	return n
}

// inputDataFlags is the repeatable -clang-flag list: each use splits its
// value at single blanks and appends every piece.
type inputDataFlags []string

func (f *inputDataFlags) String() string {
	var b strings.Builder
	for i, item := range *f {
		fmt.Fprintf(&b, "Flag %d. %s\n", i, item)
	}
	return b.String()
}

func (f *inputDataFlags) Set(value string) error {
	*f = append(*f, strings.Split(value, " ")...)
	return nil
}

// failingValue refuses every value. Its text is not empty, while that of
// its zero value is, so the listing shows it as the default.
type failingValue struct{ text string }

func (f *failingValue) String() string     { return f.text }
func (f *failingValue) Set(v string) error { return fmt.Errorf("cannot take %s", v) }

func newSet(name string, out *bytes.Buffer) *flag.FlagSet {
	fs := flag.NewFlagSet(name, flag.ContinueOnError)
	fs.SetOutput(out)
	clang := &inputDataFlags{}
	switch name {
	case "transpile":
		fs.Bool("cpp", false, "transpile CPP code")
		fs.Bool("V", false, "print progress as comments")
		fs.String("o", "", "output Go generated code to the specified file")
		fs.String("p", "main", "set the name of the generated package")
		fs.Bool("h", false, "print help information")
		fs.Bool("s", false, "transpile with structs(types, unions...) from all source headers")
		fs.String("cpuprofile", "", "write cpu profile to this file")
		fs.Var(clang, "clang-flag", "Pass arguments to clang. You may provide multiple -clang-flag items.")
	case "ast":
		fs.Bool("cpp", false, "transpile CPP code")
		fs.Bool("h", false, "print help information")
		fs.Var(clang, "clang-flag", "Pass arguments to clang. You may provide multiple -clang-flag items.")
	case "debug":
		fs.Bool("cpp", false, "transpile CPP code")
		fs.Bool("V", false, "print progress as comments")
		fs.String("p", "debug.", "prefix of output C filename with addition debug information")
		fs.Bool("h", false, "print help information")
		fs.Var(clang, "clang-flag", "Pass arguments to clang. You may provide multiple -clang-flag items.")
	case "unused":
		fs.Bool("h", false, "print help information")
	case "sample":
		fs.Bool("on", true, "a switch that starts on")
		fs.String("q", "\"quoted\"\n", "two lines\nof help")
		fs.Var(&failingValue{"fixed"}, "n", "refuses everything")
		fs.String("é", "", "a name of two bytes")
		fs.Bool("Z", false, "")
	case "":
		// The general set of the command line defines nothing.
	default:
		fail("unknown flag set %q", name)
	}
	return fs
}

func parseFlags(fields []string) string {
	if len(fields) < 1 {
		fail("flag needs a set name")
	}
	name := decode(fields[0])
	var args []string
	for _, f := range fields[1:] {
		args = append(args, decode(f))
	}
	var out bytes.Buffer
	fs := newSet(name, &out)
	err := fs.Parse(args)
	var values strings.Builder
	fs.VisitAll(func(f *flag.Flag) {
		fmt.Fprintf(&values, "%s=%s\n", f.Name, f.Value.String())
	})
	answer := []string{encode(errText(err)), encode(out.String()), encode(values.String()),
		strconv.Itoa(fs.NArg())}
	for _, a := range fs.Args() {
		answer = append(answer, encode(a))
	}
	return strings.Join(answer, " ")
}

func answer(op string, args []string) string {
	need := func(n int) {
		if len(args) != n {
			fail("%s takes %d arguments, got %d", op, n, len(args))
		}
	}
	switch op {
	case "quote":
		need(1)
		return encode(strconv.Quote(decode(args[0])))
	case "quoterune":
		need(1)
		return encode(strconv.QuoteRune(rune(atoi(args[0]))))
	case "unquote":
		need(1)
		v, err := strconv.Unquote(decode(args[0]))
		return encode(v) + " " + encode(errText(err))
	case "parsefloat":
		need(1)
		v, err := strconv.ParseFloat(decode(args[0]), 64)
		return fmt.Sprintf("%016x %s", math.Float64bits(v), encode(errText(err)))
	case "formatfloat":
		need(1)
		bits, err := strconv.ParseUint(args[0], 16, 64)
		if err != nil {
			fail("bad bits %q", args[0])
		}
		return encode(strconv.FormatFloat(math.Float64frombits(bits), 'g', -1, 64))
	case "parseint":
		need(3)
		v, err := strconv.ParseInt(decode(args[0]), atoi(args[1]), atoi(args[2]))
		return fmt.Sprintf("%d %s", v, encode(errText(err)))
	case "parseuint":
		need(3)
		v, err := strconv.ParseUint(decode(args[0]), atoi(args[1]), atoi(args[2]))
		return fmt.Sprintf("%d %s", v, encode(errText(err)))
	case "atoi":
		need(1)
		v, err := strconv.Atoi(decode(args[0]))
		return fmt.Sprintf("%d %s", v, encode(errText(err)))
	case "parsebool":
		need(1)
		v, err := strconv.ParseBool(decode(args[0]))
		return fmt.Sprintf("%t %s", v, encode(errText(err)))
	case "flag":
		return parseFlags(args)
	}
	fail("unknown operation %q", op)
	return ""
}

func main() {
	in := bufio.NewScanner(os.Stdin)
	in.Buffer(make([]byte, 1<<20), 1<<26)
	out := bufio.NewWriter(os.Stdout)
	for in.Scan() {
		fields := strings.Fields(in.Text())
		if len(fields) == 0 {
			continue
		}
		fmt.Fprintln(out, answer(fields[0], fields[1:]))
	}
	if err := in.Err(); err != nil {
		fail("reading cases: %v", err)
	}
	if err := out.Flush(); err != nil {
		fail("writing answers: %v", err)
	}
}
