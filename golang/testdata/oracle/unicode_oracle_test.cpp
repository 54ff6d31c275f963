// The committed rune tables are exactly what the generator writes with the
// installed Go.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "golang/testdata/oracle/harness.h"

namespace golang::unicode {
namespace {

TEST(UnicodeOracleTest, GeneratorReproducesCommittedTables) {
  auto [generator, err] = oracle::BuildGoProgram(oracle::SourcePath("golang/unicode/gen/main.go"));
  ASSERT_FALSE(err) << err.Text();
  auto [generated, run_err] = oracle::RunProgram({generator}, "");
  ASSERT_FALSE(run_err) << run_err.Text();

  std::ifstream in(oracle::SourcePath("golang/unicode/tables.cpp"), std::ios::binary);
  ASSERT_TRUE(in) << "golang/unicode/tables.cpp is missing";
  std::ostringstream committed;
  committed << in.rdbuf();
  // Byte for byte; on a difference, regenerate with gen/main.go.
  ASSERT_EQ(generated.size(), committed.str().size());
  EXPECT_TRUE(generated == committed.str());
}

}  // namespace
}  // namespace golang::unicode
