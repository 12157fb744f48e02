/*
 * Moves pixels between rasters and PNG files or memory, and saves windows and bitmaps on top of
 * that. Read and Decode differ only in where libpng takes its bytes from; both end in Finish,
 * which checks the size and converts the pixels. Errors travel in errno, so cleanup calls that
 * could overwrite it are followed by restoring it.
 */
#include "platform/winapi/PngFiles.h"

#include "platform/winapi/GdiObjects.h"
#include "platform/winapi/Handles.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win {

namespace png {
namespace {

// 2^27 pixels, 512 MiB at four bytes each: 16384 x 8192 just passes, one row more is refused.
constexpr uint64_t kMaxPixels = uint64_t{1} << 27;

bool Finish(png_image& image, raster::Raster& out) {
    // Tested on the header's sizes before the raster is allocated, so a small file that claims
    // huge dimensions costs no memory. The product is taken in 64 bits because two 32-bit sizes
    // can overflow 32.
    if (static_cast<uint64_t>(image.width) * image.height > kMaxPixels || image.width > INT32_MAX ||
        image.height > INT32_MAX) {
        png_image_free(&image);
        errno = EINVAL;
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
    raster::Raster r(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), 0);
    if (!png_image_finish_read(&image, nullptr, r.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        errno = EINVAL;
        return false;
    }
    // The caller's raster changes only here, after the whole image has decoded.
    out = std::move(r);
    return true;
}

}  // namespace

bool Write(const raster::Raster& r, const std::string& path) {
    if (r.width <= 0 || r.height <= 0) {
        errno = EINVAL;
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 3);
    for (int32_t y = 0; y < r.height; ++y) {
        const uint32_t* row = r.Row(y);
        uint8_t* out = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(r.width) * 3;
        for (int32_t x = 0; x < r.width; ++x) {
            out[x * 3] = static_cast<uint8_t>(row[x] >> 16);
            out[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);
            out[x * 3 + 2] = static_cast<uint8_t>(row[x]);
        }
    }
    // The temporary file lies in the target's folder so that the rename stays within one file
    // system. mkstemp replaces the X's in tmp itself, which then holds the real name.
    std::string tmp = path + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    // mkstemp creates the file readable by its owner alone.
    fchmod(fd, 0644);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        int e = errno;
        close(fd);
        unlink(tmp.c_str());
        errno = e;
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(r.width);
    image.height = static_cast<png_uint_32>(r.height);
    image.format = PNG_FORMAT_RGB;
    // Cleared so that an old error is not reported for this write; a failure that sets no errno
    // becomes EIO.
    errno = 0;
    bool ok = png_image_write_to_stdio(&image, f, 0, rgb.data(), 0, nullptr) != 0;
    int e = ok ? 0 : (errno ? errno : EIO);
    png_image_free(&image);
    // Buffered data may fail to reach the disk only at the flush or the close, so both are checked
    // before the rename. The first error found is the one kept.
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        errno = e;
    }
    return ok;
}

bool Read(const std::string& path, raster::Raster& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, f)) {
        png_image_free(&image);
        std::fclose(f);
        errno = EINVAL;
        return false;
    }
    bool ok = Finish(image, out);
    int e = errno;
    std::fclose(f);
    errno = e;
    return ok;
}

bool Decode(const uint8_t* data, size_t size, raster::Raster& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        png_image_free(&image);
        errno = EINVAL;
        return false;
    }
    return Finish(image, out);
}

}  // namespace png

using namespace gdi;

bool Stub_WriteWindowPng(HWND h, const std::string& path) {
    RECT client;
    if (!IsWindow(h) || !GetClientRect(h, &client)) {
        errno = EINVAL;
        return false;
    }
    // The client rectangle starts at (0, 0), so its right and bottom are the size. Parts that
    // Compose leaves unpainted stay white.
    raster::Raster out(client.right, client.bottom, 0xFFFFFF);
    Compose(out.pixels.data(), out.width, h, 0, 0, Rect64{0, 0, out.width, out.height}, nullptr);
    return png::Write(out, path);
}

bool Stub_WriteBitmapPng(HBITMAP h, const std::string& path) {
    ObjectPtr o = FindObject(h, OBJ_BITMAP);
    if (!o) {
        errno = EINVAL;
        return false;
    }
    return png::Write(*o->raster, path);
}

bool Stub_ReadPng(const std::string& path, int& width, int& height, std::vector<COLORREF>& pixels) {
    raster::Raster r;
    if (!png::Read(path, r)) return false;
    width = r.width;
    height = r.height;
    pixels.resize(r.pixels.size());
    // The alpha byte is masked off first, since ToColor is given a plain 0x00RRGGBB value.
    std::transform(r.pixels.begin(), r.pixels.end(), pixels.begin(), [](uint32_t p) { return ToColor(p & 0x00FFFFFF); });
    return true;
}

}  // namespace win
