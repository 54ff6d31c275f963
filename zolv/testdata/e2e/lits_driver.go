// Prints what the translated functions of lits.c return, as lits_driver.c
// prints the C ones.
package main

import (
	"fmt"
	"math"
)

func bits(name string, value float64) {
	fmt.Printf("%s %x\n", name, math.Float64bits(value))
}

func main() {
	fmt.Printf("char_A %d\n", char_A())
	fmt.Printf("char_newline %d\n", char_newline())
	fmt.Printf("char_quote %d\n", char_quote())
	fmt.Printf("char_backslash %d\n", char_backslash())
	fmt.Printf("char_nul %d\n", char_nul())
	fmt.Printf("char_e_acute %d\n", char_e_acute())
	fmt.Printf("int_zero %d\n", int_zero())
	fmt.Printf("int_answer %d\n", int_answer())
	fmt.Printf("int_largest %d\n", int_largest())
	bits("double_two", double_two())
	bits("double_half", double_half())
	bits("double_million", double_million())
	bits("double_whole", double_whole())
	bits("double_small", double_small())
	bits("double_large", double_large())
	bits("double_least", double_least())
	bits("double_largest", double_largest())
	bits("double_infinite", double_infinite())
	fmt.Printf("ull_largest %d\n", ull_largest())
	fmt.Printf("long_ten %d\n", long_ten())
}
