// The PNG and APNG chunk writer on zlib, shared by the PNG and APNG writers.
//
// Pixels are stored as 8-bit RGBA with straight alpha (colour type 6), rows
// unfiltered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "vantrel/libvantrel/frame.h"

namespace vantrel::libvantrel {

// The pixels of a premultiplied frame as straight RGBA, deflated into a zlib
// stream at zlib's default level, ready for IDAT or fdAT.
base::Result<std::string> DeflateFrame(const Frame& frame);

// One image of an APNG: its compressed pixels and how long it shows.
struct PngFrameRecord {
  std::string zlib_data;
  uint16_t delay_numerator = 1;
  uint16_t delay_denominator = 0;
};

// Assembles a PNG file of width x height. With one record the result is a
// plain PNG (no acTL, no fcTL); with more, an APNG that loops for ever, every
// frame covering the canvas, disposed to the background and replacing it.
// No records give empty bytes. The records' data is released as it is copied.
std::string AssemblePng(unsigned width, unsigned height, std::vector<PngFrameRecord>&& records);

}  // namespace vantrel::libvantrel
