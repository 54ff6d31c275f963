// Prints what the translated functions of control.c return, as
// control_driver.c prints the C ones.
package main

import "fmt"

var inputs = []int32{-3, 0, 1, 2, 3, 4, 5, 6, 7, 9, 27, 32, 48, 57, 65, 90, 97, 100, 122, 1000}

func main() {
	for _, x := range inputs {
		fmt.Printf("%d: grade %d sign %d sum_to %d comma_loop %d chained %d shadow %d digits %d\n", x, grade(x), sign(x),
			sum_to(x), comma_loop(x), chained(x), shadow(x), digits(x))
		c := int32(0)
		if x > 0 {
			c = collatz(x)
		}
		fmt.Printf("%d: collatz %d do_continue %d do_once %d pairs %d\n", x, c, do_continue(x), do_once(x), pairs(x))
		fmt.Printf("%d: fall %d default_middle %d stacked %d switch_loop %d kind %d char_class %d\n", x, fall(x),
			default_middle(x), stacked(x), switch_loop(x), kind(x), char_class(byte(x)))
		fmt.Printf("%d: max3 %d %d %d half_or_zero %.3f gnu %d void_branches %d deep %d macro_max %d\n", x, max3(x, 3, 5),
			max3(5, x, 3), max3(3, 5, x), half_or_zero(x), gnu(x), void_branches(x), deep(x), macro_max(x))
	}
	fmt.Printf("char_class %d\n", char_class(0xe9))
	release(nil)
	release(make([]byte, 4))
}
