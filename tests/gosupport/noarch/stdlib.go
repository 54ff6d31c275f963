package noarch

// BSearch is C's bsearch as translated calls reach it: a binary search over
// the n elements of a sorted array. cmp(i) compares element i with the key
// and is negative when the element sorts before the key, zero on a match;
// elem(i) gives the element's view. The result is the view of a matching
// element, or nil (C's NULL) when no element matches.
func BSearch(n int, cmp func(int) int, elem func(int) interface{}) interface{} {
	low, high := 0, n
	for low < high {
		middle := low + (high-low)/2
		switch c := cmp(middle); {
		case c == 0:
			return elem(middle)
		case c < 0:
			low = middle + 1
		default:
			high = middle
		}
	}
	return nil
}
