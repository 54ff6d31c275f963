// Conversion settings and the output formats the converter knows.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vantrel::libvantrel {

// The settings of one conversion.
class ConverterOptions {
 public:
  virtual ~ConverterOptions() = default;

  // The output format: "apng", "gif", "png" or "webp".
  virtual std::string GetExtension() const = 0;
  // Frames per second wanted; the animated formats sample at most 50.
  virtual unsigned GetFPS() const = 0;
  // Factor on the animation's width and height.
  virtual float GetScale() const = 0;
  // WebP encoder quality, 0 to 100.
  virtual float GetWebpQuality() const = 0;
  virtual void SetExtension(std::string extension) = 0;
  virtual void SetFPS(unsigned fps) = 0;
  virtual void SetScale(float scale) = 0;
  virtual void SetWebpQuality(float quality) = 0;
};

// The plain implementation: getters return the fields, setters store them.
class converter_options final : public ConverterOptions {
 public:
  std::string GetExtension() const override { return extension; }
  unsigned GetFPS() const override { return fps; }
  float GetScale() const override { return scale; }
  float GetWebpQuality() const override { return webpQuality; }
  void SetExtension(std::string value) override { extension = std::move(value); }
  void SetFPS(unsigned value) override { fps = value; }
  void SetScale(float value) override { scale = value; }
  void SetWebpQuality(float value) override { webpQuality = value; }

  std::string extension = "png";
  unsigned fps = 30;
  float scale = 1.0f;
  float webpQuality = 75.0f;
};

// "png", 30 frames per second, scale 1, WebP quality 75.
std::unique_ptr<ConverterOptions> NewConverterOptions();

// True exactly for "apng", "gif", "png" and "webp" (case matters).
bool SupportsExtension(std::string_view extension);

}  // namespace vantrel::libvantrel
