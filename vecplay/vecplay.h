// A thin binding to rlottie's flat C interface: one function per rlottie call,
// converting texts, sizes and buffers between C++ types and the C types.
//
// The binding keeps no state and takes no locks. Its only checks of its own are
// the ones that keep rlottie from writing outside the caller's buffer and from
// being handed a null animation.
#pragma once

#include <rlottie_capi.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vecplay {

// Owns one rlottie animation; the destructor releases it. Move-only. An empty
// owner (no animation) is what a refused load gives.
class LottieAnimation {
 public:
  LottieAnimation() = default;
  explicit LottieAnimation(Lottie_Animation* handle) : handle_(handle) {}
  LottieAnimation(LottieAnimation&& other) noexcept;
  LottieAnimation& operator=(LottieAnimation&& other) noexcept;
  LottieAnimation(const LottieAnimation&) = delete;
  LottieAnimation& operator=(const LottieAnimation&) = delete;
  ~LottieAnimation();

  explicit operator bool() const { return handle_ != nullptr; }
  // The rlottie handle; a panic (nil dereference) when the owner is empty.
  Lottie_Animation* Handle() const;
  // Releases the animation now; the owner is empty afterwards.
  void Reset();

 private:
  Lottie_Animation* handle_ = nullptr;
};

struct AnimationSize {
  size_t width = 0;
  size_t height = 0;
};

// Loads an animation from JSON text. An empty owner when rlottie refuses the
// data. The texts are passed as they are; a zero byte inside one ends it for
// rlottie.
LottieAnimation LottieAnimationFromData(const std::string& data, const std::string& key,
                                        const std::string& resource_path);

// Releases the animation early; the destructor would do the same.
void LottieAnimationDestroy(LottieAnimation& animation);

// Width and height as rlottie reports them (a negative JSON value comes back
// as a huge unsigned number).
AnimationSize LottieAnimationGetSize(const LottieAnimation& animation);
size_t LottieAnimationGetTotalframe(const LottieAnimation& animation);
double LottieAnimationGetFramerate(const LottieAnimation& animation);
// The frame number at a relative position from 0 to 1.
size_t LottieAnimationGetFrameAtPos(const LottieAnimation& animation, float pos);

// Renders frame `frame_num` into `buffer` as native-endian ARGB32 words with
// premultiplied alpha; on x86-64 the bytes of a pixel lie in memory as blue,
// green, red, alpha. rlottie keeps values that barely changed since the frame
// the animation rendered last, so the pixels of a frame can depend on that
// frame (by one step in a channel): the same frames rendered in the same order
// give the same pixels. One animation renders on one thread at a time. Returns false without calling rlottie when the buffer is
// empty, when it holds fewer than height * bytes_per_line bytes, or when a line
// of bytes_per_line bytes cannot hold `width` pixels.
[[nodiscard]] bool LottieAnimationRender(LottieAnimation& animation, size_t frame_num,
                                         std::span<uint8_t> buffer, size_t width, size_t height,
                                         size_t bytes_per_line);

// Sets how many parsed animations rlottie keeps in its process-wide cache; 0
// keeps none.
void LottieConfigureModelCacheSize(size_t size);

}  // namespace vecplay
