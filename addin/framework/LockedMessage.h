// The add-in's side of the router message record: bounded access to its
// texts, the names of message IDs, and the requests that the add-in sends.
#pragma once

#include "sdk/RouterMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnvell {

// The name of a message ID or special address, "Unknown Message" for any
// other number. For diagnostics only.
std::string MessageIdToName(int32_t id);

// Destination.WindowHandle of a message, 0 when the block cannot be locked.
uint32_t GetMessageWindow(uint32_t message);

// Texts of a record, read and written within its block: ShortData is read
// to its 257th byte at most and cut to 255; LongData reads stop at the
// block's end; writes are cut to the room there is and always terminated.
std::string ReadShortData(const sdk::TRouterMessage& m);
void WriteShortData(sdk::TRouterMessage& m, std::string_view text);
std::string ReadLongData(const sdk::TRouterMessage& m, size_t blockSize);
void WriteLongData(sdk::TRouterMessage& m, size_t blockSize, std::string_view text);

// A message block locked for the lifetime of the object.
class TLockedMessage {
public:
    explicit TLockedMessage(uint32_t message);
    ~TLockedMessage();
    TLockedMessage(const TLockedMessage&) = delete;
    TLockedMessage& operator=(const TLockedMessage&) = delete;

    explicit operator bool() const { return record_ != nullptr; }
    sdk::TRouterMessage* operator->() const { return record_; }
    sdk::TRouterMessage& Record() const { return *record_; }

    std::string ShortData() const { return ReadShortData(*record_); }
    void SetShortData(std::string_view text) { WriteShortData(*record_, text); }
    std::string LongData() const { return ReadLongData(*record_, size_); }
    void SetLongData(std::string_view text) { WriteLongData(*record_, size_, text); }
    void Unlock();

private:
    uint32_t message_;
    sdk::TRouterMessage* record_ = nullptr;
    size_t size_ = 0;
};

// The requests of the server module, with the module taken from
// ServerModule: 0 or an empty text when there is none.
int32_t SendRouterRequest(int32_t id, uint32_t module, uint32_t window, std::string_view text, int32_t number);
std::string SendRouterRequestText(int32_t id, uint32_t module, uint32_t window, std::string_view text, int32_t number);

}  // namespace tarnvell
