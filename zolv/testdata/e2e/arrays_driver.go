// Stores into the last element of every dimension of the translated arrays
// of arrays.c and prints their lengths, as arrays_driver.c does in C.
package main

import "fmt"

func main() {
	g[2][3] = 5
	buf[15] = 'x'
	fmt.Printf("%d %d %d\n", len(g), len(g[2]), g[2][3])
	fmt.Printf("%d %c\n", len(buf), buf[15])
}
