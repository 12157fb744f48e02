// The bitmap and icon decoder, on every input read both as a BMP file and
// as an ICO file, at the default size and at a size taken from the input.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/winapi/Gdi.h"

namespace {

// A picture made has a size; it is freed as its kind is.
void Check(uint32_t picture, const char* what, win::BOOL (*free)(uint32_t)) {
    if (!picture) return;
    win::BITMAP info{};
    if (win::GetObject(picture, static_cast<int>(sizeof info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        fuzz::Fail(std::string(what) + " was made without a size");
    free(picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::Folder() + "/input";
    fuzz::WriteInput(path, fuzz::Text(data, size));
    const int side = size > 0 ? data[size - 1] : 0;
    for (int asked : {0, side}) {
        Check(static_cast<uint32_t>(win::LoadImage(0, path.c_str(), win::IMAGE_BITMAP, asked, asked, win::LR_LOADFROMFILE)),
              "a bitmap", win::DeleteObject);
        Check(static_cast<uint32_t>(win::LoadImage(0, path.c_str(), win::IMAGE_ICON, asked, asked, win::LR_LOADFROMFILE)),
              "an icon", win::DestroyIcon);
    }
    return 0;
}
