#include "vantrel/libvantrel/writers.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/panic.h"
#include "vantrel/libvantrel/fraction.h"
#include "vantrel/libvantrel/ordered.h"

namespace vantrel::libvantrel {
namespace {

// Writers get frames of the canvas they were set up for; anything else is a
// fault of the caller, never read past.
void CheckFrame(const Frame& frame, unsigned width, unsigned height) {
  // The size_t cast widens the product before it is compared; a 512x512 frame must bring exactly
  // 1048576 bytes.
  if (frame.width != width || frame.height != height ||
      frame.pixels.size() != 4 * size_t{width} * height) {
    throw base::Panic("frame of " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                      " with " + std::to_string(frame.pixels.size()) + " bytes given to a " +
                      std::to_string(width) + "x" + std::to_string(height) + " writer");
  }
}

// The writers that time their frames divide by the rate, so zero has to stop here.
void CheckFps(unsigned fps) {
  if (fps == 0) throw base::Panic(std::string("frame rate 0 given to an image writer"));
}

}  // namespace

// ---------------------------------------------------------------------------

base::Error imageWriter::AddFrame(Frame frame, unsigned fps) {
  Admission admission = AdmitFrame(std::move(frame), fps);
  if (admission.error) return admission.error;
  if (admission.finish) admission.finish();
  return base::Error();
}

void imageWriter::UseSettings(unsigned workers, std::function<bool(FailurePoint, size_t)> inject_failure) {
  workers_ = std::max(1u, workers);
  inject_failure_ = std::move(inject_failure);
}

namespace {

base::Result<std::string> DeflateOrInjectedFailure(const Frame& frame, bool injected) {
  if (injected) return {"", base::Error("png: zlib deflate failed")};
  return DeflateFrame(frame);
}

}  // namespace

// ---------------------------------------------------------------------------
// APNG

void toapng::init(unsigned width, unsigned height, const ConverterOptions&) {
  width_ = width;
  height_ = height;
}

Admission toapng::Admit(Frame frame, unsigned fps, size_t index) {
  CheckFrame(frame, width_, height_);
  CheckFps(fps);
  // Only admissions (one at a time) and Result touch prev_frame_.
  const bool same = prev_frame_ && sameImage(*prev_frame_, frame);
  std::lock_guard<std::mutex> lock(mutex_);
  if (same) {
    PngFrameRecord& last = records_.back();
    const double seconds = double(last.delay_numerator) / double(last.delay_denominator) + 1.0 / double(fps);
    const Fraction delay = DecimalToFraction(seconds, 0.001);
    last.delay_numerator = static_cast<uint16_t>(delay.numerator);
    last.delay_denominator = static_cast<uint16_t>(delay.denominator);
    return {};
  }
  const size_t record = records_.size();
  records_.push_back(PngFrameRecord{"", 1, static_cast<uint16_t>(fps)});
  prev_frame_ = std::make_shared<const Frame>(std::move(frame));
  return {base::Error(), [this, record, index, kept = prev_frame_] { Deflate(record, index, *kept); }};
}

void toapng::Deflate(size_t record, size_t index, const Frame& frame) {
  auto [data, err] = DeflateOrInjectedFailure(frame, FailureInjected(FailurePoint::kEncode, index));
  std::lock_guard<std::mutex> lock(mutex_);
  if (err) failed_ = true;
  encoded_bytes_ += data.size();
  records_[record].zlib_data = std::move(data);
}

uint64_t toapng::EncodedBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return encoded_bytes_;
}

std::string toapng::Result() {
  std::lock_guard<std::mutex> lock(mutex_);
  prev_frame_.reset();
  if (failed_) return "";
  return AssemblePng(width_, height_, std::move(records_));
}

// ---------------------------------------------------------------------------
// PNG

Admission topng::Admit(Frame frame, unsigned, size_t index) {
  CheckFrame(frame, frame.width, frame.height);
  auto [data, err] = DeflateOrInjectedFailure(frame, FailureInjected(FailurePoint::kEncode, index));
  if (err) return {err, nullptr};
  std::vector<PngFrameRecord> records;
  records.push_back(PngFrameRecord{std::move(data), 1, 0});
  result_ = AssemblePng(frame.width, frame.height, std::move(records));
  return {};
}

// ---------------------------------------------------------------------------
// GIF

namespace {

// The most colours a worker counts in one frame before leaving the frame to
// the table's own count (a worker then holds about 3 MiB at most).
constexpr size_t kMaxCountedColors = size_t{1} << 16;
// The most colours that frames counted during the admissions keep for Result
// (32 MiB); later frames are counted in Result.
constexpr size_t kMaxEarlyColors = size_t{1} << 22;

}  // namespace

uint32_t GifFrameDelay(unsigned fps) {
  CheckFps(fps);
  // GIF counts delays in hundredths of a second, and the cast cuts off the rest: 30 fps gives 3,
  // not 3.33.
  return static_cast<uint32_t>(1.0f / static_cast<float>(fps) * 100.0f);
}

namespace {

// c * 255 / a, rounded and at most 255, for every alpha a from
// kGifOpaqueAlpha to 254 and every channel value c.
using StraightColorTable = std::array<std::array<uint8_t, 256>, 255 - kGifOpaqueAlpha>;

const StraightColorTable& StraightColors() {
  static const StraightColorTable table = [] {
    StraightColorTable t;
    for (uint32_t a = kGifOpaqueAlpha; a < 255; ++a) {
      for (uint32_t c = 0; c < 256; ++c) {
        t[a - kGifOpaqueAlpha][c] = static_cast<uint8_t>(std::min<uint32_t>((c * 255 + a / 2) / a, 255));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

void GifPixels(Frame& frame) {
  const StraightColorTable& straight = StraightColors();
  uint8_t* pixel = frame.pixels.data();
  uint8_t* const end = pixel + frame.pixels.size() - frame.pixels.size() % 4;
  for (; pixel != end; pixel += 4) {
    const uint8_t a = pixel[3];
    if (a < kGifOpaqueAlpha) {
      pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    } else if (a != 255) {
      const std::array<uint8_t, 256>& row = straight[a - kGifOpaqueAlpha];
      pixel[0] = row[pixel[0]];
      pixel[1] = row[pixel[1]];
      pixel[2] = row[pixel[2]];
      pixel[3] = 255;
    }
  }
}

// Linear search for the smallest squared distance over all four channels; the earliest entry wins
// a tie, and an empty palette gives 0.
size_t NearestPaletteIndex(const Palette& palette, Rgba color) {
  auto term = [](uint8_t x, uint8_t y) {
    const uint32_t d = uint32_t{x} * 0x101 - uint32_t{y} * 0x101;  // wraps; its square does not care
    // The shift keeps the sum of four terms within 32 bits: the largest difference, 65535, squares
    // to 4294836225, a quarter of it is 1073709056, and four of those still fit.
    return (d * d) >> 2;
  };
  size_t best = 0;
  uint32_t best_sum = UINT32_MAX;
  for (size_t i = 0; i < palette.size(); ++i) {
    const Rgba& p = palette[i];
    const uint32_t sum = term(color.r, p.r) + term(color.g, p.g) + term(color.b, p.b) + term(color.a, p.a);
    if (sum == 0) return i;
    if (sum < best_sum) {
      best_sum = sum;
      best = i;
    }
  }
  return best;
}

PaletteMapper::PaletteMapper(const Palette& palette, bool has_transparent, uint8_t transparent)
    : palette_(&palette), has_transparent_(has_transparent), transparent_(transparent),
      cache_keys_(1024, 0), cache_indices_(1024, 0) {}

size_t PaletteMapper::CacheSlot(uint32_t stored) const {
  return static_cast<size_t>((uint64_t{stored} * 0x9E3779B97F4A7C15u) >> 32) & (cache_keys_.size() - 1);
}

void PaletteMapper::GrowCache() {
  std::vector<uint32_t> keys = std::move(cache_keys_);
  std::vector<uint8_t> indices = std::move(cache_indices_);
  cache_keys_.assign(2 * keys.size(), 0);
  cache_indices_.assign(cache_keys_.size(), 0);
  const size_t mask = cache_keys_.size() - 1;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) continue;
    size_t slot = CacheSlot(keys[i]);
    while (cache_keys_[slot] != 0) slot = (slot + 1) & mask;
    cache_keys_[slot] = keys[i];
    cache_indices_[slot] = indices[i];
  }
}

void PaletteMapper::Remember(uint32_t stored, uint8_t index, size_t slot) {
  cache_keys_[slot] = stored;
  cache_indices_[slot] = index;
  if (++cache_used_ * 2 > cache_keys_.size()) GrowCache();
}

uint8_t PaletteMapper::Lookup(uint32_t key, Rgba color) {
  const uint32_t stored = key + 1;  // 0 marks a free slot
  const size_t mask = cache_keys_.size() - 1;
  size_t slot = CacheSlot(stored);
  while (cache_keys_[slot] != 0) {
    if (cache_keys_[slot] == stored) return cache_indices_[slot];
    slot = (slot + 1) & mask;
  }
  const auto index = static_cast<uint8_t>(NearestPaletteIndex(*palette_, color));
  Remember(stored, index, slot);
  return index;
}

void PaletteMapper::Learn(const std::vector<colorPriority>& colors, unsigned workers) {
  constexpr size_t kChunk = 4096;
  base::IgnoreError(RunInOrder<std::vector<uint8_t>>(
      workers, (colors.size() + kChunk - 1) / kChunk,
      [&](size_t chunk, unsigned) {
        std::vector<uint8_t> nearest;
        for (size_t i = chunk * kChunk; i < std::min(colors.size(), (chunk + 1) * kChunk); ++i) {
          const colorPriority& c = colors[i];
          nearest.push_back(static_cast<uint8_t>(NearestPaletteIndex(*palette_, Rgba{c.r, c.g, c.b, c.a})));
        }
        return nearest;
      },
      [&](size_t chunk, std::vector<uint8_t> nearest) {
        for (size_t j = 0; j < nearest.size(); ++j) {
          const colorPriority& c = colors[chunk * kChunk + j];
          const uint32_t stored = ((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b) + 1;
          const size_t mask = cache_keys_.size() - 1;
          size_t slot = CacheSlot(stored);
          while (cache_keys_[slot] != 0 && cache_keys_[slot] != stored) slot = (slot + 1) & mask;
          // The first alpha met for a colour decides, as in Map.
          if (cache_keys_[slot] == 0) Remember(stored, nearest[j], slot);
        }
        return base::Error();
      }));
}

std::vector<uint8_t> PaletteMapper::Map(const Frame& frame) {
  std::vector<uint8_t> indices(size_t{frame.width} * frame.height);
  MapPixels(frame.pixels.data(), indices.data(), std::min(indices.size(), frame.pixels.size() / 4));
  return indices;
}

void PaletteMapper::MapInPlace(Frame& frame) {
  MapPixels(frame.pixels.data(), frame.pixels.data(),
            std::min(size_t{frame.width} * frame.height, frame.pixels.size() / 4));
}

void PaletteMapper::MapPixels(const uint8_t* in, uint8_t* out, size_t count) {
  uint32_t last_key = UINT32_MAX;  // no pixel has this key
  uint8_t last_index = 0;
  for (size_t i = 0; i < count; ++i, in += 4) {
    // Pixel i is read whole before index i is written: with `out` == `in`,
    // index i lands on a byte of a pixel already read.
    const uint8_t r = in[0], g = in[1], b = in[2], a = in[3];
    if (has_transparent_ && a == 0) {
      out[i] = transparent_;
      continue;
    }
    const uint32_t key = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    if (key != last_key) {
      last_index = Lookup(key, Rgba{r, g, b, a});
      last_key = key;
    }
    out[i] = last_index;
  }
}

namespace {

int WriteToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  // giflib takes any count other than `length` as a write error.
  return length;
}

}  // namespace

namespace {

// Compresses frames of palette indices with a giflib encoder of its own. Its
// screen has the file's size and colour table, and giflib starts every image
// afresh from the screen's table, so the bytes of an image (descriptor and
// compressed pixels) are those the file's own encoder would write for it.
class GifImageEncoder {
 public:
  GifImageEncoder(unsigned width, unsigned height, std::vector<GifColorType> colors)
      : width_(width), height_(height) {
    int error = 0;
    gif_ = EGifOpen(&bytes_, WriteToString, &error);
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    ready_ = gif_ != nullptr && map != nullptr &&
             EGifPutScreenDesc(gif_, static_cast<int>(width), static_cast<int>(height), 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
  }
  GifImageEncoder(const GifImageEncoder&) = delete;
  GifImageEncoder& operator=(const GifImageEncoder&) = delete;
  ~GifImageEncoder() {
    int error = 0;
    if (gif_ != nullptr) EGifCloseFile(gif_, &error);
  }

  // The image's bytes for `width` x `height` indices; "" when giflib fails.
  std::string Encode(uint8_t* indices) {
    bytes_.clear();
    bool ok = ready_ && EGifPutImageDesc(gif_, 0, 0, static_cast<int>(width_), static_cast<int>(height_), false,
                                         nullptr) == GIF_OK;
    for (unsigned y = 0; ok && y < height_; ++y) {
      ok = EGifPutLine(gif_, indices + size_t{y} * width_, static_cast<int>(width_)) == GIF_OK;
    }
    if (!ok) ready_ = false;
    return ok ? std::exchange(bytes_, std::string()) : std::string();
  }

 private:
  unsigned width_;
  unsigned height_;
  GifFileType* gif_ = nullptr;
  bool ready_ = false;
  std::string bytes_;
};

}  // namespace

void togif::init(unsigned width, unsigned height, const ConverterOptions&) {
  width_ = width;
  height_ = height;
}

Admission togif::Admit(Frame frame, unsigned fps, size_t) {
  CheckFrame(frame, width_, height_);
  const uint32_t delay = GifFrameDelay(fps);
  if (!images_.empty() && sameImage(images_.back()->frame, frame)) {
    delays_.back() += delay;
    return {};
  }
  // The frames are compared as rendered; the one before this needs no more
  // comparing.
  Image* previous = images_.empty() ? nullptr : images_.back().get();
  images_.push_back(std::make_unique<Image>(Image{std::move(frame), false, std::nullopt}));
  delays_.push_back(delay);
  if (previous == nullptr) return {};
  return {base::Error(), [this, previous] { Classify(*previous); }};
}

void togif::Classify(Image& image) {
  GifPixels(image.frame);
  image.gif_pixels = true;
  FrameColors counted = medianCutQuantizer{}.countColors(image.frame, width_, height_, kMaxCountedColors);
  // Counts wait for Result; beyond a bound the colours are counted there.
  const size_t held = early_colors_.fetch_add(counted.colors.size()) + counted.colors.size();
  if (held <= kMaxEarlyColors) {
    image.colors = std::move(counted);
  } else {
    early_colors_.fetch_sub(counted.colors.size());
  }
}

namespace {

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

}  // namespace

std::string togif::Result() {
  if (images_.empty()) return "";
  // The colours of every frame, counted early or now on the workers, are
  // added to the one table in frame order, which gives the table of a count
  // over every pixel in order.
  // A frame of very many colours is added pixel by pixel instead, in its
  // turn, which bounds what a worker holds.
  medianCutQuantizer quantizer;
  ColorTable table(2 * size_t{width_} * height_);
  bool has_transparent = false;
  base::IgnoreError(RunInOrder<FrameColors>(
      Workers(), images_.size(),
      [&](size_t k, unsigned) {
        Image& image = *images_[k];
        if (image.colors) return *std::exchange(image.colors, std::nullopt);
        if (!image.gif_pixels) GifPixels(image.frame);
        image.gif_pixels = true;
        return quantizer.countColors(image.frame, width_, height_, kMaxCountedColors);
      },
      [&](size_t k, FrameColors counted) {
        if (counted.complete) {
          table.Add(counted.colors);
        } else {
          counted.transparent = quantizer.addPixels(table, images_[k]->frame, width_, height_);
        }
        has_transparent = has_transparent || counted.transparent;
        return base::Error();
      }));
  quantizer.reserveTransparent = has_transparent;
  std::vector<colorPriority> colors = std::move(table).Compact();
  Palette palette = quantizer.quantizeSlice(Palette{}, 256, colors);
  const auto transparent = static_cast<uint8_t>(palette.size());
  Palette final_palette = palette;
  if (has_transparent) final_palette.push_back(Rgba{0, 0, 0, 0});

  int table_size = 2;
  while (table_size < static_cast<int>(final_palette.size())) table_size *= 2;
  std::vector<GifColorType> gif_colors(table_size, GifColorType{0, 0, 0});
  for (size_t i = 0; i < final_palette.size(); ++i) {
    gif_colors[i] = GifColorType{final_palette[i].r, final_palette[i].g, final_palette[i].b};
  }

  std::string out;
  int error = 0;
  std::unique_ptr<GifFileType, CloseGif> gif(EGifOpen(&out, WriteToString, &error));
  if (!gif) return "";
  EGifSetGifVersion(gif.get(), true);
  ColorMapObject* map = GifMakeMapObject(table_size, gif_colors.data());
  bool ok = map != nullptr &&
            EGifPutScreenDesc(gif.get(), static_cast<int>(width_), static_cast<int>(height_), 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (ok && images_.size() > 1) {
    static const char kLoopForEver[3] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif.get(), 3, kLoopForEver) == GIF_OK &&
         EGifPutExtensionTrailer(gif.get()) == GIF_OK;
  }
  if (!ok) return "";

  // Every counted colour is looked up once. Then each worker maps frames to
  // the palette in place, with a copy of that lookup cache, and compresses
  // them with a giflib encoder of its own; the file takes the compressed
  // frames in order. A frame is released once compressed.
  PaletteMapper learned(palette, has_transparent, transparent);
  learned.Learn(colors, Workers());
  struct Worker {
    PaletteMapper mapper;
    GifImageEncoder encoder;
  };
  std::vector<std::unique_ptr<Worker>> workers;
  for (unsigned w = 0; w < Workers(); ++w) {
    workers.push_back(std::unique_ptr<Worker>(new Worker{learned, {width_, height_, gif_colors}}));
  }
  base::Error err = RunInOrder<std::string>(
      Workers(), images_.size(),
      [&](size_t k, unsigned worker) {
        Worker& own = *workers[worker];
        Frame& frame = images_[k]->frame;
        own.mapper.MapInPlace(frame);
        std::string image = own.encoder.Encode(frame.pixels.data());
        frame = Frame{};
        return image;
      },
      [&](size_t k, std::string image) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.UserInputFlag = false;
        control.DelayTime = static_cast<int>(std::min<uint32_t>(delays_[k], 65535));
        control.TransparentColor = has_transparent ? transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (image.empty() ||
            EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK) {
          return base::Error("gif: encoder failed");
        }
        // giflib hands every byte to WriteToString at once, so the image
        // goes right after the extension.
        out += image;
        return base::Error();
      });
  images_.clear();
  if (err || EGifCloseFile(gif.release(), &error) != GIF_OK) return "";
  return out;
}

// ---------------------------------------------------------------------------
// WebP

void towebp::init(unsigned width, unsigned height, const ConverterOptions& options) {
  timestamp_ = 0;
  WebPAnimEncoderOptions encoder_options;
  if (WebPAnimEncoderOptionsInit(&encoder_options)) {
    webpanim_ = WebPAnimEncoderNew(static_cast<int>(width), static_cast<int>(height), &encoder_options);
  }
  WebPConfigInit(&config_);
  config_.quality = options.GetWebpQuality();
  // libwebp may encode a frame's alpha beside its colours on a second thread;
  // the bytes are the same.
  config_.thread_level = 1;
}

towebp::~towebp() {
  if (webpanim_ != nullptr) WebPAnimEncoderDelete(webpanim_);
}

Admission towebp::Admit(Frame frame, unsigned fps, size_t index) {
  CheckFps(fps);
  base::Error err;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) {
    err = base::Error("error: WebPPictureImportBGRA");
  } else {
    picture.use_argb = 1;
    picture.width = static_cast<int>(frame.width);
    picture.height = static_cast<int>(frame.height);
    // libwebp takes straight alpha.
    Unpremultiply(frame.pixels.data(), frame.pixels.data(), frame.pixels.size() / 4);
    if (frame.pixels.size() != 4 * size_t{frame.width} * frame.height ||
        !WebPPictureImportRGBA(&picture, frame.pixels.data(), static_cast<int>(frame.Stride()))) {
      err = base::Error("error: WebPPictureImportBGRA");
    } else if (webpanim_ == nullptr || FailureInjected(FailurePoint::kEncode, index) ||
               !WebPAnimEncoderAdd(webpanim_, &picture, timestamp_, &config_)) {
      err = base::Error("Failed to add frame in animation ecoder");
    }
    // The encoder keeps its own copy of the frame.
    WebPPictureFree(&picture);
  }
  timestamp_ += static_cast<int>(1.0f / static_cast<float>(fps) * 1000.0f);
  return {err, nullptr};
}

std::string towebp::Result() {
  if (webpanim_ == nullptr) return "";
  WebPData data;
  WebPDataInit(&data);
  std::string out;
  if (WebPAnimEncoderAssemble(webpanim_, &data)) {
    // Copied out before WebPDataClear frees the assembled bytes.
    out.assign(reinterpret_cast<const char*>(data.bytes), data.size);
  }
  WebPDataClear(&data);
  WebPAnimEncoderDelete(webpanim_);
  // Cleared so that the destructor does not delete the encoder twice; a later Result returns empty
  // bytes.
  webpanim_ = nullptr;
  return out;
}

// ---------------------------------------------------------------------------

std::unique_ptr<imageWriter> newImageWriter(std::string_view format, unsigned width, unsigned height,
                                            const ConverterOptions& options) {
  std::unique_ptr<imageWriter> writer;
  if (format == "gif") {
    writer = std::make_unique<togif>();
  } else if (format == "png") {
    writer = std::make_unique<topng>();
  } else if (format == "apng") {
    writer = std::make_unique<toapng>();
  } else if (format == "webp") {
    writer = std::make_unique<towebp>();
  } else {
    return nullptr;
  }
  writer->init(width, height, options);
  return writer;
}

}  // namespace vantrel::libvantrel
