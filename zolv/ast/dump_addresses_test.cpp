/*
 * Checks the table from node address to dump line, and the rewriting of texts with it, against a
 * recorded clang dump. The fixture reads the dump and builds the table anew for each test. Its
 * helpers find the expected line numbers and addresses by plain text search, independently of the
 * table, so the tests compare two separate readings of the same dump.
 */
#include "zolv/ast/dump_addresses.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "zolv/ast/parse.h"
#include "zolv/ast/test_support.h"

namespace zolv::ast {
namespace {

using testing::Lines;
using testing::ReadTestdata;

// The real clang 14 dump of testdata/addresses.c, with its line numbers and
// addresses looked up by text, so a regenerated dump keeps the tests right.
class AddressesDump : public ::testing::Test {
 protected:
  AddressesDump() : text(ReadTestdata("addresses.c.dump")), lines(Lines(text)), addresses(lines) {}

  // The number (from 1) of the first line holding `part`.
  int64_t lineWith(std::string_view part) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(part) != std::string_view::npos) return static_cast<int64_t>(i) + 1;
    }
    // This failure is non-fatal, so the test runs on with 0; passing that to addressText makes
    // lines.at throw instead of reading a wrong line.
    ADD_FAILURE() << "no line holds " << part;
    return 0;
  }

  // The `nth` address (from 0) written on line `number`, as clang wrote it.
  std::string addressText(int64_t number, int nth) const {
    std::string_view line = lines.at(static_cast<size_t>(number - 1));
    size_t at = 0;
    // The line must hold more than `nth` addresses. On "VarDecl 0x20 prev 0x10 <", nth 1 stops
    // first at the space before 0x20, then searches from the next byte and stops before 0x10.
    for (int i = 0; i <= nth; ++i) at = line.find(" 0x", i == 0 ? 0 : at + 1);
    line.remove_prefix(at + 1);
    return std::string(line.substr(0, line.find_first_of(" \n")));
  }
  Address address(int64_t number, int nth) const { return ParseAddress(addressText(number, nth)); }

  // Declaration order matters: each member is initialised from the one above it.
  std::string text;
  std::vector<std::string_view> lines;
  DumpAddresses addresses;
};

TEST_F(AddressesDump, EachAddressTakesTheLineThatDumpsItElseTheFirstThatNamesIt) {
  // The search is by substring and also matches "ParmVarDecl 0x", so this relies on the variable
  // being dumped before any parameter.
  const int64_t counter = lineWith("VarDecl 0x");
  const int64_t counterAgain = lineWith(" prev 0x");
  const int64_t parameter = lineWith("ParmVarDecl 0x");
  const int64_t reference = lineWith("DeclRefExpr 0x");
  // The BuiltinType 'int' below each typedef is one node, dumped twice.
  const int64_t numberType = lineWith(" number 'int'") + 1;
  const int64_t countType = lineWith(" count 'int'") + 1;
  const int64_t jump = lineWith("GotoStmt 0x");
  const int64_t call = lineWith("'__sync_synchronize' 'void (void)'");
  const int64_t builtin = lineWith("implicit used __sync_synchronize");
  ASSERT_EQ(addressText(numberType, 0), addressText(countType, 0));
  // Without this order the built-in case would prove nothing: the line that names it must come
  // first for its own, later line to win.
  ASSERT_LT(call, builtin);

  struct Case {
    const char* what;
    Address address;
    int64_t line;
  };
  const Case cases[] = {
      {"the translation unit", address(1, 0), 1},
      {"a node on its own line", address(counter, 0), counter},
      {"the earlier declaration a prev names", address(counterAgain, 1), counter},
      {"the parameter a reference names", address(reference, 1), parameter},
      {"a type clang dumps twice takes its first line", address(countType, 0), numberType},
      {"a label, never dumped on its own, takes the goto's line", address(jump, 1), jump},
      {"a built-in named before it is dumped takes its own line", address(call, 1), builtin},
      {"hexadecimal text inside a string literal is no address", 0x7fff0000, 0},
      {"0 is no address", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(addresses.LineOf(c.address), c.line) << c.what;
}

TEST_F(AddressesDump, WriteReplacesTheDumpsAddressesAndNothingElse) {
  const int64_t counter = lineWith("VarDecl 0x");
  const int64_t counterAgain = lineWith(" prev 0x");
  const std::string own = addressText(counterAgain, 0);
  const std::string prev = addressText(counterAgain, 1);
  const std::string n = std::to_string(counterAgain), m = std::to_string(counter);
  std::string upper = own;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Only the digits stay upper-case. In 0x3475CD98 the number would stop at C, a joined letter,
  // and be rejected; this needs an address with a letter among its digits.
  upper[1] = 'x';

  struct Case {
    std::string text, want;
  };
  const Case cases[] = {
      {"&ast.VarDecl{Addr:" + own + ", Prev:" + prev + ", Parent:0x0}", "&ast.VarDecl{Addr:" + n + ", Prev:" + m + ", Parent:0x0}"},
      {"Prev:\"" + prev + "\"", "Prev:\"" + m + "\""},
      {"cannot parse line: `VarDecl " + own + " prev " + prev + " <line:5:1, col:5>`",
       "cannot parse line: `VarDecl " + n + " prev " + m + " <line:5:1, col:5>`"},
      {own, n},
      {"(?P<parent>0x[0-9a-f]+) 0x 0x7fff0000", "(?P<parent>0x[0-9a-f]+) 0x 0x7fff0000"},
      {"a" + own + " " + own + "g " + own + "_ " + upper, "a" + own + " " + own + "g " + own + "_ " + upper},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(addresses.Write(c.text), c.want) << c.text;
  // An empty table returns even the text whose addresses were replaced above unchanged.
  EXPECT_EQ(DumpAddresses().Write(cases[0].text), cases[0].text);
}

}  // namespace
}  // namespace zolv::ast
