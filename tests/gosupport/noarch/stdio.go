package noarch

import (
	"math"
	"strconv"
	"syscall"
)

// The C library's output functions, as translated calls reach them. A C
// string is a byte slice that ends at its first NUL (or at its end). Output
// goes straight to the stream's descriptor, unbuffered, so a program's
// standard output and standard error each get their bytes in C's order.

// Printf is C's printf.
func Printf(format []byte, args ...interface{}) int32 {
	return Stdout.write(formatC(cString(format), args))
}

// Fprintf is C's fprintf.
func Fprintf(f *File, format []byte, args ...interface{}) int32 {
	return f.write(formatC(cString(format), args))
}

// Puts is C's puts: the string and a line end.
func Puts(s []byte) int32 {
	return Stdout.write(append(append([]byte{}, cString(s)...), '\n'))
}

// Putchar is C's putchar: the byte of c, which it returns.
func Putchar(c int32) int32 {
	if Stdout.write([]byte{byte(c)}) < 0 {
		return -1
	}
	return int32(byte(c))
}

// write writes all of b to the stream's descriptor and gives the number of
// bytes written, or -1 (C's EOF) on an error.
func (f *File) write(b []byte) int32 {
	written := 0
	for written < len(b) {
		n, err := syscall.Write(f.fd, b[written:])
		if err == syscall.EINTR {
			continue
		}
		if err != nil || n <= 0 {
			return -1
		}
		written += n
	}
	return int32(written)
}

// cString gives the bytes of s before its first NUL.
func cString(s []byte) []byte {
	for i, b := range s {
		if b == 0 {
			return s[:i]
		}
	}
	return s
}

// conversion is one parsed %-conversion of a format.
type conversion struct {
	minus, plus, space, hash, zero bool
	width                          int
	precision                      int // -1: none given
	verb                           byte
}

// formatC formats as C's printf does, for the conversions d i u o x X c s
// f F e E g G and %%, with flags, width and precision (also given as *);
// length modifiers are read and ignored, since a Go value carries its own
// width. A conversion without a matching argument, or an unknown one, is
// copied as written.
func formatC(format []byte, args []interface{}) []byte {
	var out []byte
	next := 0
	for i := 0; i < len(format); i++ {
		if format[i] != '%' {
			out = append(out, format[i])
			continue
		}
		start := i
		i++
		c := conversion{precision: -1}
	flags:
		for ; i < len(format); i++ {
			switch format[i] {
			case '-':
				c.minus = true
			case '+':
				c.plus = true
			case ' ':
				c.space = true
			case '#':
				c.hash = true
			case '0':
				c.zero = true
			default:
				break flags
			}
		}
		if i < len(format) && format[i] == '*' {
			if next < len(args) {
				c.width = int(toInt64(args[next]))
				next++
			}
			if c.width < 0 {
				c.minus = true
				c.width = -c.width
			}
			i++
		}
		for ; i < len(format) && format[i] >= '0' && format[i] <= '9'; i++ {
			c.width = c.width*10 + int(format[i]-'0')
		}
		if i < len(format) && format[i] == '.' {
			i++
			c.precision = 0
			if i < len(format) && format[i] == '*' {
				if next < len(args) {
					c.precision = int(toInt64(args[next]))
					next++
				}
				i++
			}
			for ; i < len(format) && format[i] >= '0' && format[i] <= '9'; i++ {
				c.precision = c.precision*10 + int(format[i]-'0')
			}
			if c.precision < 0 {
				c.precision = -1
			}
		}
		for i < len(format) && isLengthModifier(format[i]) {
			i++
		}
		if i >= len(format) {
			out = append(out, format[start:]...)
			break
		}
		c.verb = format[i]
		if c.verb == '%' {
			out = append(out, '%')
			continue
		}
		if !isVerb(c.verb) || next >= len(args) {
			out = append(out, format[start:i+1]...)
			continue
		}
		out = append(out, c.format(args[next])...)
		next++
	}
	return out
}

func isLengthModifier(b byte) bool {
	switch b {
	case 'h', 'l', 'L', 'q', 'j', 'z', 't':
		return true
	}
	return false
}

func isVerb(b byte) bool {
	switch b {
	case 'd', 'i', 'u', 'o', 'x', 'X', 'c', 's', 'f', 'F', 'e', 'E', 'g', 'G':
		return true
	}
	return false
}

// format gives one converted argument, padded to the width.
func (c conversion) format(arg interface{}) []byte {
	var sign, prefix, body string
	numeric := true
	switch c.verb {
	case 'd', 'i':
		v := toInt64(arg)
		if v < 0 {
			sign = "-"
		} else if c.plus {
			sign = "+"
		} else if c.space {
			sign = " "
		}
		body = c.digits(strconv.FormatUint(absUint64(v), 10))
	case 'u', 'o', 'x', 'X':
		u := toUint64(arg)
		base := map[byte]int{'u': 10, 'o': 8, 'x': 16, 'X': 16}[c.verb]
		text := strconv.FormatUint(u, base)
		if c.verb == 'X' {
			text = upper(text)
		}
		body = c.digits(text)
		if c.hash && c.verb == 'o' && body[0] != '0' {
			body = "0" + body
		}
		if c.hash && u != 0 && (c.verb == 'x' || c.verb == 'X') {
			prefix = "0" + string(c.verb)
		}
	case 'c':
		numeric = false
		body = string([]byte{byte(toInt64(arg))})
	case 's':
		numeric = false
		body = toCString(arg)
		if c.precision >= 0 && c.precision < len(body) {
			body = body[:c.precision]
		}
	default: // f F e E g G
		v := toFloat64(arg)
		if math.Signbit(v) {
			sign = "-"
			v = -v
		} else if c.plus {
			sign = "+"
		} else if c.space {
			sign = " "
		}
		body = c.floating(v)
		if math.IsInf(v, 0) || math.IsNaN(v) {
			c.zero = false
		}
	}
	// A precision turns the 0 flag off for integers.
	if c.precision >= 0 && c.verb != 'f' && c.verb != 'F' && c.verb != 'e' && c.verb != 'E' && c.verb != 'g' &&
		c.verb != 'G' {
		c.zero = false
	}
	text := sign + prefix + body
	if len(text) >= c.width {
		return []byte(text)
	}
	fill := c.width - len(text)
	switch {
	case c.minus:
		return []byte(text + repeat(' ', fill))
	case c.zero && numeric:
		return []byte(sign + prefix + repeat('0', fill) + body)
	default:
		return []byte(repeat(' ', fill) + text)
	}
}

// digits applies an integer precision: at least that many digits, and no
// digit at all for a zero value with precision 0.
func (c conversion) digits(text string) string {
	if c.precision == 0 && text == "0" {
		return ""
	}
	if len(text) < c.precision {
		return repeat('0', c.precision-len(text)) + text
	}
	return text
}

// floating formats a value that is not negative.
func (c conversion) floating(v float64) string {
	isUpper := c.verb == 'F' || c.verb == 'E' || c.verb == 'G'
	if math.IsInf(v, 0) || math.IsNaN(v) {
		text := "inf"
		if math.IsNaN(v) {
			text = "nan"
		}
		if isUpper {
			text = upper(text)
		}
		return text
	}
	precision := c.precision
	if precision < 0 {
		precision = 6
	}
	var text string
	switch c.verb {
	case 'f', 'F':
		text = strconv.FormatFloat(v, 'f', precision, 64)
		if c.hash && precision == 0 {
			text += "."
		}
	case 'e', 'E':
		text = exponentForm(v, precision, c.hash)
	default: // g G: the shorter of the two forms, as C chooses it
		if precision == 0 {
			precision = 1
		}
		// The exponent after rounding to the precision decides the form.
		exponent := 0
		if v != 0 {
			exponent = exponentOf(strconv.FormatFloat(v, 'e', precision-1, 64))
		}
		if exponent < -4 || exponent >= precision {
			text = exponentForm(v, precision-1, c.hash)
			if !c.hash {
				mantissa, rest := splitExponent(text)
				text = trimZeros(mantissa) + rest
			}
		} else {
			text = strconv.FormatFloat(v, 'f', precision-1-exponent, 64)
			if c.hash {
				if !contains(text, '.') {
					text += "."
				}
			} else {
				text = trimZeros(text)
			}
		}
	}
	if isUpper {
		text = upper(text)
	}
	return text
}

// exponentForm is C's %e: d.ddde+XX, the exponent with at least two digits.
func exponentForm(v float64, precision int, hash bool) string {
	text := strconv.FormatFloat(v, 'e', precision, 64)
	if hash && precision == 0 {
		mantissa, rest := splitExponent(text)
		text = mantissa + "." + rest
	}
	return text
}

// exponentOf reads the exponent of a text in e form.
func exponentOf(text string) int {
	_, rest := splitExponent(text)
	exponent, _ := strconv.Atoi(rest[1:])
	return exponent
}

// splitExponent cuts a text in e form before its "e".
func splitExponent(text string) (string, string) {
	for i := 0; i < len(text); i++ {
		if text[i] == 'e' {
			return text[:i], text[i:]
		}
	}
	return text, ""
}

// trimZeros drops the trailing zeros of a fraction, and its point when
// nothing is left after it.
func trimZeros(text string) string {
	if !contains(text, '.') {
		return text
	}
	end := len(text)
	for text[end-1] == '0' {
		end--
	}
	if text[end-1] == '.' {
		end--
	}
	return text[:end]
}

func contains(text string, b byte) bool {
	for i := 0; i < len(text); i++ {
		if text[i] == b {
			return true
		}
	}
	return false
}

func upper(text string) string {
	b := []byte(text)
	for i, c := range b {
		if c >= 'a' && c <= 'z' {
			b[i] = c - 'a' + 'A'
		}
	}
	return string(b)
}

func repeat(b byte, n int) string {
	out := make([]byte, n)
	for i := range out {
		out[i] = b
	}
	return string(out)
}

func absUint64(v int64) uint64 {
	if v < 0 {
		return uint64(-(v + 1)) + 1
	}
	return uint64(v)
}

// toInt64 reads an integer argument; an untyped Go constant arrives as int
// and stands for a C int.
func toInt64(arg interface{}) int64 {
	switch v := arg.(type) {
	case int:
		return int64(int32(v))
	case int8:
		return int64(v)
	case int16:
		return int64(v)
	case int32:
		return int64(v)
	case int64:
		return v
	case uint:
		return int64(v)
	case uint8:
		return int64(v)
	case uint16:
		return int64(v)
	case uint32:
		return int64(v)
	case uint64:
		return int64(v)
	case uintptr:
		return int64(v)
	case bool:
		if v {
			return 1
		}
		return 0
	case float32:
		return int64(v)
	case float64:
		return int64(v)
	}
	return 0
}

// toUint64 reads an integer argument as the unsigned value of its own
// width, as C's %u and %x read the bits of a signed argument.
func toUint64(arg interface{}) uint64 {
	switch v := arg.(type) {
	case int:
		return uint64(uint32(v))
	case int8:
		return uint64(uint8(v))
	case int16:
		return uint64(uint16(v))
	case int32:
		return uint64(uint32(v))
	case int64:
		return uint64(v)
	case uint:
		return uint64(v)
	case uint8:
		return uint64(v)
	case uint16:
		return uint64(v)
	case uint32:
		return uint64(v)
	case uint64:
		return v
	case uintptr:
		return uint64(v)
	}
	return uint64(toInt64(arg))
}

func toFloat64(arg interface{}) float64 {
	switch v := arg.(type) {
	case float32:
		return float64(v)
	case float64:
		return v
	}
	return float64(toInt64(arg))
}

// toCString reads a string argument: a C string, or a Go string as it is;
// a null pointer prints as the C library prints it.
func toCString(arg interface{}) string {
	switch v := arg.(type) {
	case []byte:
		if v == nil {
			return "(null)"
		}
		return string(cString(v))
	case string:
		return v
	case nil:
		return "(null)"
	}
	return ""
}
