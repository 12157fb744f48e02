#include "platform/vcl/IniFiles.h"

#include "platform/winapi/FileReplace.h"
#include "platform/winapi/WinApi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace vcl {

namespace {

// Changes a to z only, so matching does not depend on the locale and other bytes must agree
// exactly.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string TrimBlanks(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    bool regular = false;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtime = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path) {
    struct stat st {};
    Stamp s;
    if (stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// One image of a file, shared by every object open on it, so that what one
// writes the others read at once; reloaded when the file changed on disk.
struct Image {
    struct Section {
        std::string upperName;
        size_t header = 0;  // line of "[name]"
        size_t end = 0;     // one past its last line
        std::map<std::string, size_t> keys;  // upper-cased key -> first line
        std::vector<size_t> keyLines;        // in file order
    };

    std::vector<std::string> lines;
    std::vector<Section> sections;
    Stamp stamp;
    bool loaded = false;
    int updating = 0;    // BeginUpdate calls not yet ended
    bool dirty = false;  // written while updating, not yet saved

    // Splits at the first "=", so "a = b=c" gives "a" and "b=c". An empty key is accepted; comment
    // and header lines are refused even when they contain "=".
    static bool SplitKey(const std::string& line, std::string& key, std::string& value) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        std::string t = TrimBlanks(line);
        if (t.empty() || t[0] == ';' || t[0] == '[') return false;
        key = TrimBlanks(line.substr(0, eq));
        value = TrimBlanks(line.substr(eq + 1));
        return true;
    }

    // Text after the first "]" is ignored: " [ Main ] x" gives "Main", and "[]" gives an empty
    // name.
    static bool IsHeader(const std::string& line, std::string& name) {
        std::string t = TrimBlanks(line);
        if (t.size() < 2 || t[0] != '[') return false;
        size_t close = t.find(']');
        if (close == std::string::npos) return false;
        name = TrimBlanks(t.substr(1, close - 1));
        return true;
    }

    void Index() {
        sections.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string name, key, value;
            if (IsHeader(lines[i], name)) {
                if (!sections.empty()) sections.back().end = i;
                sections.push_back(Section{Upper(name), i, lines.size(), {}, {}});
            } else if (!sections.empty() && SplitKey(lines[i], key, value)) {
                auto& s = sections.back();
                s.keys.emplace(Upper(key), i);  // the first of equal keys wins
                // Repeated keys are all kept here, so listings show each of them while a lookup
                // finds only the first.
                s.keyLines.push_back(i);
            }
        }
    }

    const Section* Find(const std::string& section) const {
        std::string u = Upper(section);
        for (const auto& s : sections)
            if (s.upperName == u) return &s;
        return nullptr;
    }
    Section* Find(const std::string& section) {
        return const_cast<Section*>(static_cast<const Image*>(this)->Find(section));
    }

    // A key line inserted at `at` in section s, after its last key: the
    // index follows without being rebuilt, so that a run of writes costs
    // what the sections after it hold, nothing for the last section.
    void InsertKey(Section& s, size_t at, const std::string& key, const std::string& value) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + value);
        s.keys.emplace(Upper(key), at);
        s.keyLines.push_back(at);
        ++s.end;
        for (Section* later = &s + 1; later != sections.data() + sections.size(); ++later) {
            ++later->header;
            ++later->end;
            for (auto& k : later->keys) ++k.second;
            for (size_t& l : later->keyLines) ++l;
        }
    }
    void AppendSection(const std::string& section, const std::string& key, const std::string& value) {
        const size_t header = lines.size();
        lines.push_back("[" + section + "]");
        lines.push_back(key + "=" + value);
        sections.push_back(Section{Upper(TrimBlanks(section)), header, header + 2, {{Upper(key), header + 1}}, {header + 1}});
    }

    void Load(const std::string& path) {
        Stamp now = StampOf(path);
        if (loaded && (now == stamp || dirty)) return;  // a batch not yet written stays
        lines.clear();
        // Only a regular file is read: a FIFO or a device would never end.
        std::ifstream in;
        if (now.regular) in.open(path, std::ios::binary);
        if (in) {
            std::ostringstream all;
            all << in.rdbuf();
            std::string text = all.str();
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                std::string line = text.substr(start, end - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                start = end + 1;
            }
        }
        stamp = now;
        loaded = true;
        Index();
    }

    // Replaces the file through its links with the whole image, so a failure
    // leaves the file as it was.
    bool Save(const std::string& path) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        if (!win::files::ReplaceFileContents(path, text).Ok()) return false;
        stamp = StampOf(path);
        return true;
    }
};

std::map<std::string, std::shared_ptr<Image>>& Images() {
    static std::map<std::string, std::shared_ptr<Image>> images;
    return images;
}

Image& ImageOf(const std::string& path) {
    // Entries are never removed, so the returned reference stays valid, though a later call may
    // reload its contents.
    auto& slot = Images()[path];
    if (!slot) slot = std::make_shared<Image>();
    slot->Load(path);
    return *slot;
}

std::string Resolve(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char folder[4096];
    win::UINT n = win::GetWindowsDirectory(folder, sizeof folder);
    // A result of zero is a failure and one not below the buffer size means the folder did not
    // fit; the name is then used as given.
    if (n == 0 || n >= sizeof folder) return name;
    return std::string(folder) + "/" + name;
}

void Commit(Image& img, const std::string& path) {
    if (img.updating > 0) {
        img.dirty = true;
        return;
    }
    if (!img.Save(path)) {
        img.loaded = false;  // the image no longer matches the file
        img.Load(path);
        throw EIniFileException("Unable to write to " + path);
    }
}

bool ParseDigits(const std::string& s, size_t from, int base, uint64_t limit, uint64_t& value) {
    if (from >= s.size()) return false;
    value = 0;
    for (size_t i = from; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Testing after each digit keeps value small enough that the next multiplication cannot
        // overflow 64 bits.
        if (value > limit) return false;
    }
    return true;
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName) : path_(Resolve(fileName)) {}

int32_t TIniFile::ParseInteger(const std::string& text, int32_t def) {
    const std::string& s = text;
    uint64_t v = 0;
    // The "0x" form takes no sign: "-0x10" reaches the decimal branch, fails at the "x" and gives
    // def. "0xFFFFFFFF" gives -1.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return ParseDigits(s, 2, 16, 0xFFFFFFFFull, v) ? static_cast<int32_t>(static_cast<uint32_t>(v)) : def;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i < s.size() && s[i] == '$') {
        if (!ParseDigits(s, i + 1, 16, 0xFFFFFFFFull, v)) return def;
        auto r = static_cast<int32_t>(static_cast<uint32_t>(v));
        // Negated as unsigned, so "-$80000000" wraps to -2147483648 without signed overflow.
        return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(r)) : r;
    }
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" gives def.
    if (!ParseDigits(s, i, 10, negative ? 2147483648ull : 2147483647ull, v)) return def;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    Image& img = ImageOf(path_);
    const auto* s = img.Find(section);
    if (!s) return def;
    auto it = s->keys.find(Upper(key));
    if (it == s->keys.end()) return def;
    // The index holds only line numbers, so the value is split out of the line again.
    std::string k, value;
    Image::SplitKey(img.lines[it->second], k, value);
    return value.substr(0, 255);
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    return ParseInteger(ReadString(section, key, ""), def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    // Any non-zero number is true; a word such as "true" is not a number and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Image& img = ImageOf(path_);
    auto* s = img.Find(section);
    if (!s) {
        img.AppendSection(section, key, value);
    } else {
        auto it = s->keys.find(Upper(key));
        if (it != s->keys.end()) {
            std::string& line = img.lines[it->second];
            line = line.substr(0, line.find('=') + 1) + value;
        } else {
            img.InsertKey(*s, s->keyLines.empty() ? s->header + 1 : s->keyLines.back() + 1, key, value);
        }
    }
    Commit(img, path_);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

namespace {

// Calls visit with each key and value of the section, in file order.
template <typename Visit>
void ForEachKey(const std::string& path, const std::string& section, Visit visit) {
    // visit runs while the index is being walked, so it must not use a TIniFile on the same path,
    // which could rebuild that index.
    Image& img = ImageOf(path);
    const auto* s = img.Find(section);
    if (!s) return;
    for (size_t line : s->keyLines) {
        std::string k, v;
        Image::SplitKey(img.lines[line], k, v);
        visit(k, v);
    }
}

}  // namespace

void TIniFile::ReadSection(const std::string& section, TStringList& keys) const {
    keys.Clear();
    ForEachKey(path_, section, [&](const std::string& k, const std::string&) { keys.Add(k); });
}

void TIniFile::ReadSections(TStringList& sections) const {
    sections.Clear();
    Image& img = ImageOf(path_);
    for (const auto& s : img.sections) {
        std::string name;
        // Taken from the header line again because the index keeps only the upper-cased name.
        // Sections of the same name are each listed.
        Image::IsHeader(img.lines[s.header], name);
        sections.Add(name);
    }
}

void TIniFile::ReadSectionValues(const std::string& section, TStringList& items) const {
    items.Clear();
    // Values are not cut to 255 characters here, unlike in ReadString.
    ForEachKey(path_, section, [&](const std::string& k, const std::string& v) { items.Add(k + "=" + v); });
}

bool TIniFile::SectionExists(const std::string& section) const { return ImageOf(path_).Find(section) != nullptr; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    const auto* s = ImageOf(path_).Find(section);
    return s && s->keys.count(Upper(key));
}

void TIniFile::EraseSection(const std::string& section) {
    Image& img = ImageOf(path_);
    const auto* s = img.Find(section);
    if (!s) return;
    img.lines.erase(img.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                    img.lines.begin() + static_cast<std::ptrdiff_t>(s->end));
    img.Index();
    Commit(img, path_);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    Image& img = ImageOf(path_);
    const auto* s = img.Find(section);
    if (!s) return;
    auto it = s->keys.find(Upper(key));
    if (it == s->keys.end()) return;
    img.lines.erase(img.lines.begin() + static_cast<std::ptrdiff_t>(it->second));
    img.Index();
    Commit(img, path_);
}

void TIniFile::BeginUpdate() { ++ImageOf(path_).updating; }

void TIniFile::EndUpdate() {
    Image& img = ImageOf(path_);
    if (img.updating == 0 || --img.updating > 0 || !img.dirty) return;
    img.dirty = false;
    Commit(img, path_);
}

}  // namespace vcl
