// The bitmap and icon decoder, on every input read both as a BMP file and
// as an ICO file, at the default size and at a size taken from the input.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/winapi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::Folder() + "/input";
    fuzz::WriteInput(path, fuzz::Text(data, size));
    const int side = size > 0 ? data[size - 1] : 0;
    for (int asked : {0, side}) {
        if (auto bitmap = static_cast<win::HBITMAP>(
                win::LoadImage(0, path.c_str(), win::IMAGE_BITMAP, asked, asked, win::LR_LOADFROMFILE))) {
            win::BITMAP info{};
            if (win::GetObject(bitmap, static_cast<int>(sizeof info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
                fuzz::Fail("a bitmap was made without a size");
            win::DeleteObject(bitmap);
        }
        if (auto icon = static_cast<win::HICON>(
                win::LoadImage(0, path.c_str(), win::IMAGE_ICON, asked, asked, win::LR_LOADFROMFILE))) {
            win::BITMAP info{};
            if (win::GetObject(icon, static_cast<int>(sizeof info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
                fuzz::Fail("an icon was made without a size");
            win::DestroyIcon(icon);
        }
    }
    return 0;
}
