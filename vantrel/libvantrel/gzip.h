// A gzip reader with the error texts of Go's compress/gzip.
//
// The header of the first member is parsed here, so that data that is not gzip
// at all ("create" failures) can be told apart from a damaged stream ("read"
// failures). Members follow one another; their contents are joined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::libvantrel {

struct GunzipResult {
  enum class Failure {
    kNone,
    kCreate,    // the first header is missing or not gzip; `reason` says why
    kRead,      // the stream is damaged, cut short or followed by junk
    kTooLarge,  // the content would pass the caller's limit
  };
  std::string content;
  Failure failure = Failure::kNone;
  // For kCreate: "EOF", "unexpected EOF" or "gzip: invalid header".
  std::string reason;
};

// Decompresses every member of `data`. Inflating stops as soon as the content
// would grow past `max_content_bytes`.
GunzipResult Gunzip(std::string_view data, uint64_t max_content_bytes);

}  // namespace vantrel::libvantrel
