/*
 * Unpacks gzip data in two alternating steps: ReadHeader parses a member's header by hand, then
 * InflateMember has zlib inflate the raw data and checks the trailer. Both take the shared
 * position `pos` and move it forward, so each begins where the other stopped. Gunzip repeats them
 * until the input is used up, and decides whether a bad header means "not gzip" or "damaged",
 * depending on whether it is the first.
 */
#include "vantrel/libvantrel/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace vantrel::libvantrel {
namespace {

constexpr uint8_t kFlagHeaderCrc = 1 << 1;
constexpr uint8_t kFlagExtra = 1 << 2;
constexpr uint8_t kFlagName = 1 << 3;
constexpr uint8_t kFlagComment = 1 << 4;
// Go's reader refuses a name or comment of 512 bytes or more.
constexpr size_t kMaxHeaderText = 512;

constexpr const char* kEOF = "EOF";
constexpr const char* kUnexpectedEOF = "unexpected EOF";
constexpr const char* kInvalidHeader = "gzip: invalid header";

// Reads one member header at data[pos...]; on success moves pos past it and
// returns nullptr, else the reason text.
const char* ReadHeader(std::string_view data, size_t& pos) {
  // Works on a copy, so `pos` stays put on failure and still marks the start of the header for the
  // checksum below.
  size_t p = pos;
  if (p == data.size()) return kEOF;
  // The fixed part of a header has 10 bytes. Its length is checked before the magic bytes, so
  // short junk such as "abc" is an unexpected EOF, not an invalid header.
  if (data.size() - p < 10) return kUnexpectedEOF;
  const auto* h = reinterpret_cast<const uint8_t*>(data.data() + p);
  if (h[0] != 0x1f || h[1] != 0x8b || h[2] != 8) return kInvalidHeader;
  const uint8_t flags = h[3];
  p += 10;
  auto byte_at = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
  if (flags & kFlagExtra) {
    if (data.size() - p < 2) return kUnexpectedEOF;
    size_t length = byte_at(p) | (size_t{byte_at(p + 1)} << 8);
    p += 2;
    if (data.size() - p < length) return kUnexpectedEOF;
    p += length;
  }
  // The order matters: the format stores the name before the comment, each ended by a zero byte.
  for (uint8_t text_flag : {kFlagName, kFlagComment}) {
    if (!(flags & text_flag)) continue;
    for (size_t i = 0;; ++i) {
      // With 511 letters the zero is read at i = 511 and passes; with 512 letters i reaches 512
      // first and the header is refused.
      if (i >= kMaxHeaderText) return kInvalidHeader;
      if (p == data.size()) return kUnexpectedEOF;
      if (byte_at(p++) == 0) break;
    }
  }
  if (flags & kFlagHeaderCrc) {
    if (data.size() - p < 2) return kUnexpectedEOF;
    uint32_t stored = byte_at(p) | (uint32_t{byte_at(p + 1)} << 8);
    // Covers the header from its first byte up to, but not including, the stored checksum, which
    // is the low half of the CRC-32.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(data.data() + pos), p - pos);
    if ((crc & 0xffff) != stored) return kInvalidHeader;
    p += 2;
  }
  pos = p;
  return nullptr;
}

uint32_t LittleEndian32(const char* bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  return b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

// Inflates the raw deflate data of one member at data[pos...] into `out` and
// checks its trailer. Moves pos past the trailer.
GunzipResult::Failure InflateMember(std::string_view data, size_t& pos, std::string& out,
                                    uint64_t max_content_bytes) {
  z_stream stream{};
  // Negative window bits make zlib expect raw deflate data with a 32 KiB window. It then neither
  // looks for a header nor checks the trailer, so both are handled here.
  if (inflateInit2(&stream, -15) != Z_OK) return GunzipResult::Failure::kRead;
  // `out` may already hold earlier members, but the size in the trailer counts this member alone.
  const size_t member_start = out.size();
  uLong crc = crc32(0L, Z_NULL, 0);
  int status = Z_OK;
  char chunk[64 * 1024];
  size_t remaining = data.size() - pos;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + pos));
  GunzipResult::Failure failure = GunzipResult::Failure::kNone;
  while (status != Z_STREAM_END) {
    // zlib counts input in 32-bit units; feed at most 1 GiB at a time.
    if (stream.avail_in == 0) {
      stream.avail_in = static_cast<uInt>(std::min<size_t>(remaining, size_t{1} << 30));
      remaining -= stream.avail_in;
    }
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = sizeof chunk - stream.avail_out;
    if (status != Z_OK && status != Z_STREAM_END) {
      failure = GunzipResult::Failure::kRead;  // damaged, or cut short (Z_BUF_ERROR)
      break;
    }
    // Checked before appending, so `out` never grows past the limit. Content of exactly the limit
    // is accepted.
    if (out.size() + produced > max_content_bytes) {
      failure = GunzipResult::Failure::kTooLarge;
      break;
    }
    out.append(chunk, produced);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk), static_cast<uInt>(produced));
  }
  // Subtracts what was never handed to zlib and what zlib left unread. With 100 bytes from `pos`
  // on, all handed over and 8 left unread, 92 were consumed and the trailer follows.
  const size_t consumed = data.size() - pos - remaining - stream.avail_in;
  inflateEnd(&stream);
  if (failure != GunzipResult::Failure::kNone) return failure;
  pos += consumed;
  if (data.size() - pos < 8) return GunzipResult::Failure::kRead;
  const uint32_t stored_crc = LittleEndian32(data.data() + pos);
  const uint32_t stored_size = LittleEndian32(data.data() + pos + 4);
  pos += 8;
  const uint64_t member_size = out.size() - member_start;
  // The trailer stores the size modulo 2^32, hence the cast.
  if (stored_crc != static_cast<uint32_t>(crc) || stored_size != static_cast<uint32_t>(member_size)) {
    return GunzipResult::Failure::kRead;
  }
  return GunzipResult::Failure::kNone;
}

}  // namespace

GunzipResult Gunzip(std::string_view data, uint64_t max_content_bytes) {
  GunzipResult result;
  size_t pos = 0;
  if (const char* reason = ReadHeader(data, pos)) {
    result.failure = GunzipResult::Failure::kCreate;
    result.reason = reason;
    return result;
  }
  for (;;) {
    result.failure = InflateMember(data, pos, result.content, max_content_bytes);
    if (result.failure != GunzipResult::Failure::kNone) break;
    // Another member, or the end. Anything else after a member is damage.
    if (pos == data.size()) break;
    if (ReadHeader(data, pos) != nullptr) {
      result.failure = GunzipResult::Failure::kRead;
      break;
    }
  }
  // Also drops the contents of intact members that came before the damage.
  if (result.failure != GunzipResult::Failure::kNone) result.content.clear();
  return result;
}

}  // namespace vantrel::libvantrel
