#include "vantrel/libvantrel/pngchunks.h"

#include <zlib.h>

#include <array>
#include <cstdlib>

namespace vantrel::libvantrel {
namespace {

constexpr int kBytesPerPixel = 4;

void PutUint32(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void PutUint16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

// Appends one chunk: length, type, data, CRC-32 over type and data.
void PutChunk(std::string& out, const char (&type)[5], std::string_view data) {
  PutUint32(out, static_cast<uint32_t>(data.size()));
  const size_t type_at = out.size();
  out.append(type, 4);
  out.append(data);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + type_at), 4);
  // crc32 takes 32-bit lengths; chunk data stays far below that.
  crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  PutUint32(out, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Writes the five filterings of `row` (previous row `up`, all zero for the
// first) into `candidates` and returns the index of the one whose bytes, read
// as signed, have the least sum of absolute values.
int FilterRow(const uint8_t* row, const uint8_t* up, size_t length,
              std::array<std::vector<uint8_t>, 5>& candidates) {
  std::array<uint64_t, 5> cost{};
  for (size_t i = 0; i < length; ++i) {
    const int x = row[i];
    const int a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
    const int b = up[i];
    const int c = i >= kBytesPerPixel ? up[i - kBytesPerPixel] : 0;
    const uint8_t filtered[5] = {
        static_cast<uint8_t>(x),
        static_cast<uint8_t>(x - a),
        static_cast<uint8_t>(x - b),
        static_cast<uint8_t>(x - ((a + b) >> 1)),
        static_cast<uint8_t>(x - Paeth(a, b, c)),
    };
    for (int f = 0; f < 5; ++f) {
      candidates[f][i] = filtered[f];
      cost[f] += static_cast<uint64_t>(std::abs(static_cast<int8_t>(filtered[f])));
    }
  }
  int best = 0;
  for (int f = 1; f < 5; ++f) {
    if (cost[f] < cost[best]) best = f;
  }
  return best;
}

}  // namespace

base::Result<std::string> DeflateRgbaRows(const uint8_t* pixels, unsigned width, unsigned height) {
  const size_t length = size_t{width} * kBytesPerPixel;
  z_stream stream{};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
    return {"", base::Error("png: cannot start zlib deflate")};
  }
  std::string out;
  std::array<std::vector<uint8_t>, 5> candidates;
  for (auto& c : candidates) c.resize(length);
  const std::vector<uint8_t> zero_row(length, 0);
  std::vector<uint8_t> line(length + 1);
  char chunk[64 * 1024];
  auto drain = [&](int flush) {
    int status;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(chunk);
      stream.avail_out = sizeof chunk;
      status = deflate(&stream, flush);
      if (status == Z_STREAM_ERROR) return false;
      out.append(chunk, sizeof chunk - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    return true;
  };
  bool ok = true;
  for (unsigned y = 0; y < height && ok; ++y) {
    const uint8_t* row = pixels + y * length;
    const uint8_t* up = y == 0 ? zero_row.data() : row - length;
    const int filter = FilterRow(row, up, length, candidates);
    line[0] = static_cast<uint8_t>(filter);
    std::copy(candidates[filter].begin(), candidates[filter].end(), line.begin() + 1);
    stream.next_in = line.data();
    stream.avail_in = static_cast<uInt>(line.size());
    ok = drain(Z_NO_FLUSH);
  }
  if (ok) ok = drain(Z_FINISH);
  deflateEnd(&stream);
  if (!ok) return {"", base::Error("png: zlib deflate failed")};
  return {std::move(out), base::Error()};
}

std::string AssemblePng(unsigned width, unsigned height, const std::vector<PngFrameRecord>& records) {
  if (records.empty()) return "";
  const bool animated = records.size() > 1;
  std::string out("\x89PNG\r\n\x1a\n", 8);

  std::string ihdr;
  PutUint32(ihdr, width);
  PutUint32(ihdr, height);
  ihdr += std::string{8, 6, 0, 0, 0};  // bit depth, colour type RGBA, deflate, filters, no interlace
  PutChunk(out, "IHDR", ihdr);

  if (animated) {
    std::string actl;
    PutUint32(actl, static_cast<uint32_t>(records.size()));
    PutUint32(actl, 0);  // play for ever
    PutChunk(out, "acTL", actl);
  }

  uint32_t sequence = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const PngFrameRecord& record = records[i];
    if (animated) {
      std::string fctl;
      PutUint32(fctl, sequence++);
      PutUint32(fctl, width);
      PutUint32(fctl, height);
      PutUint32(fctl, 0);
      PutUint32(fctl, 0);
      PutUint16(fctl, record.delay_numerator);
      PutUint16(fctl, record.delay_denominator);
      fctl.push_back(1);  // dispose to the background
      fctl.push_back(0);  // replace the area
      PutChunk(out, "fcTL", fctl);
    }
    if (i == 0) {
      PutChunk(out, "IDAT", record.zlib_data);
    } else {
      std::string fdat;
      PutUint32(fdat, sequence++);
      fdat += record.zlib_data;
      PutChunk(out, "fdAT", fdat);
    }
  }
  PutChunk(out, "IEND", "");
  return out;
}

}  // namespace vantrel::libvantrel
