/*
 * Supplies both ends of the tests: Lottie documents to render, and decoders that take finished
 * images apart again. The JSON builders nest as text, with RectGroup inside Layer inside the
 * object that Header opens, and nothing checks the pasted parts. GIF and WebP go through giflib
 * and libwebp, while a PNG is split into chunks here and each frame is rebuilt as a still file for
 * libpng. The decoders set ok as their last step and fill error on the way out otherwise, so
 * callers must check ok before they trust the other fields.
 */
#include "vantrel/testing/testing.h"

#include <gif_lib.h>
#include <png.h>
#include <webp/demux.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace vantrel::testing {

std::string Gzip(std::string_view data) {
  z_stream stream{};
  // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its own.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst case for this stream, so a single deflate call with Z_FINISH can
  // complete without a loop that enlarges the buffer.
  std::string out(deflateBound(&stream, data.size()) + 64, '\0');
  // zlib declares next_in without const, but deflate does not write to its input.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // Cuts the worst-case buffer to what was written; this has to happen before the stream is
  // closed.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

namespace {

// The transform that leaves things as they are: no offset or rotation, scale and opacity at 100
// percent. RectGroup puts it last in the group's item list.
const char* kTransform =
    R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100},"sk":{"a":0,"k":0},"sa":{"a":0,"k":0}})";

// One filled rectangle as a shape group. x and y are its centre, not a corner; rgb is the text of
// three comma-separated numbers from 0 to 1, to which the fill adds its own alpha of 1; opacity is
// in percent.
std::string RectGroup(int x, int y, int w, int h, const std::string& rgb, int opacity) {
  std::ostringstream s;
  s << R"({"ty":"gr","nm":"g","it":[)"
    << R"({"ty":"rc","d":1,"s":{"a":0,"k":[)" << w << "," << h << R"(]},"p":{"a":0,"k":[)" << x << "," << y
    << R"(]},"r":{"a":0,"k":0},"nm":"r"},)"
    << R"({"ty":"fl","c":{"a":0,"k":[)" << rgb << R"(,1]},"o":{"a":0,"k":)" << opacity << R"(},"r":1,"nm":"f"},)"
    << kTransform << "]}";
  return s.str();
}

// A shape layer running from frame 0 to op, which is exclusive. position is the JSON of the whole
// property, so the caller chooses between a fixed value and keyframes, and shapes is the inside of
// an array, with its own commas.
std::string Layer(int index, const std::string& op, const std::string& position, const std::string& shapes) {
  std::ostringstream s;
  s << R"({"ddd":0,"ind":)" << index << R"(,"ty":4,"nm":"l","sr":1,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":)"
    << position << R"(,"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,"shapes":[)" << shapes
    << R"(],"ip":0,"op":)" << op << R"(,"st":0,"bm":0})";
  return s.str();
}

// Leaves the object open and ends in a comma, so the caller must append the layers member and the
// closing brace. The numbers come as text and are pasted unchanged, which lets a test use
// fractional values or ones that are not valid.
std::string Header(const std::string& fr, const std::string& ip, const std::string& op, const std::string& w,
                   const std::string& h) {
  return R"({"v":"5.5.2","fr":)" + fr + R"(,"ip":)" + ip + R"(,"op":)" + op + R"(,"w":)" + w + R"(,"h":)" + h +
         R"(,"nm":"t","ddd":0,"assets":[],)";
}

}  // namespace

std::string SquareJson(const SquareOptions& o) {
  // The moving variant goes from x 16 at frame 0 to x 48 at frame 59 at constant height; the
  // easing handles at 0.5, 0.5 make the motion linear.
  const std::string position =
      o.moving ? R"({"a":1,"k":[{"t":0,"s":[16,24,0],"i":{"x":[0.5],"y":[0.5]},"o":{"x":[0.5],"y":[0.5]}},{"t":59,"s":[48,24,0]}]})"
               : R"({"a":0,"k":[16,24,0]})";
  // The rectangle is centred on the layer's origin, so at position (16, 24) the square covers 8 to
  // 24 across and 16 to 32 down.
  std::string layers = Layer(1, o.op, position, RectGroup(0, 0, 16, 16, "1,0,0", o.opacity));
  if (o.opaque_backdrop) {
    // Earlier layers are drawn on top, so the backdrop has to follow the square. Centred at 500
    // with a side of 1000, it covers 0 to 1000 in both directions.
    layers += "," + Layer(2, o.op, R"({"a":0,"k":[0,0,0]})", RectGroup(500, 500, 1000, 1000, "0,0,1", 100));
  }
  return Header(o.fr, o.ip, o.op, o.w, o.h) + R"("layers":[)" + layers + "]}";
}

// fields is pasted between two commas, so it must hold at least one member and no comma at either
// end.
std::string EmptyJson(std::string_view fields) {
  return R"({"v":"5.5.2",)" + std::string(fields) + R"(,"ddd":0,"assets":[],"layers":[]})";
}

// Draws a 20 by 20 grid in which no two cells share a colour, since red depends on the column
// alone and green on the row alone. If colors is given, the 0xRRGGBB values are appended row by
// row, in the order the cells are drawn; null skips that.
std::string ColorGridJson(std::vector<uint32_t>* colors) {
  std::string shapes;
  for (int row = 0; row < 20; ++row) {
    for (int column = 0; column < 20; ++column) {
      // Red and green run from 10 to 238. Blue wraps: at row 19, column 19 it is (133 + 209) % 256
      // = 86.
      const int r = 10 + 12 * column, g = 10 + 12 * row, b = (7 * row + 11 * column) % 256;
      if (colors) colors->push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
      char rgb[64];
      // Nine decimals are enough for the value times 255 to round back to the same byte.
      std::snprintf(rgb, sizeof rgb, "%.9f,%.9f,%.9f", r / 255.0, g / 255.0, b / 255.0);
      if (!shapes.empty()) shapes += ",";
      // Centres at 2, 6, up to 78 with a side of 4 tile the 80 by 80 canvas without gaps or
      // overlap, and the edges fall on whole pixels.
      shapes += RectGroup(4 * column + 2, 4 * row + 2, 4, 4, rgb, 100);
    }
  }
  return Header("60", "0", "1", "80", "80") + R"("layers":[)" +
         Layer(1, "1", R"({"a":0,"k":[0,0,0]})", shapes) + "]}";
}

// 195 frames of 1920 by 1080, 6.5 seconds at 30 fps. One raw RGBA frame takes 8294400 bytes, so
// holding them all would need about 1.6 GB.
std::string LargeAnimationJson() {
  // The last keyframe is at 194, the last frame shown, because op 195 is exclusive; each frame
  // therefore differs from the one before.
  auto moving = [](int x0, int y0, int x1, int y1) {
    return R"({"a":1,"k":[{"t":0,"s":[)" + std::to_string(x0) + "," + std::to_string(y0) +
           R"(,0],"i":{"x":[0.5],"y":[0.5]},"o":{"x":[0.5],"y":[0.5]}},{"t":194,"s":[)" + std::to_string(x1) + "," +
           std::to_string(y1) + ",0]}]}";
  };
  // The bottom rectangle leaves a margin of 160 pixels at the sides and 90 above and below. The
  // orange one, at 70 percent, starts out covering x 50 to 350, so it lies partly over that empty
  // margin and gives translucent pixels there.
  const std::string layers = Layer(1, "195", moving(200, 540, 1700, 540), RectGroup(0, 0, 300, 300, "1,0.5,0", 70)) +
                             "," + Layer(2, "195", moving(960, 100, 960, 980), RectGroup(0, 0, 80, 80, "0,0,1", 100)) +
                             "," + Layer(3, "195", R"({"a":0,"k":[0,0,0]})",
                                         RectGroup(960, 540, 1600, 900, "0.9,0.9,0.8", 100));
  return Header("30", "0", "195", "1920", "1080") + R"("layers":[)" + layers + "]}";
}

std::vector<uint8_t> Fill(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> pixels;
  pixels.reserve(4 * size_t{width} * height);
  for (size_t i = 0; i < size_t{width} * height; ++i) {
    // Premultiplies with truncation: red 255 at alpha 127 is stored as 127. The operands are
    // promoted to int, so the product cannot wrap.
    pixels.insert(pixels.end(), {static_cast<uint8_t>(r * a / 255), static_cast<uint8_t>(g * a / 255),
                                 static_cast<uint8_t>(b * a / 255), a});
  }
  return pixels;
}

// ---------------------------------------------------------------------------
// GIF

namespace {

// Read position over a string it does not own; both have to outlive the GIF handle that reads
// through them.
struct MemoryReader {
  const std::string* bytes;
  size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  // pos never passes the end, so the subtraction cannot wrap. At the end of the data this gives 0,
  // and giflib takes the short count as a failed read.
  size_t n = std::min<size_t>(static_cast<size_t>(length), reader->bytes->size() - reader->pos);
  std::memcpy(out, reader->bytes->data() + reader->pos, n);
  reader->pos += n;
  return static_cast<int>(n);
}

}  // namespace

DecodedGif DecodeGif(const std::string& bytes) {
  DecodedGif result;
  // Set before giflib sees the data, so the signature is there even if opening fails.
  if (bytes.size() >= 6) result.version = bytes.substr(0, 6);
  MemoryReader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (gif == nullptr) {
    result.error = std::string("DGifOpen: ") + GifErrorString(error);
    return result;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    result.error = std::string("DGifSlurp: ") + GifErrorString(gif->Error);
    // The handle exists from DGifOpen on, so this exit has to close it too.
    DGifCloseFile(gif, &error);
    return result;
  }
  result.width = gif->SWidth;
  result.height = gif->SHeight;
  if (gif->SColorMap) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      result.palette.push_back(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
    }
  }
  // The NETSCAPE2.0 block comes before the first image and is saved with it.
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      // The loop extension is two blocks, the 11-byte name and then its data, so a name in last
      // place has nothing to read and is skipped.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        result.has_netscape_loop = true;
        // The data is a 1 followed by the count, low byte first: the bytes 1, 0, 0 mean 0, which
        // is to repeat for ever.
        if (data.ByteCount == 3 && data.Bytes[0] == 1) result.loop_count = data.Bytes[1] | (data.Bytes[2] << 8);
      }
    }
    GifFrame frame;
    GraphicsControlBlock control;
    // An image without a graphics control block keeps the defaults of GifFrame.
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      frame.delay = control.DelayTime;
      frame.disposal = control.DisposalMode;
      frame.transparent = control.TransparentColor;
    }
    frame.has_local_map = image.ImageDesc.ColorMap != nullptr;
    const size_t count = size_t(image.ImageDesc.Width) * image.ImageDesc.Height;
    // These are the indices of the image's own rectangle, not of the whole screen. They are copied
    // because closing the file frees the raster.
    frame.indices.assign(image.RasterBits, image.RasterBits + count);
    result.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  result.ok = true;
  return result;
}

// ---------------------------------------------------------------------------
// WebP

DecodedWebp DecodeWebp(const std::string& bytes) {
  DecodedWebp result;
  // A walk over the top-level RIFF chunks.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WEBP") != 0) {
    result.error = "not a RIFF WEBP file";
    return result;
  }
  // Each chunk has a four-letter name and a little-endian size. A size that runs past the end just
  // ends the walk.
  for (size_t pos = 12; pos + 8 <= bytes.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + pos + 4);
    const size_t size = p[0] | p[1] << 8 | p[2] << 16 | size_t(p[3]) << 24;
    result.chunks.push_back(bytes.substr(pos, 4));
    // Payloads are padded to an even length, which the size does not count: a payload of 5 bytes
    // moves on by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  // The demuxer reports what is stored, such as loop count and durations; the animation decoder
  // further down gives the composed pictures. Both point into bytes without copying it.
  WebPDemuxer* demux = WebPDemux(&data);
  if (demux == nullptr) {
    result.error = "WebPDemux failed";
    return result;
  }
  result.loop_count = WebPDemuxGetI(demux, WEBP_FF_LOOP_COUNT);
  result.frame_count = WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT);
  WebPIterator iter;
  // Frame numbers start at 1. This call already loads the first frame, hence the do loop, which
  // records before it advances.
  if (WebPDemuxGetFrame(demux, 1, &iter)) {
    do result.durations.push_back(iter.duration);
    while (WebPDemuxNextFrame(&iter));
    WebPDemuxReleaseIterator(&iter);
  }
  WebPDemuxDelete(demux);

  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  // Asks for straight alpha; the premultiplied modes would not match the colours the tests expect.
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (decoder == nullptr) {
    result.error = "WebPAnimDecoderNew failed";
    return result;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  result.width = info.canvas_width;
  result.height = info.canvas_height;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    uint8_t* buffer;
    int timestamp;
    if (!WebPAnimDecoderGetNext(decoder, &buffer, &timestamp)) {
      result.error = "WebPAnimDecoderGetNext failed";
      WebPAnimDecoderDelete(decoder);
      return result;
    }
    result.timestamps.push_back(timestamp);
    // The buffer belongs to the decoder and is reused by the next call, so the whole canvas is
    // copied out.
    result.frames.emplace_back(buffer, buffer + 4 * size_t(info.canvas_width) * info.canvas_height);
  }
  WebPAnimDecoderDelete(decoder);
  result.ok = true;
  return result;
}

// ---------------------------------------------------------------------------
// PNG

namespace {

// Reads a big-endian number; the caller makes sure that four bytes are there. The casts come
// before the shifts, as a byte of 128 or more shifted by 24 would overflow an int.
uint32_t Be32(const std::string& s, size_t at) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t Be16(const std::string& s, size_t at) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data() + at);
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void PutChunkForTest(std::string& out, const std::string& type, const std::string& data) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(data.size() >> shift));
  // The CRC covers the type and the data but not the length, so these two are joined first.
  std::string body = type + data;
  out += body;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(crc >> shift));
}

bool DecodeWithLibpng(const std::string& file, std::vector<uint8_t>& rgba, std::string& error) {
  png_image image;
  // libpng requires the structure to be zeroed before the version is set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    error = std::string("libpng: ") + image.message;
    return false;
  }
  // Has libpng convert whatever the file holds to 8-bit straight RGBA; the buffer size on the next
  // line depends on it.
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("libpng: ") + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

DecodedPng DecodePng(const std::string& bytes) {
  DecodedPng result;
  if (bytes.size() < 8 || bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) {
    result.error = "bad signature";
    return result;
  }
  std::string ihdr_data;
  std::vector<std::string> frame_data;  // zlib data of each frame
  for (size_t pos = 8; pos < bytes.size();) {
    // Even an empty chunk takes 12 bytes: length, type and CRC.
    if (bytes.size() - pos < 12) {
      result.error = "cut chunk";
      return result;
    }
    const uint32_t length = Be32(bytes, pos);
    // Subtracts from what is left instead of adding to length, so a huge length cannot wrap around
    // and pass.
    if (bytes.size() - pos - 12 < length) {
      result.error = "cut chunk";
      return result;
    }
    const std::string type = bytes.substr(pos + 4, 4);
    const std::string data = bytes.substr(pos + 8, length);
    const uint32_t crc = Be32(bytes, pos + 8 + length);
    const uint32_t expected = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + pos + 4), 4 + length));
    if (crc != expected) {
      result.error = "bad CRC in " + type;
      return result;
    }
    result.chunks.push_back(type);
    if (type == "IHDR" && length == 13) {
      ihdr_data = data;
      result.width = Be32(data, 0);
      result.height = Be32(data, 4);
      result.bit_depth = static_cast<uint8_t>(data[8]);
      result.color_type = static_cast<uint8_t>(data[9]);
    } else if (type == "acTL" && length == 8) {
      result.has_actl = true;
      result.num_frames = Be32(data, 0);
      result.num_plays = Be32(data, 4);
    } else if (type == "fcTL" && length == 26) {
      PngFrameControl c;
      c.sequence = Be32(data, 0);
      c.width = Be32(data, 4);
      c.height = Be32(data, 8);
      c.x = Be32(data, 12);
      c.y = Be32(data, 16);
      c.delay_num = Be16(data, 20);
      c.delay_den = Be16(data, 22);
      c.dispose = static_cast<uint8_t>(data[24]);
      c.blend = static_cast<uint8_t>(data[25]);
      result.controls.push_back(c);
    } else if (type == "IDAT") {
      // Several IDAT chunks are pieces of one zlib stream, so they are joined into a single entry.
      if (frame_data.empty()) frame_data.emplace_back();
      frame_data.back() += data;
    } else if (type == "fdAT" && length >= 4) {
      // The first four bytes are the sequence number and are not part of the zlib data. With one
      // frame stored, a second fcTL makes controls longer than frame_data and the next fdAT opens
      // an entry; further fdAT chunks of that frame are appended to it.
      result.fdat_sequences.push_back(Be32(data, 0));
      // A new fcTL starts a new frame.
      if (frame_data.size() < result.controls.size()) frame_data.emplace_back();
      frame_data.back() += data.substr(4);
    }
    pos += 12 + length;
  }
  if (ihdr_data.empty()) {
    result.error = "no IHDR";
    return result;
  }
  for (size_t i = 0; i < frame_data.size(); ++i) {
    std::string ihdr = ihdr_data;
    // Frame i takes its size from fcTL i, which counts on an fcTL before the IDAT. A plain PNG has
    // no controls and keeps the size in IHDR. The frames are not composed, so a smaller one stays
    // at its own size.
    if (i < result.controls.size()) {
      for (int k = 0; k < 4; ++k) ihdr[k] = static_cast<char>(result.controls[i].width >> (24 - 8 * k));
      for (int k = 0; k < 4; ++k) ihdr[4 + k] = static_cast<char>(result.controls[i].height >> (24 - 8 * k));
    }
    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunkForTest(file, "IHDR", ihdr);
    PutChunkForTest(file, "IDAT", frame_data[i]);
    PutChunkForTest(file, "IEND", "");
    std::vector<uint8_t> rgba;
    // On failure error is already filled and ok stays unset, while the frames decoded so far
    // remain.
    if (!DecodeWithLibpng(file, rgba, result.error)) return result;
    result.frames.push_back(std::move(rgba));
  }
  result.ok = true;
  return result;
}

// ---------------------------------------------------------------------------

std::vector<int> PixelAt(const std::vector<uint8_t>& rgba, unsigned width, unsigned x, unsigned y) {
  // In a picture 8 wide, pixel (3, 3) starts at byte 4 * (3 * 8 + 3) = 108.
  const size_t at = 4 * (size_t{y} * width + x);
  // An empty result makes the caller's comparison fail instead of reading outside the buffer.
  if (at + 4 > rgba.size()) return {};
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::string ProjectRoot() { return VANTREL_PROJECT_ROOT; }

// Returns an empty string if the folder is absent, so callers must test for that before building a
// path from it.
std::string SharedLottieFolder() {
  const std::string folder = ProjectRoot() + "/../shared/testdata/lottie";
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "";
  return folder;
}

// A file that cannot be opened gives the same empty string as an empty file.
std::string ReadFileForTest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vantrel::testing
