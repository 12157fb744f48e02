// The documents open in the host, as its document list answers them, with
// the project hierarchy that their levels describe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvell {

class TServerWindow;

struct TDocumentRecord {
    std::string Name;
    uint32_t HostWindow = 0;
    uint32_t ServerWindowHandle = 0;
    TServerWindow* ServerWindow = nullptr;  // the add-in's own window with that handle
    int32_t Level = 0;                      // 0 or less: a project root
    int32_t Number = 0;                     // answered by the host, not used
    bool Flagged = false;
    const TDocumentRecord* Parent = nullptr;  // the enclosing document
};

class TDocumentCollection {
public:
    // Reads every document of the host, in the host's order.
    TDocumentCollection();
    TDocumentCollection(const TDocumentCollection&) = delete;
    TDocumentCollection& operator=(const TDocumentCollection&) = delete;

    // Keeps only the project that holds the last document shown in that
    // server window; nothing is dropped when no document is.
    void FilterProject(uint32_t serverWindowHandle);
    // Drops the records that are not flagged.
    void FilterFlagged();

    size_t Count() const { return records_.size(); }
    const TDocumentRecord& operator[](size_t i) const { return *records_[i]; }

private:
    void Append(std::unique_ptr<TDocumentRecord> record);

    // Every record read stays owned here, so that a parent dropped by a
    // filter is still there for the records that point to it.
    std::vector<std::unique_ptr<TDocumentRecord>> owned_;
    std::vector<TDocumentRecord*> records_;
};

// The host's documents, filtered by kind: 0 the project of that server
// window, 1 that project's flagged documents, 3 every flagged document, any
// other kind all of them.
std::unique_ptr<TDocumentCollection> MakeDocumentList(uint32_t serverWindowHandle, int kind);

// The host window of the document of that file name (file-name parts
// compared, any case), 0 for none.
uint32_t FindDocumentHandle(std::string_view fileName);

}  // namespace tarnvell
