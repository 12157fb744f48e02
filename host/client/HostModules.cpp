/*
 * Answers router messages for three modules, working directly in each message's memory block. A
 * handler locks the block through LockedRecord, reads the request from the record's fields and
 * writes any reply over those same fields before the lock ends. Execute-command requests go on to
 * RunProcess, which looks the command up in a fixed table and reports it as output lines. The
 * document list, the active window and the status texts are the state that lasts from one message
 * to the next.
 */
#include "host/client/HostModules.h"

#include "host/client/Output.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string Trim(std::string_view s) {
    // The cast matters where char is signed: bytes from 128 up would be negative there and be
    // trimmed as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    return std::string(s);
}

bool SameName(std::string_view a, std::string_view b) { return Upper(Trim(a)) == Upper(Trim(b)); }

// Cuts the text to fit and always ends it with a zero when there is room: "Client" in 5 bytes
// becomes "Clie". Empty text skips memcpy, since its data pointer may be null.
void PutText(char* dst, size_t room, std::string_view text) {
    if (room == 0) return;
    size_t n = std::min(text.size(), room - 1);
    if (n > 0) std::memcpy(dst, text.data(), n);
    dst[n] = 0;
}

// The processes that the host's modules offer, by the names they are known by.
struct Process {
    // Compared exactly, while the command is compared without regard to case or outer blanks.
    const char* module;
    const char* command;
};
constexpr Process Processes[] = {
    {"Client", "OpenDocument"}, {"Client", "CrossProbe"},    {"Client", "SetupQonServers"},
    {"PCB", "NetList"},         {"PCB", "Zoom"},             {"Spread", "FormatColumn"},
    {"Spread", "SetColumnName"}, {"Spread", "SetCellText"},
};

}  // namespace

LockedRecord::LockedRecord(uint32_t message) : message_(message) {
    record_ = static_cast<sdk::TRouterMessage*>(win::GlobalLock(message));
    size_ = record_ ? win::GlobalSize(message) : 0;
    // A block too small for the whole record is unlocked at once and treated like a failed lock,
    // so the destructor has nothing to undo and callers need only one test.
    if (record_ && size_ < sizeof(sdk::TRouterMessage)) {
        win::GlobalUnlock(message);
        record_ = nullptr;
    }
}

LockedRecord::~LockedRecord() {
    if (record_) win::GlobalUnlock(message_);
}

std::string LockedRecord::ShortData() const {
    // The bounded scan stops before the field's last byte, so a text without a closing zero cannot
    // run into the next field.
    return std::string(record_->ShortData, strnlen(record_->ShortData, sdk::ShortDataSize - 1));
}

void LockedRecord::SetShortData(std::string_view text) { PutText(record_->ShortData, sdk::ShortDataSize, text); }

std::string LockedRecord::LongData() const {
    // The room for the long text is whatever the block holds past the fixed part. With 300 such
    // bytes a read may take 300 characters, but a write keeps 299 and the zero.
    size_t room = size_ - sdk::RouterMessageFixedSize;
    return std::string(record_->LongData, strnlen(record_->LongData, room));
}

void LockedRecord::SetLongData(std::string_view text) {
    PutText(record_->LongData, size_ - sdk::RouterMessageFixedSize, text);
}

std::string ParameterValue(std::string_view params, std::string_view name) {
    size_t start = 0;
    // Using <= lets an empty last item be looked at too; the step past the end then stops the
    // loop. For "A=1|b = x=y" and the name "B", the second item matches and gives "xy".
    while (start <= params.size()) {
        size_t end = params.find('|', start);
        if (end == std::string_view::npos) end = params.size();
        std::string_view item = params.substr(start, end - start);
        size_t eq = item.find('=');
        if (eq != std::string_view::npos && SameName(item.substr(0, eq), name)) {
            std::string value;
            for (char c : item.substr(eq + 1))
                if (c != '=') value += c;  // an "=" never reaches a value
            return Trim(value);
        }
        start = end + 1;
    }
    // A missing name and an empty value look the same to the caller.
    return {};
}

HostDocument* HostModules::FindDocument(win::HWND hostWindow) {
    for (auto& d : documents)
        if (d.hostWindow == hostWindow) return &d;
    return nullptr;
}

void HostModules::RemoveDocument(win::HWND hostWindow) {
    std::erase_if(documents, [&](const HostDocument& d) { return d.hostWindow == hostWindow; });
    // Keeps the active window from naming a frame that is no longer listed.
    if (activeWindow == hostWindow) activeWindow = 0;
}

std::string HostModules::StatusText(int box) const {
    auto it = statusBoxes_.find(box);
    return it == statusBoxes_.end() ? std::string() : it->second;
}

int32_t HostModules::HandleClient(uint32_t message) {
    LockedRecord m(message);
    if (!m) return 3;
    const int32_t id = m->MessageID;
    const win::HWND window = m->Destination.WindowHandle;
    switch (id) {
        case sdk::RouterMsg_ReturnDocumentName: {
            HostDocument* d = FindDocument(window);
            // On failure the short text is emptied as well, so the request's own text is not left
            // there as a name.
            m.SetShortData(d ? d->name : "");
            return d ? 0 : 6;
        }
        case sdk::RouterMsg_RebuildProjectHierarchy:
            return 0;
        case sdk::RouterMsg_ActivateWindow:
            if (!FindDocument(window)) return 6;
            activeWindow = window;
            return 0;
        case sdk::RouterMsg_SetStatusBox: {
            const int box = m->NumberData[0];
            std::string text = m.ShortData();
            // Must come before the move below, which takes the text away.
            Emit(StatusLine(box, text));
            statusBoxes_[box] = std::move(text);
            return 0;
        }
        case sdk::RouterMsg_ReturnDocumentCount:
            m->NumberData[0] = static_cast<int32_t>(documents.size());
            return 0;
        case sdk::RouterMsg_ReturnDocumentDetails: {
            const int32_t index = m->NumberData[0];
            // The sign is tested before the cast, because a negative index would turn into a huge
            // unsigned one.
            if (index < 0 || static_cast<size_t>(index) >= documents.size()) return 6;
            const HostDocument& d = documents[static_cast<size_t>(index)];
            m.SetShortData(d.name);
            // Overwrites the index that came in, which is why it was copied out first.
            m->NumberData[0] = static_cast<int32_t>(d.hostWindow);
            m->NumberData[1] = static_cast<int32_t>(d.serverWindow);
            m->NumberData[2] = d.level;
            m->NumberData[3] = 0;
            m->NumberData[4] = d.flagged ? 1 : 0;
            return 0;
        }
        case sdk::RouterMsg_GetDialogFontHandle:
            m->NumberData[0] = 0;  // no drawing services yet, so no font
            return 0;
        case sdk::RouterMsg_ExecuteCommand:
            // RunProcess locks the same block again; each LockedRecord releases only its own lock.
            return RunProcess("Client", message);
        default:
            return 6;
    }
}

int32_t HostModules::HandlePcb(uint32_t message) {
    LockedRecord m(message);
    if (!m) return 3;
    return m->MessageID == sdk::RouterMsg_ExecuteCommand ? RunProcess("PCB", message) : 6;
}

int32_t HostModules::HandleSpread(uint32_t message) {
    LockedRecord m(message);
    if (!m) return 3;
    return m->MessageID == sdk::RouterMsg_ExecuteCommand ? RunProcess("Spread", message) : 6;
}

// The answer stays the parameters as they came: these processes give none.
int32_t HostModules::RunProcess(std::string_view module, uint32_t message) {
    LockedRecord m(message);
    if (!m) return 3;
    const std::string command = m.ShortData();
    const std::string params = m.LongData();
    const Process* process = nullptr;
    for (const auto& p : Processes)
        if (module == p.module && SameName(command, p.command)) process = &p;
    if (!process) {
        Diagnostic("no process " + std::string(module) + ":" + Trim(command));
        return 6;
    }
    // Reported in the table's spelling, so " opendocument " prints as OpenDocument, and before the
    // outcome is known: a refused SetupQonServers still leaves its line.
    Emit(ProcessLine(process->module, process->command, params));
    const std::string name = process->command;
    if (name == "OpenDocument") {
        Emit(OpenLine(ParameterValue(params, "DocumentType"), ParameterValue(params, "FileName")));
    } else if (name == "SetupQonServers") {
        // Every server that this host has is registered from the start.
        Diagnostic("cannot start server " + ParameterValue(params, "Server"));
        return 6;
    }
    // Other listed processes have no effect beyond their output line, yet count as done.
    return 0;
}

}  // namespace host
