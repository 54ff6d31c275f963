// golang/flag against Go's flag package, with the same flag sets: the
// unit-test table and random argument vectors.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "golang/flag/flag_test_cases.h"
#include "golang/testdata/oracle/harness.h"

namespace golang::flag {
namespace {

using namespace cases;

// One decoded reply from the Go program. AskGo fills it, and ExpectSameAsGo compares it field by
// field with what the C++ flag set did.
struct Answer {
  std::string error, output, values;
  std::vector<std::string> rest;
};

// A malformed field fails the test without stopping it. Unhex gives an empty string on error, so
// the comparison that follows sees empty bytes.
std::string Bytes(const std::string& field) {
  auto [bytes, err] = oracle::Unhex(field);
  EXPECT_FALSE(err) << err.Text();
  return bytes;
}

// Sends one line per vector: the word "flag", the set name and the arguments, each in Hex form, so
// blanks and empty arguments survive the split into fields. If Ask fails, the result is empty, and
// the size ASSERT in the callers stops them before they index it.
std::vector<Answer> AskGo(const std::vector<std::pair<std::string, std::vector<std::string>>>& vectors) {
  std::vector<std::string> cases;
  for (const auto& [set, args] : vectors) {
    std::string line = "flag " + oracle::Hex(set);
    for (const auto& a : args) line += " " + oracle::Hex(a);
    cases.push_back(line);
  }
  auto [answers, err] = oracle::Ask(cases);
  EXPECT_FALSE(err) << err.Text();
  std::vector<Answer> out;
  for (const auto& line : answers) {
    const auto f = oracle::Fields(line);
    // Fields 0 to 2 are error, output and values, field 3 is a decimal count, and the remaining
    // arguments start at field 4. A reply that is too short makes at() throw.
    Answer a{Bytes(f.at(0)), Bytes(f.at(1)), Bytes(f.at(2)), {}};
    for (size_t i = 4; i < f.size(); ++i) a.rest.push_back(Bytes(f[i]));
    // Checks the announced count against the fields found, so a dropped or extra argument shows up
    // here.
    EXPECT_EQ(a.rest.size(), std::stoul(f.at(3)));
    out.push_back(a);
  }
  return out;
}

void ExpectSameAsGo(const std::string& set, const std::vector<std::string>& args, const Answer& go) {
  // A fresh set for each vector, so flag values and output from an earlier parse can't leak into
  // this one.
  TestSet t(set);
  const base::Error err = t.set.Parse(args);
  std::string context = set + ":";
  // The brackets make empty arguments and inner blanks visible in a failure message.
  for (const auto& a : args) context += " [" + a + "]";
  EXPECT_EQ(err.Text(), go.error) << context;
  EXPECT_EQ(t.out.str(), go.output) << context;
  EXPECT_EQ(t.Values(), go.values) << context;
  EXPECT_EQ(t.set.Args(), go.rest) << context;
}

// Go is checked against the table first and the C++ parser against Go second, so a failure tells a
// wrong table entry from a wrong parser.
TEST(FlagOracleTest, TableAgreesWithGo) {
  std::vector<std::pair<std::string, std::vector<std::string>>> vectors;
  for (const auto& c : kParseCases) vectors.emplace_back(c.set, c.args);
  const auto answers = AskGo(vectors);
  ASSERT_EQ(answers.size(), kParseCases.size());
  for (size_t i = 0; i < answers.size(); ++i) {
    const auto& c = kParseCases[i];
    const auto& go = answers[i];
    EXPECT_EQ(go.error, c.error) << "table entry " << i;
    EXPECT_EQ(go.output, c.output) << "table entry " << i;
    EXPECT_EQ(go.rest, c.rest) << "table entry " << i;
    for (const auto& v : c.values) {
      // The added newline pins the end of the entry: an expected text ending in 1 doesn't match a
      // line ending in 10.
      EXPECT_NE(go.values.find(v + "\n"), std::string::npos) << "table entry " << i << ": " << v;
    }
    ExpectSameAsGo(c.set, c.args, go);
  }
}

// Compares only the expected usage texts with Go's output for -help; the C++ parser isn't run
// here.
TEST(FlagOracleTest, ListingsAgreeWithGo) {
  const std::vector<std::pair<std::string, std::string>> sets = {
      {"transpile", kTranspileUsage}, {"ast", kAstUsage}, {"debug", kDebugUsage},
      {"unused", kUnusedUsage},       {"sample", kSampleUsage}, {"", "Usage:\n"}};
  std::vector<std::pair<std::string, std::vector<std::string>>> vectors;
  for (const auto& [name, usage] : sets) vectors.push_back({name, {"-help"}});
  const auto answers = AskGo(vectors);
  ASSERT_EQ(answers.size(), sets.size());
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_EQ(answers[i].output, sets[i].second) << sets[i].first;
}

TEST(FlagOracleTest, RandomVectors) {
  const std::vector<std::string> sets = {"transpile", "ast", "debug", "unused", "sample", ""};
  const std::vector<std::string> pieces = {
      "-cpp", "-o", "--o=x", "-p", "a.c", "-", "--", "", "-h", "-help", "--h=1", "-x", "-cpp=maybe", "-cpp=0",
      "-clang-flag", "a  b", "-clang-flag=", "---y", "-=z", "-V=0", "-V", "-s", "-cpuprofile", "-on=f", "-n",
      "-q", "-\xc3\xa9", "-Z=\xff", "-on", "-o=", "=", "-p=a=b"};
  // The fixed seed gives the same vectors on each run, so a failure can be repeated.
  std::mt19937_64 random(23);
  std::vector<std::pair<std::string, std::vector<std::string>>> vectors;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::string> args;
    // The count is drawn once, giving 0 to 5 arguments, and pieces may repeat.
    for (size_t n = random() % 6; n > 0; --n) args.push_back(pieces[random() % pieces.size()]);
    vectors.emplace_back(sets[random() % sets.size()], args);
  }
  const auto answers = AskGo(vectors);
  ASSERT_EQ(answers.size(), vectors.size());
  for (size_t i = 0; i < answers.size(); ++i) {
    ExpectSameAsGo(vectors[i].first, vectors[i].second, answers[i]);
    // Stops after the first vector that differs, which keeps one fault from flooding the log.
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace golang::flag
