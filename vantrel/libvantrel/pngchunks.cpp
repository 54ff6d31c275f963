#include "vantrel/libvantrel/pngchunks.h"

#include <zlib.h>

namespace vantrel::libvantrel {
namespace {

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

}  // namespace

base::Result<std::string> DeflateFrame(const Frame& frame) {
  // Every row gets filter type 0 (none). On rendered stickers (flat colours,
  // gradients, anti-aliased edges) that compresses smaller than the per-row
  // minimum-sum choice among the five filters, and deflates two to three
  // times faster.
  //
  // Rows are made straight one at a time and fed to zlib as they are made;
  // zlib's output does not depend on how its input is cut. The output grows
  // as zlib fills it, so a frame costs what it compresses to.
  const size_t length = frame.Stride();
  std::vector<uint8_t> row(length + 1, 0);
  z_stream stream{};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
    return {"", base::Error("png: cannot start zlib deflate")};
  }
  std::string out(64 * 1024, '\0');
  auto room = [&] {
    if (stream.avail_out != 0) return;
    const size_t used = stream.total_out;
    out.resize(2 * out.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    // Frames are at most 4096 x 4096, far below zlib's 32-bit counts.
    stream.avail_out = static_cast<uInt>(out.size() - used);
  };
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = Z_OK;
  for (unsigned y = 0; y < frame.height && status == Z_OK; ++y) {
    Unpremultiply(frame.pixels.data() + y * length, row.data() + 1, frame.width);
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    while (status == Z_OK && stream.avail_in != 0) {
      room();
      status = deflate(&stream, Z_NO_FLUSH);
    }
  }
  while (status == Z_OK) {
    room();
    status = deflate(&stream, Z_FINISH);
  }
  out.resize(stream.total_out);
  out.shrink_to_fit();
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return {"", base::Error("png: zlib deflate failed")};
  return {std::move(out), base::Error()};
}

std::string AssemblePng(unsigned width, unsigned height, std::vector<PngFrameRecord>&& records) {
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
    PngFrameRecord& record = records[i];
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
    // Released as it is copied, so the file and the records are not held twice.
    record.zlib_data = std::string();
  }
  PutChunk(out, "IEND", "");
  return out;
}

}  // namespace vantrel::libvantrel
