// gooracle answers questions about Go syntax with the Go toolchain's own
// packages, so that the C++ layers under golang/ can be compared with it.
//
//	gooracle parse FILE...           "ok" or the parse error, one line per file
//	gooracle dump [-digest] FILE...  the debugging dump of each file, or one
//	                                 line "DIGEST FILE" per file; positions
//	                                 ignore line directives
//	gooracle tokens                  the token table: number, spelling,
//	                                 precedence, one token per line
//	gooracle corpus DIR OUT          every path ending in .go under DIR, with
//	                                 its parse result and dump digest, written
//	                                 to OUT (used once per build by the tests)
//	gooracle print -gofmt|-fprint [-comments] [-digest] FILE...
//	                                 each file printed from its tree with
//	                                 every position set to none, the way the
//	                                 translator's trees are printed; see
//	                                 runPrint
//	gooracle printcorpus DIR OUT     the print digests of every .go file
//	                                 under DIR outside testdata folders, in
//	                                 the four print variants, written to OUT
//
// Files are parsed with comments and without object resolution. Work is
// spread over goroutines; output keeps the order of the arguments.
package main

import (
	"bufio"
	"bytes"
	"fmt"
	"go/ast"
	"go/format"
	"go/parser"
	"go/printer"
	"go/token"
	"hash/fnv"
	"io"
	"io/fs"
	"os"
	"path/filepath"
	"reflect"
	"runtime"
	"strings"
	"sync"
)

const parseMode = parser.ParseComments | parser.SkipObjectResolution

// dumpFilter leaves out absent nodes and empty lists.
func dumpFilter(name string, v reflect.Value) bool {
	switch v.Kind() {
	case reflect.Ptr, reflect.Interface, reflect.Map:
		return !v.IsNil()
	case reflect.Slice:
		return v.Len() > 0
	}
	return true
}

// result is what one file gives: an error text, a dump, or a digest.
type result struct {
	err    string
	dump   string
	digest uint64
}

func parseOne(name string) (*token.FileSet, *ast.File, error) {
	fset := token.NewFileSet()
	file, err := parser.ParseFile(fset, name, nil, parseMode)
	return fset, file, err
}

// plainPositions gives a file set in which the file's positions ignore line
// directives (//line file:line), which the C++ layer treats as plain
// comments.
func plainPositions(name string) (*token.FileSet, error) {
	src, err := os.ReadFile(name)
	if err != nil {
		return nil, err
	}
	fset := token.NewFileSet()
	fset.AddFile(name, -1, len(src)).SetLinesForContent(src)
	return fset, nil
}

func dumpOne(name string, digestOnly bool) result {
	_, file, err := parseOne(name)
	if err != nil {
		return result{err: err.Error()}
	}
	fset, err := plainPositions(name)
	if err != nil {
		return result{err: err.Error()}
	}
	if digestOnly {
		h := fnv.New64a()
		w := bufio.NewWriterSize(h, 1<<16)
		ast.Fprint(w, fset, file, dumpFilter)
		w.Flush()
		return result{digest: h.Sum64()}
	}
	var b strings.Builder
	ast.Fprint(&b, fset, file, dumpFilter)
	return result{dump: b.String()}
}

// forEach runs work on every name with one goroutine per processor and
// returns the results in the order of the names.
func forEach(names []string, work func(string) result) []result {
	results := make([]result, len(names))
	next := make(chan int)
	var wg sync.WaitGroup
	for w := 0; w < runtime.NumCPU(); w++ {
		wg.Add(1)
		go func() {
			defer wg.Done()
			for i := range next {
				results[i] = work(names[i])
			}
		}()
	}
	for i := range names {
		next <- i
	}
	close(next)
	wg.Wait()
	return results
}

func runParse(out io.Writer, names []string) int {
	status := 0
	for _, r := range forEach(names, func(name string) result {
		_, _, err := parseOne(name)
		if err != nil {
			return result{err: err.Error()}
		}
		return result{}
	}) {
		if r.err != "" {
			status = 1
			fmt.Fprintln(out, r.err)
		} else {
			fmt.Fprintln(out, "ok")
		}
	}
	return status
}

func runDump(out io.Writer, args []string) int {
	digestOnly := len(args) > 0 && args[0] == "-digest"
	if digestOnly {
		args = args[1:]
	}
	status := 0
	for i, r := range forEach(args, func(name string) result { return dumpOne(name, digestOnly) }) {
		switch {
		case r.err != "":
			status = 1
			fmt.Fprintln(out, r.err)
		case digestOnly:
			fmt.Fprintf(out, "%016x %s\n", r.digest, args[i])
		default:
			io.WriteString(out, r.dump)
		}
	}
	return status
}

func runTokens(out io.Writer) int {
	for t := token.Token(0); t < 256; t++ {
		s := t.String()
		if strings.HasPrefix(s, "token(") {
			continue
		}
		fmt.Fprintf(out, "%d\t%s\t%d\n", int(t), s, t.Precedence())
	}
	return 0
}

// escape keeps an error text on one line of the corpus file.
func escape(s string) string {
	return strings.NewReplacer(`\`, `\\`, "\n", `\n`, "\t", `\t`, "\r", `\r`).Replace(s)
}

// runCorpus writes "PATH\tRESULT\tDIGEST" for every path ending in .go under
// dir, in lexical walk order; RESULT is "ok" or the escaped error text, and
// DIGEST (hexadecimal) is present for accepted files only.
func runCorpus(dir, outName string) int {
	root, err := filepath.EvalSymlinks(dir)
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	var names []string
	err = filepath.WalkDir(root, func(path string, d fs.DirEntry, err error) error {
		if err != nil {
			return err
		}
		if strings.HasSuffix(path, ".go") {
			names = append(names, path)
		}
		return nil
	})
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	results := forEach(names, func(name string) result { return dumpOne(name, true) })
	f, err := os.Create(outName)
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	w := bufio.NewWriter(f)
	for i, r := range results {
		if r.err != "" {
			fmt.Fprintf(w, "%s\t%s\t\n", names[i], escape(r.err))
		} else {
			fmt.Fprintf(w, "%s\tok\t%016x\n", names[i], r.digest)
		}
	}
	if err := w.Flush(); err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	if err := f.Close(); err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	return 0
}

func main() {
	out := bufio.NewWriter(os.Stdout)
	status := 2
	args := os.Args[1:]
	switch {
	case len(args) >= 1 && args[0] == "parse":
		status = runParse(out, args[1:])
	case len(args) >= 1 && args[0] == "dump":
		status = runDump(out, args[1:])
	case len(args) == 1 && args[0] == "tokens":
		status = runTokens(out)
	case len(args) == 3 && args[0] == "corpus":
		status = runCorpus(args[1], args[2])
	case len(args) >= 1 && args[0] == "print":
		status = runPrint(out, args[1:])
	case len(args) == 3 && args[0] == "printcorpus":
		status = runPrintCorpus(args[1], args[2])
	default:
		fmt.Fprintln(os.Stderr, "usage: gooracle parse FILE... | dump [-digest] FILE... | tokens | corpus DIR OUT | "+
			"print -gofmt|-fprint [-comments] [-digest] FILE... | printcorpus DIR OUT")
	}
	out.Flush()
	os.Exit(status)
}

// printOptions select how a file is printed: with go/format's Node
// (gofmt) or with the printer in mode 0 and tab width 8 (fprint), with or
// without the comments the parser attaches to nodes.
type printOptions struct {
	gofmt    bool
	comments bool
}

var posType = reflect.TypeOf(token.NoPos)

// zeroPositions sets every token.Pos reachable from v to NoPos.
func zeroPositions(v reflect.Value) {
	switch v.Kind() {
	case reflect.Ptr, reflect.Interface:
		if !v.IsNil() {
			zeroPositions(v.Elem())
		}
	case reflect.Struct:
		for i := 0; i < v.NumField(); i++ {
			f := v.Field(i)
			if f.Type() == posType {
				f.SetInt(0)
			} else if f.CanSet() {
				zeroPositions(f)
			}
		}
	case reflect.Slice:
		for i := 0; i < v.Len(); i++ {
			zeroPositions(v.Index(i))
		}
	}
}

// printOne parses name, drops the file's comment list (so that comments
// print as node comments), zeroes all positions and prints the tree.
func printOne(name string, opt printOptions) ([]byte, error) {
	mode := parser.SkipObjectResolution
	if opt.comments {
		mode |= parser.ParseComments
	}
	file, err := parser.ParseFile(token.NewFileSet(), name, nil, mode)
	if err != nil {
		return nil, err
	}
	file.Comments = nil
	zeroPositions(reflect.ValueOf(file))
	var b bytes.Buffer
	fset := token.NewFileSet()
	if opt.gofmt {
		err = format.Node(&b, fset, file)
	} else {
		err = (&printer.Config{Tabwidth: 8}).Fprint(&b, fset, file)
	}
	return b.Bytes(), err
}

func digestOf(text []byte) uint64 {
	h := fnv.New64a()
	h.Write(text)
	return h.Sum64()
}

// runPrint: print -gofmt|-fprint [-comments] [-digest] FILE...
func runPrint(out io.Writer, args []string) int {
	var opt printOptions
	digest := false
	chosen := false
	for len(args) > 0 && strings.HasPrefix(args[0], "-") {
		switch args[0] {
		case "-gofmt":
			opt.gofmt, chosen = true, true
		case "-fprint":
			opt.gofmt, chosen = false, true
		case "-comments":
			opt.comments = true
		case "-digest":
			digest = true
		default:
			fmt.Fprintln(os.Stderr, "gooracle print: unknown flag", args[0])
			return 2
		}
		args = args[1:]
	}
	if !chosen {
		fmt.Fprintln(os.Stderr, "gooracle print: -gofmt or -fprint is required")
		return 2
	}
	status := 0
	for i, r := range forEach(args, func(name string) result {
		text, err := printOne(name, opt)
		if err != nil {
			return result{err: err.Error()}
		}
		if digest {
			return result{digest: digestOf(text)}
		}
		return result{dump: string(text)}
	}) {
		switch {
		case r.err != "":
			status = 1
			fmt.Fprintln(os.Stderr, r.err)
		case digest:
			fmt.Fprintf(out, "%016x %s\n", r.digest, args[i])
		default:
			io.WriteString(out, r.dump)
		}
	}
	return status
}

// printVariants are the four corpus variants, in the column order of the
// printcorpus output.
var printVariants = []printOptions{{true, false}, {false, false}, {true, true}, {false, true}}

// runPrintCorpus writes "PATH\tGOFMT\tFPRINT\tGOFMT_COMMENTS\tFPRINT_COMMENTS"
// with hexadecimal digests (or "error") for every .go file under dir outside
// testdata folders, in lexical walk order.
func runPrintCorpus(dir, outName string) int {
	root, err := filepath.EvalSymlinks(dir)
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	var names []string
	err = filepath.WalkDir(root, func(path string, d fs.DirEntry, err error) error {
		if err != nil {
			return err
		}
		if d.IsDir() && d.Name() == "testdata" {
			return filepath.SkipDir
		}
		if !d.IsDir() && strings.HasSuffix(path, ".go") {
			names = append(names, path)
		}
		return nil
	})
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	results := forEach(names, func(name string) result {
		var line strings.Builder
		for _, opt := range printVariants {
			text, err := printOne(name, opt)
			if err != nil {
				line.WriteString("\terror")
			} else {
				fmt.Fprintf(&line, "\t%016x", digestOf(text))
			}
		}
		return result{dump: line.String()}
	})
	f, err := os.Create(outName)
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	w := bufio.NewWriter(f)
	for i, r := range results {
		fmt.Fprintf(w, "%s%s\n", names[i], r.dump)
	}
	if err := w.Flush(); err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	if err := f.Close(); err != nil {
		fmt.Fprintln(os.Stderr, err)
		return 2
	}
	return 0
}
