#include "addin/framework/TextUtils.h"

#include "platform/winapi/WinApi.h"

#include <cstring>

namespace tarnvell {

std::string ShortText(std::string_view text) { return std::string(text.substr(0, MaxShortText)); }

std::string UpperCaseStr(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCaseStr(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string TrimStr(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t end = text.size();
    while (end > 0 && blank(text[end - 1])) --end;
    size_t start = 0;
    while (start < end && blank(text[start])) ++start;
    return std::string(text.substr(start, end - start));
}

bool SameName(std::string_view a, std::string_view b) { return TrimStr(UpperCaseStr(a)) == TrimStr(UpperCaseStr(b)); }

bool SameDocumentName(std::string_view a, std::string_view b, int mode) {
    if (mode == 1) return UpperCaseStr(ExtractFileNameStr(a)) == UpperCaseStr(ExtractFileNameStr(b));
    return UpperCaseStr(a) == UpperCaseStr(b);
}

std::string ExtractFileNameStr(std::string_view path) {
    size_t cut = path.find_last_of("\\:/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string PCharToStr(const char* text) {
    if (!text) return {};
    return std::string(text, strnlen(text, MaxShortText));
}

bool CtrlKeyDown() { return win::GetKeyState(win::VK_CONTROL) < 0; }

char* AllocPChar(int size) {
    if (size <= 0) return nullptr;
    char* p = new char[static_cast<size_t>(size)];
    p[0] = 0;
    return p;
}

void FreePChar(char* buffer) { delete[] buffer; }

}  // namespace tarnvell
