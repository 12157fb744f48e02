// The settings file reader (TIniFile). Every section and key of the input
// is read; then one key is written, which changes nothing else, reads back
// at once and reads the same from the file on disk.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/vcl/IniFiles.h"

#include <map>

namespace {

using Contents = std::map<std::string, std::string>;  // upper-cased section -> its "key=value" lines

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Every section but the one the write goes to, and the keys of each read
// one by one as numbers and as flags.
Contents Read(const vcl::TIniFile& ini, const std::string& skipped) {
    Contents all;
    vcl::TStringList sections, keys, values;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Strings(i);
        if (Upper(section) == Upper(skipped) || all.count(Upper(section))) continue;
        if (!ini.SectionExists(section)) fuzz::Fail("a listed section is not found: " + section);
        ini.ReadSection(section, keys);
        for (int k = 0; k < keys.Count(); ++k) {
            (void)ini.ReadInteger(section, keys.Strings(k), 0);
            (void)ini.ReadBool(section, keys.Strings(k), false);
            if (ini.ReadString(section, keys.Strings(k), "").size() > 255) fuzz::Fail("a value longer than 255");
        }
        ini.ReadSectionValues(section, values);
        all[Upper(section)] = values.Text();
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::Folder() + "/input.ini";
    // Another name of the same file, so its reader has an image of its own.
    static const std::string samePath = fuzz::Folder() + "/./input.ini";
    const std::string section = "TarnVell", key = "Fuzz", value = "written value";
    fuzz::WriteInput(path, fuzz::Text(data, size));
    vcl::TIniFile ini(path);
    const Contents before = Read(ini, section);
    try {
        ini.WriteString(section, key, value);
    } catch (const vcl::EIniFileException& e) {
        fuzz::Fail(e.what());
    }
    if (ini.ReadString(section, key, "") != value) fuzz::Fail("the key written does not read back");
    if (Read(ini, section) != before) fuzz::Fail("writing one key changed other sections");
    fuzz::Restamp(path);
    const vcl::TIniFile fromDisk(samePath);
    if (fromDisk.ReadString(section, key, "") != value) fuzz::Fail("the key written is not in the file");
    if (Read(fromDisk, section) != before) fuzz::Fail("the file written holds other sections than before");
    return 0;
}
