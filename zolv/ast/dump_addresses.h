// Clang's node addresses written in a form that is the same on every run.
//
// clang names every node of its dump by its address in memory
// ("BinaryOperator 0x3475cd98 <col:3, col:7> 'int' '+'"), and the address
// changes from run to run. The texts that reach zolv's output (warnings with
// a node's %#v, the dump lines quoted by AST errors) write a node address as
// the number of a dump line instead, counted from 1 as `zolv ast` prints the
// dump:
//   - the line on which clang dumps the node (the first one, when it dumps
//     the node more than once, as it does with shared types);
//   - for an address that no line dumps as its own (the label of a goto, a
//     built-in function named before clang dumps it), the first line that
//     names it.
//
//   DumpAddresses addresses(lines);
//   addresses.Write("&ast.CallExpr{Addr:0x3475cd98, ...}")  // "&ast.CallExpr{Addr:12, ...}"
//
// Addresses are the hexadecimal numbers that clang writes outside quotes,
// "0x" and lower-case digits; numbers inside a string literal or a quoted
// name are the user's and never count. Write replaces only the numbers the
// dump holds as addresses and leaves every other text alone.
//
// Building one reads every byte of the dump once (about 65 ms and 8 MB for
// the 520,000 lines of the SQLite amalgamation); Write costs a binary search
// per hexadecimal number. A DumpAddresses is immutable once built; it may be
// read from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zolv/ast/node.h"

namespace zolv::ast {

class DumpAddresses {
 public:
  // Knows no address: Write gives every text back unchanged.
  DumpAddresses() = default;
  // The addresses of the dump `lines`, in dump order.
  explicit DumpAddresses(std::span<const std::string_view> lines);

  // The line number written for `address`; 0 for one the dump does not hold.
  int64_t LineOf(Address address) const;

  // `text` with every address of the dump ("0x" and hexadecimal digits, not
  // joined to a letter, digit or "_" on either side) replaced by its line
  // number.
  std::string Write(std::string_view text) const;

 private:
  // (address, line number), sorted by address, one entry per address.
  std::vector<std::pair<Address, int64_t>> numbers_;
};

}  // namespace zolv::ast
