#include "vantrel/libvantrel/writers.h"

#include <gif_lib.h>

#include <algorithm>
#include <string>

#include "base/panic.h"
#include "vantrel/libvantrel/fraction.h"

namespace vantrel::libvantrel {
namespace {

// Writers get frames of the canvas they were set up for; anything else is a
// fault of the caller, never read past.
void CheckFrame(const Frame& frame, unsigned width, unsigned height) {
  if (frame.width != width || frame.height != height ||
      frame.pixels.size() != 4 * size_t{width} * height) {
    throw base::Panic("frame of " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                      " with " + std::to_string(frame.pixels.size()) + " bytes given to a " +
                      std::to_string(width) + "x" + std::to_string(height) + " writer");
  }
}

void CheckFps(unsigned fps) {
  if (fps == 0) throw base::Panic(std::string("frame rate 0 given to an image writer"));
}

}  // namespace

// ---------------------------------------------------------------------------
// APNG

void toapng::init(unsigned width, unsigned height, const ConverterOptions&) {
  width_ = width;
  height_ = height;
}

base::Error toapng::AddFrame(Frame frame, unsigned fps) {
  CheckFrame(frame, width_, height_);
  CheckFps(fps);
  if (prev_frame_ && !records_.empty() && sameImage(*prev_frame_, frame)) {
    PngFrameRecord& last = records_.back();
    const double seconds = double(last.delay_numerator) / double(last.delay_denominator) + 1.0 / double(fps);
    const Fraction delay = DecimalToFraction(seconds, 0.001);
    last.delay_numerator = static_cast<uint16_t>(delay.numerator);
    last.delay_denominator = static_cast<uint16_t>(delay.denominator);
    return base::Error();
  }
  auto [data, err] = DeflateFrame(frame);
  if (err && !failure_) failure_ = err;
  records_.push_back(PngFrameRecord{std::move(data), 1, static_cast<uint16_t>(fps)});
  prev_frame_ = std::move(frame);
  return base::Error();
}

std::string toapng::Result() {
  if (failure_) return "";
  return AssemblePng(width_, height_, records_);
}

// ---------------------------------------------------------------------------
// PNG

base::Error topng::AddFrame(Frame frame, unsigned) {
  CheckFrame(frame, frame.width, frame.height);
  auto [data, err] = DeflateFrame(frame);
  if (err) return err;
  std::vector<PngFrameRecord> records;
  records.push_back(PngFrameRecord{std::move(data), 1, 0});
  result_ = AssemblePng(frame.width, frame.height, records);
  return base::Error();
}

// ---------------------------------------------------------------------------
// GIF

uint32_t GifFrameDelay(unsigned fps) {
  CheckFps(fps);
  return static_cast<uint32_t>(1.0f / static_cast<float>(fps) * 100.0f);
}

void GifPixels(Frame& frame) {
  uint8_t* pixel = frame.pixels.data();
  uint8_t* const end = pixel + frame.pixels.size() - frame.pixels.size() % 4;
  for (; pixel != end; pixel += 4) {
    const uint32_t a = pixel[3];
    if (a < kGifOpaqueAlpha) {
      pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    } else if (a != 255) {
      for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<uint8_t>(std::min<uint32_t>((pixel[c] * 255u + a / 2) / a, 255));
      }
      pixel[3] = 255;
    }
  }
}

size_t NearestPaletteIndex(const Palette& palette, Rgba color) {
  auto term = [](uint8_t x, uint8_t y) {
    const uint32_t d = uint32_t{x} * 0x101 - uint32_t{y} * 0x101;  // wraps; its square does not care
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
    : palette_(palette), has_transparent_(has_transparent), transparent_(transparent),
      cache_keys_(1024, 0), cache_indices_(1024, 0) {}

void PaletteMapper::GrowCache() {
  std::vector<uint32_t> keys(2 * cache_keys_.size(), 0);
  std::vector<uint8_t> indices(keys.size(), 0);
  const size_t mask = keys.size() - 1;
  for (size_t i = 0; i < cache_keys_.size(); ++i) {
    if (cache_keys_[i] == 0) continue;
    size_t slot = (cache_keys_[i] * 0x9E3779B1u) & mask;
    while (keys[slot] != 0) slot = (slot + 1) & mask;
    keys[slot] = cache_keys_[i];
    indices[slot] = cache_indices_[i];
  }
  cache_keys_ = std::move(keys);
  cache_indices_ = std::move(indices);
}

uint8_t PaletteMapper::Lookup(uint32_t key, Rgba color) {
  const uint32_t stored = key + 1;
  size_t mask = cache_keys_.size() - 1;
  size_t slot = (stored * 0x9E3779B1u) & mask;
  while (cache_keys_[slot] != 0) {
    if (cache_keys_[slot] == stored) return cache_indices_[slot];
    slot = (slot + 1) & mask;
  }
  const auto index = static_cast<uint8_t>(NearestPaletteIndex(palette_, color));
  cache_keys_[slot] = stored;
  cache_indices_[slot] = index;
  if (++cache_used_ * 2 > cache_keys_.size()) GrowCache();
  return index;
}

std::vector<uint8_t> PaletteMapper::Map(const Frame& frame) {
  std::vector<uint8_t> indices(size_t{frame.width} * frame.height);
  const uint8_t* pixel = frame.pixels.data();
  uint32_t last_key = UINT32_MAX;  // no pixel has this key
  uint8_t last_index = 0;
  for (size_t i = 0; i < indices.size(); ++i, pixel += 4) {
    if (has_transparent_ && pixel[3] == 0) {
      indices[i] = transparent_;
      continue;
    }
    const uint32_t key = (uint32_t{pixel[0]} << 16) | (uint32_t{pixel[1]} << 8) | pixel[2];
    if (key != last_key) {
      last_index = Lookup(key, Rgba{pixel[0], pixel[1], pixel[2], pixel[3]});
      last_key = key;
    }
    indices[i] = last_index;
  }
  return indices;
}

namespace {

int WriteToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

}  // namespace

void togif::init(unsigned width, unsigned height, const ConverterOptions&) {
  width_ = width;
  height_ = height;
}

base::Error togif::AddFrame(Frame frame, unsigned fps) {
  CheckFrame(frame, width_, height_);
  const uint32_t delay = GifFrameDelay(fps);
  if (!images_.empty() && sameImage(images_.back(), frame)) {
    delays_.back() += delay;
    return base::Error();
  }
  images_.push_back(std::move(frame));
  delays_.push_back(delay);
  return base::Error();
}

std::string togif::Result() {
  if (images_.empty()) return "";
  // The frames were compared as rendered; from here on they are only encoded.
  for (Frame& frame : images_) GifPixels(frame);
  medianCutQuantizer quantizer;
  Palette palette = quantizer.quantizeMultiple(Palette{}, 256, images_);
  const bool has_transparent = quantizer.reserveTransparent;
  const auto transparent = static_cast<uint8_t>(palette.size());
  PaletteMapper mapper(palette, has_transparent, transparent);
  Palette final_palette = palette;
  if (has_transparent) final_palette.push_back(Rgba{0, 0, 0, 0});

  int table_size = 2;
  while (table_size < static_cast<int>(final_palette.size())) table_size *= 2;
  std::vector<GifColorType> colors(table_size, GifColorType{0, 0, 0});
  for (size_t i = 0; i < final_palette.size(); ++i) {
    colors[i] = GifColorType{final_palette[i].r, final_palette[i].g, final_palette[i].b};
  }

  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  if (gif == nullptr) return "";
  EGifSetGifVersion(gif, true);
  bool ok = true;
  ColorMapObject* map = GifMakeMapObject(table_size, colors.data());
  ok = map != nullptr &&
       EGifPutScreenDesc(gif, static_cast<int>(width_), static_cast<int>(height_), 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);

  if (ok && images_.size() > 1) {
    static const char kLoopForEver[3] = {1, 0, 0};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, kLoopForEver) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  for (size_t f = 0; ok && f < images_.size(); ++f) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.UserInputFlag = false;
    control.DelayTime = static_cast<int>(std::min<uint32_t>(delays_[f], 65535));
    control.TransparentColor = has_transparent ? transparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, static_cast<int>(width_), static_cast<int>(height_), false, nullptr) ==
             GIF_OK;
    std::vector<uint8_t> indices = mapper.Map(images_[f]);
    for (unsigned y = 0; ok && y < height_; ++y) {
      ok = EGifPutLine(gif, indices.data() + size_t{y} * width_, static_cast<int>(width_)) == GIF_OK;
    }
  }
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : "";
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
}

towebp::~towebp() {
  if (webpanim_ != nullptr) WebPAnimEncoderDelete(webpanim_);
}

base::Error towebp::AddFrame(Frame frame, unsigned fps) {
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
    straight_.resize(frame.pixels.size());
    Unpremultiply(frame.pixels.data(), straight_.data(), frame.pixels.size() / 4);
    if (frame.pixels.size() != 4 * size_t{frame.width} * frame.height ||
        !WebPPictureImportRGBA(&picture, straight_.data(), static_cast<int>(frame.Stride()))) {
      err = base::Error("error: WebPPictureImportBGRA");
    } else if (webpanim_ == nullptr || !WebPAnimEncoderAdd(webpanim_, &picture, timestamp_, &config_)) {
      err = base::Error("Failed to add frame in animation ecoder");
    }
    // The encoder keeps its own copy of the frame.
    WebPPictureFree(&picture);
  }
  timestamp_ += static_cast<int>(1.0f / static_cast<float>(fps) * 1000.0f);
  return err;
}

std::string towebp::Result() {
  if (webpanim_ == nullptr) return "";
  WebPData data;
  WebPDataInit(&data);
  std::string out;
  if (WebPAnimEncoderAssemble(webpanim_, &data)) {
    out.assign(reinterpret_cast<const char*>(data.bytes), data.size);
  }
  WebPDataClear(&data);
  WebPAnimEncoderDelete(webpanim_);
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
