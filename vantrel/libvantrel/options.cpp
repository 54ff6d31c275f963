/*
 * Builds the default conversion settings and matches a format name against the four the converter
 * can write.
 */
#include "vantrel/libvantrel/options.h"

namespace vantrel::libvantrel {

std::unique_ptr<ConverterOptions> NewConverterOptions() {
  return std::make_unique<converter_options>();
}

bool SupportsExtension(std::string_view extension) {
  return extension == "apng" || extension == "gif" || extension == "png" || extension == "webp";
}

}  // namespace vantrel::libvantrel
