// Test helpers for the sticker converter: Lottie fixtures, gzip, and readers of
// the output formats that share no code with the writers (giflib's decoder,
// libwebp's demuxer and animation decoder, libpng, and a chunk reader).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// gzip of `data` (zlib, window bits 16 + 15), made at test time.
std::string Gzip(std::string_view data);

// The moving square: a 16x16 red square moving from x 8-23 to x 40-55 over the
// frames, y 16-31, on a w x h canvas. Fields are substituted as JSON text.
struct SquareOptions {
  std::string fr = "60";
  std::string ip = "0";
  std::string op = "60";
  std::string w = "64";
  std::string h = "48";
  int opacity = 50;          // fill opacity in percent
  bool moving = true;        // false: every frame is the same
  bool opaque_backdrop = false;  // a full-canvas opaque layer below the square
};
std::string SquareJson(const SquareOptions& options = {});

// A layer-less animation, every frame transparent; `fields` holds "fr", "ip",
// "op", "w" and "h".
std::string EmptyJson(std::string_view fields);

// 80x80, one frame at 60 fps: a 20 x 20 grid of opaque 4x4 squares, each of a
// distinct colour (400 colours). `colors` receives them as 0xRRGGBB.
std::string ColorGridJson(std::vector<uint32_t>* colors = nullptr);

// 1920x1080, 195 frames at 30 fps (6.5 s, about 1.5 GiB of rendered frames at
// 30 fps): a still backdrop and two rectangles that move across it.
std::string LargeAnimationJson();

// Premultiplied RGBA pixels of a straight-colour fill, for hand-made frames.
std::vector<uint8_t> Fill(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// ---------------------------------------------------------------------------
// GIF

struct GifFrame {
  int delay = -1;        // hundredths of a second
  int disposal = -1;
  int transparent = -1;  // -1: none
  bool has_local_map = false;
  std::vector<uint8_t> indices;
};

struct DecodedGif {
  bool ok = false;
  std::string error;
  std::string version;  // "GIF89a"
  int width = 0;
  int height = 0;
  std::vector<uint32_t> palette;  // global table, 0xRRGGBB, all of its entries
  bool has_netscape_loop = false;
  int loop_count = -1;
  std::vector<GifFrame> frames;
};
DecodedGif DecodeGif(const std::string& bytes);

// ---------------------------------------------------------------------------
// WebP

struct DecodedWebp {
  bool ok = false;
  std::string error;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t loop_count = 0;
  uint32_t frame_count = 0;         // from the demuxer
  std::vector<std::string> chunks;  // top-level RIFF chunk types in order
  std::vector<int> timestamps;      // end time of each composited frame, ms
  std::vector<int> durations;       // of each ANMF frame, ms
  std::vector<std::vector<uint8_t>> frames;  // composited straight RGBA
};
DecodedWebp DecodeWebp(const std::string& bytes);

// ---------------------------------------------------------------------------
// PNG and APNG

struct PngFrameControl {
  uint32_t sequence = 0, width = 0, height = 0, x = 0, y = 0;
  uint16_t delay_num = 0, delay_den = 0;
  uint8_t dispose = 0, blend = 0;
};

struct DecodedPng {
  bool ok = false;
  std::string error;
  uint32_t width = 0, height = 0;
  uint8_t bit_depth = 0, color_type = 0;
  std::vector<std::string> chunks;  // types in order
  bool has_actl = false;
  uint32_t num_frames = 0, num_plays = 0;
  std::vector<PngFrameControl> controls;
  std::vector<uint32_t> fdat_sequences;
  // Each frame rebuilt as a standalone PNG and decoded by libpng: straight RGBA.
  std::vector<std::vector<uint8_t>> frames;
};
DecodedPng DecodePng(const std::string& bytes);

// ---------------------------------------------------------------------------

// The pixel at (x, y) of RGBA rows of 4 * width bytes.
std::vector<int> PixelAt(const std::vector<uint8_t>& rgba, unsigned width, unsigned x, unsigned y);

// The project's root (where the top-level CMakeLists.txt is).
std::string ProjectRoot();
// The shared real Lottie files, or "" when the folder is absent.
std::string SharedLottieFolder();
// Reads a whole file; "" when it cannot.
std::string ReadFileForTest(const std::string& path);

}  // namespace vantrel::testing
