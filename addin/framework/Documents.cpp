/*
 * Reads the host's document list into records, links each to its enclosing document and narrows
 * the list by project or flag. The records are a snapshot: changes in the host after construction
 * do not show. The project hierarchy rests on the order of the records and their levels, so
 * parents are linked while reading, before a filter runs.
 */
#include "addin/framework/Documents.h"

#include "addin/framework/HostRequests.h"
#include "addin/framework/ServerModule.h"
#include "addin/framework/TextUtils.h"

#include <algorithm>

namespace tarnvell {

TDocumentCollection::TDocumentCollection() {
    int32_t n = GetDocumentCount();
    // A document whose details are not answered still gets a record, with the default empty name
    // and level 0.
    for (int32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<TDocumentRecord>();
        GetDocumentDetails(i, r->Name, r->HostWindow, r->ServerWindowHandle, r->Level, r->Number, r->Flagged);
        if (ServerModule) {
            r->ServerWindow = ServerModule->FindWindowByHandle(r->ServerWindowHandle);
            if (r->ServerWindow) ServerModule->SetWindowDocumentLevel(r->ServerWindow, r->Level);
        }
        Append(std::move(r));
    }
}

// The parent is the nearest earlier record of a lower level. With levels 0, 1, 2, 1 the fourth
// record passes over the third and second and gets the first.
void TDocumentCollection::Append(std::unique_ptr<TDocumentRecord> record) {
    if (record->Level > 0) {
        for (size_t k = records_.size(); k-- > 0;) {
            if (records_[k]->Level < record->Level) {
                record->Parent = records_[k];
                break;
            }
        }
    }
    records_.push_back(record.get());
    owned_.push_back(std::move(record));
}

// A project runs from a root up to the record before the next root. With levels 0, 1, 0, 1, 1, 0
// and the match at index 3, first becomes 2 and last 4, so three records stay.
void TDocumentCollection::FilterProject(uint32_t serverWindowHandle) {
    size_t n = records_.size();
    size_t j = n;
    for (size_t k = 0; k < n; ++k)
        if (records_[k]->ServerWindowHandle == serverWindowHandle) j = k;
    if (j == n) return;
    size_t first = j;
    // Starts at the match itself, so a matching root is its own beginning.
    for (size_t k = j + 1; k-- > 0;) {
        if (records_[k]->Level <= 0) {
            first = k;
            break;
        }
    }
    size_t last = n - 1;
    for (size_t k = j + 1; k < n; ++k) {
        if (records_[k]->Level <= 0) {
            last = k - 1;
            break;
        }
    }
    // The tail goes first, because erasing the front would shift the index in last.
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(last + 1), records_.end());
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(first));
}

void TDocumentCollection::FilterFlagged() {
    std::erase_if(records_, [](const TDocumentRecord* r) { return !r->Flagged; });
}

std::unique_ptr<TDocumentCollection> MakeDocumentList(uint32_t serverWindowHandle, int kind) {
    auto list = std::make_unique<TDocumentCollection>();
    // For kind 1 the project must be cut out first: dropping unflagged records could remove the
    // roots that mark its bounds.
    if (kind == 0 || kind == 1) list->FilterProject(serverWindowHandle);
    if (kind == 1 || kind == 3) list->FilterFlagged();
    return list;
}

// Only flagged documents are compared, and the first match in the host's order wins.
uint32_t FindDocumentHandle(std::string_view fileName) {
    auto list = MakeDocumentList(0, 1);
    for (size_t i = 0; i < list->Count(); ++i)
        if (SameDocumentName((*list)[i].Name, fileName, 1)) return (*list)[i].HostWindow;
    return 0;
}

}  // namespace tarnvell
