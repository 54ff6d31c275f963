/*
 * Checks how Gunzip sorts bad input into failure kinds, how it joins members, and where it stops
 * at a size limit. The inputs are made from small valid streams by cutting, changing single bytes,
 * or inserting optional fields after the 10 byte header and setting the matching bits in byte 3.
 */
#include "vantrel/libvantrel/gzip.h"

#include <gtest/gtest.h>

#include <string>

#include "vantrel/testing/testing.h"

namespace vantrel::libvantrel {
namespace {

using Failure = GunzipResult::Failure;

constexpr uint64_t kNoLimit = UINT64_MAX;

TEST(GunzipTest, FailuresCarryTheTextsOfGosReader) {
  const std::string good = testing::Gzip("hello, sticker");
  // Changes one byte in a copy, so `good` stays valid for the cases that follow.
  auto with_byte = [&](size_t at, char value) {
    std::string s = good;
    s[at] = value;
    return s;
  };
  // The explicit length is needed, because a plain literal would end at its first zero.
  std::string header_crc_bad = good.substr(0, 10) + std::string("\0\0", 2);
  header_crc_bad[3] = 2;  // FHCRC with a wrong value
  // 512 letters before the closing zero are one more than the reader accepts.
  std::string long_name = good.substr(0, 10) + std::string(512, 'a') + std::string(1, '\0') + good.substr(10);
  long_name[3] = 8;
  std::string cut_name = good.substr(0, 10) + "ab";
  cut_name[3] = 8;
  // The field announces 5 bytes, low byte first, but only one follows.
  std::string cut_extra = good.substr(0, 10) + std::string("\5\0\1", 3);
  cut_extra[3] = 4;

  struct Case {
    std::string name;
    std::string data;
    Failure failure;
    std::string reason;
  } cases[] = {
      {"empty", "", Failure::kCreate, "EOF"},
      {"one byte", "\x1f", Failure::kCreate, "unexpected EOF"},
      {"nine bytes", good.substr(0, 9), Failure::kCreate, "unexpected EOF"},
      {"short junk", "abc", Failure::kCreate, "unexpected EOF"},
      {"bad magic", with_byte(1, 'x'), Failure::kCreate, "gzip: invalid header"},
      {"method 7", with_byte(2, 7), Failure::kCreate, "gzip: invalid header"},
      {"header crc", header_crc_bad, Failure::kCreate, "gzip: invalid header"},
      {"name of 512 bytes", long_name, Failure::kCreate, "gzip: invalid header"},
      {"cut name", cut_name, Failure::kCreate, "unexpected EOF"},
      {"cut extra field", cut_extra, Failure::kCreate, "unexpected EOF"},
      {"header only", good.substr(0, 10), Failure::kRead, ""},
      {"cut in the data", good.substr(0, 14), Failure::kRead, ""},
      {"cut in the trailer", good.substr(0, good.size() - 3), Failure::kRead, ""},
      {"bad crc", with_byte(good.size() - 8, static_cast<char>(good[good.size() - 8] ^ 1)), Failure::kRead, ""},
      {"bad length", with_byte(good.size() - 1, static_cast<char>(good[good.size() - 1] ^ 1)), Failure::kRead, ""},
      {"one trailing zero", good + std::string(1, '\0'), Failure::kRead, ""},
      {"trailing junk", good + "xxxxxxxxxxxx", Failure::kRead, ""},
      {"damaged deflate data", with_byte(10, '\xff'), Failure::kRead, ""},
  };
  // Only a bad first header carries a reason. For damage found later the reason stays empty, and
  // the content is empty in both cases, even where "hello, sticker" had already been unpacked, as
  // with trailing junk.
  for (const Case& c : cases) {
    GunzipResult result = Gunzip(c.data, kNoLimit);
    EXPECT_EQ(result.failure, c.failure) << c.name;
    EXPECT_EQ(result.reason, c.reason) << c.name;
    EXPECT_EQ(result.content, "") << c.name;
  }
}

TEST(GunzipTest, JoinsMembersAndReadsOptionalHeaderFields) {
  GunzipResult two = Gunzip(testing::Gzip("first,") + testing::Gzip("second"), kNoLimit);
  EXPECT_EQ(two.failure, Failure::kNone);
  EXPECT_EQ(two.content, "first,second");

  // FEXTRA, FNAME (511 bytes, the longest allowed) and FCOMMENT, and an
  // empty member.
  const std::string good = testing::Gzip("body");
  // The fields must follow the order extra, name, comment. The extra field is length 3, low byte
  // first, then "xyz".
  std::string fancy = good.substr(0, 10) + std::string("\3\0xyz", 5) + std::string(511, 'n') +
                      std::string(1, '\0') + "a comment" + std::string(1, '\0') + good.substr(10);
  fancy[3] = 4 | 8 | 16;
  // The empty member adds nothing to the content, but its header and trailer must still be read.
  GunzipResult result = Gunzip(fancy + testing::Gzip(""), kNoLimit);
  EXPECT_EQ(result.failure, Failure::kNone);
  EXPECT_EQ(result.content, "body");
}

TEST(GunzipTest, StopsAtTheContentLimit) {
  const std::string content(100000, 'z');
  const std::string data = testing::Gzip(content);
  // The limit is inclusive: 100000 bytes pass at a limit of 100000 and fail at 99999.
  EXPECT_EQ(Gunzip(data, content.size()).content, content);
  EXPECT_EQ(Gunzip(data, content.size() - 1).failure, Failure::kTooLarge);
}

}  // namespace
}  // namespace vantrel::libvantrel
