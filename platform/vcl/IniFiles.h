// Settings files with the rules of the system's profile functions: section
// and key names compared ignoring ASCII case, the first match wins, what is
// missing reads as the default, a key written again is replaced where it
// stands, a new key goes to the end of its section and a new section to the
// end of the file.
#pragma once

#include "platform/vcl/Classes.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vcl {

class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFile : public TObject {
public:
    // A name that is not an absolute path lies in the Windows folder. The
    // file is not touched until it is read or written.
    explicit TIniFile(const std::string& fileName);

    const std::string& FileName() const { return path_; }

    // Cut to 255 characters; a key present with an empty value reads "".
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal with an optional sign, "$" or "0x" hexadecimal (32 bits,
    // wrapping to negative); anything else is the default.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // A failed write throws EIniFileException "Unable to write to " and the
    // path; what was written before stays.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    void ReadSection(const std::string& section, TStringList& keys) const;  // keys in file order
    void ReadSections(TStringList& sections) const;
    void ReadSectionValues(const std::string& section, TStringList& items) const;  // "key=value"
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // Between BeginUpdate and the EndUpdate that ends the outermost one,
    // writes change what every object on the file reads but reach the disk
    // only at that EndUpdate, in one write; when that write fails it throws
    // as a write does, and the file keeps what it held before the batch.
    void BeginUpdate();
    void EndUpdate();

    // The value of a profile integer text, or def.
    static int32_t ParseInteger(const std::string& text, int32_t def);

private:
    std::string path_;
};

}  // namespace vcl
