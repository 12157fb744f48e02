// The host's modules on the router, "Client", "PCB" and "Spread", and what
// they answer to the add-in: the document list, the status bar, the dialog
// font and the processes that the add-in runs in them.
#pragma once

#include "platform/winapi/WinApi.h"
#include "sdk/RouterMessage.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One document open in the host, as its document list gives it.
struct HostDocument {
    std::string name;
    win::HWND hostWindow = 0;    // the frame that shows it
    win::HWND serverWindow = 0;  // the server's own window in that frame
    int32_t level = 0;           // depth in the project hierarchy; 0 is a project root
    bool flagged = true;
};

class HostModules {
public:
    std::vector<HostDocument> documents;
    win::HWND activeWindow = 0;  // the frame of the active document

    HostDocument* FindDocument(win::HWND hostWindow);
    void RemoveDocument(win::HWND hostWindow);
    // The text that status box N shows now, empty when nothing was put there.
    std::string StatusText(int box) const;

    // The router callbacks of the three modules: the result codes of the
    // router (0 done, 3 block not available, 6 not handled).
    int32_t HandleClient(uint32_t message);
    int32_t HandlePcb(uint32_t message);
    int32_t HandleSpread(uint32_t message);

private:
    int32_t RunProcess(std::string_view module, uint32_t message);

    std::map<int, std::string> statusBoxes_;
};

// A router record locked for the lifetime of the object, with its texts read
// and written within the block.
class LockedRecord {
public:
    explicit LockedRecord(uint32_t message);
    ~LockedRecord();
    LockedRecord(const LockedRecord&) = delete;
    LockedRecord& operator=(const LockedRecord&) = delete;

    explicit operator bool() const { return record_ != nullptr; }
    sdk::TRouterMessage* operator->() const { return record_; }

    std::string ShortData() const;
    void SetShortData(std::string_view text);
    std::string LongData() const;
    void SetLongData(std::string_view text);

private:
    uint32_t message_;
    sdk::TRouterMessage* record_ = nullptr;
    size_t size_ = 0;
};

// A value of a parameter string ("Name=Value|..."), read by the rules that
// the add-in writes them with: names compared upper-cased and trimmed, the
// first item wins, the value trimmed.
std::string ParameterValue(std::string_view params, std::string_view name);

}  // namespace host
