// PNG files for the drawing services, through libpng's simplified API.
// Failures give false with errno set: the file's own error, or EINVAL for
// data that is not a PNG the stand-in can read.
#pragma once

#include "platform/winapi/Raster.h"

#include <cstdint>
#include <string>

namespace win::png {

// The raster's pixels as 8-bit RGB; written to a temporary file beside the
// target and renamed over it, so a failed write leaves no partial file.
bool Write(const raster::Raster& r, const std::string& path);
// Pixels 0xAARRGGBB (alpha 255 where the file has none), rows top-down.
bool Read(const std::string& path, raster::Raster& out);
bool Decode(const uint8_t* data, size_t size, raster::Raster& out);

}  // namespace win::png
