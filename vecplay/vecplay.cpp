/*
 * Passes each call on to rlottie through a raw handle that one LottieAnimation owns at a time.
 * Loading wraps whatever pointer rlottie returns, null included, and the size, frame and render
 * functions fetch it back through Handle(), which panics on an empty owner. The cache setting
 * needs no animation and goes to rlottie's C or C++ interface, as the build macro decides.
 */
#include "vecplay/vecplay.h"

#include <utility>

#include "base/panic.h"

#ifndef VECPLAY_HAVE_C_MODEL_CACHE
// rlottie 0.1 has the cache setting only in its C++ interface.
#include <rlottie.h>
#endif

namespace vecplay {

LottieAnimation::LottieAnimation(LottieAnimation&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

LottieAnimation& LottieAnimation::operator=(LottieAnimation&& other) noexcept {
  // Without this test a self-move would destroy the animation in Reset() and leave the owner
  // empty.
  if (this != &other) {
    Reset();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

LottieAnimation::~LottieAnimation() { Reset(); }

Lottie_Animation* LottieAnimation::Handle() const {
  if (handle_ == nullptr) base::PanicNilDereference();
  return handle_;
}

void LottieAnimation::Reset() {
  // The member is already null when the destroy call runs, so a second Reset(), such as the
  // destructor's after an early release, does nothing.
  if (handle_ != nullptr) lottie_animation_destroy(std::exchange(handle_, nullptr));
}

LottieAnimation LottieAnimationFromData(const std::string& data, const std::string& key,
                                        const std::string& resource_path) {
  return LottieAnimation(
      lottie_animation_from_data(data.c_str(), key.c_str(), resource_path.c_str()));
}

void LottieAnimationDestroy(LottieAnimation& animation) { animation.Reset(); }

AnimationSize LottieAnimationGetSize(const LottieAnimation& animation) {
  AnimationSize size;
  lottie_animation_get_size(animation.Handle(), &size.width, &size.height);
  return size;
}

size_t LottieAnimationGetTotalframe(const LottieAnimation& animation) {
  return lottie_animation_get_totalframe(animation.Handle());
}

double LottieAnimationGetFramerate(const LottieAnimation& animation) {
  return lottie_animation_get_framerate(animation.Handle());
}

size_t LottieAnimationGetFrameAtPos(const LottieAnimation& animation, float pos) {
  return lottie_animation_get_frame_at_pos(animation.Handle(), pos);
}

bool LottieAnimationRender(LottieAnimation& animation, size_t frame_num, std::span<uint8_t> buffer,
                           size_t width, size_t height, size_t bytes_per_line) {
  // These checks run before Handle(), so a refused buffer returns false even when the owner is
  // empty.
  if (buffer.empty()) return false;
  // Overflow-safe forms of "height * bytes_per_line <= size" and
  // "width * 4 <= bytes_per_line".
  if (height != 0 && bytes_per_line > buffer.size() / height) return false;
  // The division rounds down: 255 bytes hold 63 whole pixels, so a width of 64 is refused.
  if (width > bytes_per_line / 4) return false;
  lottie_animation_render(animation.Handle(), frame_num, reinterpret_cast<uint32_t*>(buffer.data()),
                          width, height, bytes_per_line);
  return true;
}

void LottieConfigureModelCacheSize(size_t size) {
#ifdef VECPLAY_HAVE_C_MODEL_CACHE
  lottie_configure_model_cache_size(size);
#else
  rlottie::configureModelCacheSize(size);
#endif
}

}  // namespace vecplay
