/*
 * Implements two lists over std::vector, one of bare pointers and one of texts with a pointer
 * each. A position given by a caller is checked before it reaches the vector, and a bad one throws
 * EListError. In the text list, insertion, lookup and sorting share CompareText, and a sorted list
 * depends on its items staying in that order because Find bisects. The name and value calls split
 * an item at its first equals sign and search from the start.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>

namespace vcl {

namespace {

[[noreturn]] void IndexError(int index) { throw EListError("List index out of bounds (" + std::to_string(index) + ")"); }

// Folds ASCII letters alone and ignores the locale; other bytes pass unchanged.
char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// ---------------------------------------------------------------- TList

void TList::Check(int index, int limit) const {
    if (index < 0 || index >= limit) IndexError(index);
}

void* TList::Get(int index) const {
    Check(index, Count());
    return items_[static_cast<size_t>(index)];
}

void TList::Put(int index, void* item) {
    Check(index, Count());
    items_[static_cast<size_t>(index)] = item;
}

int TList::Add(void* item) {
    items_.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item) {
    // The limit is one past the last index so that an insert can append: with three items, index 3
    // is valid.
    Check(index, Count() + 1);
    items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index) {
    Check(index, Count());
    items_.erase(items_.begin() + index);
}

int TList::Remove(void* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

void* TList::Extract(void* item) { return Remove(item) >= 0 ? item : nullptr; }

int TList::IndexOf(const void* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Exchange(int a, int b) {
    Check(a, Count());
    Check(b, Count());
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}

// The target is a position in the list after the item has been taken out: Move(0, 2) on A B C
// gives B C A.
void TList::Move(int from, int to) {
    if (from == to) return;
    void* item = Get(from);
    Delete(from);
    Insert(to, item);
}

void TList::Pack() { items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end()); }

void TList::Sort(const TListSortCompare& compare) {
    // Only a negative answer counts as "before", so zero and positive results leave equal items in
    // place. The comparison must be a consistent ordering, as std::stable_sort requires.
    std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

// ---------------------------------------------------------------- TStringList

int CompareText(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned bytes, so values above 127 sort after the ASCII characters whether
        // or not char is signed.
        auto x = static_cast<unsigned char>(Fold(a[i]));
        auto y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is the start of the other, the shorter comes first: "AB" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void TStringList::Check(int index, int limit) const {
    if (index < 0 || index >= limit) IndexError(index);
}

const std::string& TStringList::Strings(int index) const {
    Check(index, Count());
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::SetString(int index, const std::string& s) {
    Check(index, Count());
    items_[static_cast<size_t>(index)].text = s;
}

void* TStringList::Objects(int index) const {
    Check(index, Count());
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::SetObject(int index, void* object) {
    Check(index, Count());
    items_[static_cast<size_t>(index)].object = object;
}

int TStringList::AddObject(const std::string& s, void* object) {
    // An unsorted list appends without looking at Duplicates.
    if (!sorted_) {
        items_.push_back(Item{s, object});
        return Count() - 1;
    }
    int index = 0;
    // Find leaves the insertion place in index even when it fails, so both outcomes can use it
    // below.
    if (Find(s, index)) {
        // The existing item keeps its own object; the one passed in is not stored.
        if (Duplicates == TDuplicates::dupIgnore) return index;
        if (Duplicates == TDuplicates::dupError) throw EListError("String list does not allow duplicates");
        // an accepted duplicate goes after its equals, so insertion order holds
        while (index < Count() && CompareText(items_[static_cast<size_t>(index)].text, s) == 0) ++index;
    }
    items_.insert(items_.begin() + index, Item{s, object});
    return index;
}

void TStringList::InsertObject(int index, const std::string& s, void* object) {
    Check(index, Count() + 1);
    items_.insert(items_.begin() + index, Item{s, object});
}

void TStringList::Delete(int index) {
    Check(index, Count());
    items_.erase(items_.begin() + index);
}

void TStringList::Exchange(int a, int b) {
    Check(a, Count());
    Check(b, Count());
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
}

void TStringList::Move(int from, int to) {
    if (from == to) return;
    Check(from, Count());
    Item item = items_[static_cast<size_t>(from)];
    items_.erase(items_.begin() + from);
    Check(to, Count() + 1);
    items_.insert(items_.begin() + to, item);
}

int TStringList::IndexOf(std::string_view s) const {
    if (sorted_) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareText(items_[static_cast<size_t>(i)].text, s) == 0) return i;
    return -1;
}

int TStringList::IndexOfObject(const void* object) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)].object == object) return i;
    return -1;
}

bool TStringList::Find(std::string_view s, int& index) const {
    // The first of equal texts, so duplicates are found where they start.
    int lo = 0, hi = Count();
    // Narrows to the first item not less than s. Looking for b in a b b c: mid 2 is b, so hi
    // becomes 2; mid 1 is b, so hi becomes 1; mid 0 is a, so lo becomes 1 and the search ends at
    // index 1.
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (CompareText(items_[static_cast<size_t>(mid)].text, s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    index = lo;
    return lo < Count() && CompareText(items_[static_cast<size_t>(lo)].text, s) == 0;
}

void TStringList::SetSorted(bool sorted) {
    // Switching sorting on must order the present items at once, since Find relies on it.
    // Switching it off leaves them as they stand.
    if (sorted && !sorted_) {
        sorted_ = true;
        Sort();
    }
    sorted_ = sorted;
}

void TStringList::Sort() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    // The comparison sees the list by index, so sort a permutation first.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    // The items stay untouched until the comparisons are over, so the indices handed to the
    // comparison keep their meaning throughout.
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(items_[static_cast<size_t>(i)]);
    items_ = std::move(sorted);
}

std::string TStringList::Text() const {
    std::string r;
    for (const auto& i : items_) r += i.text + "\r\n";
    return r;
}

// Replaces the content. Lines go through AddObject, so a sorted list orders them and applies
// Duplicates. Blank lines in the middle become empty items, but a line end at the very end adds
// none, which matches what Text writes.
void TStringList::SetText(std::string_view text) {
    items_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        AddObject(std::string(text.substr(start, end - start)), nullptr);
        // CR LF counts as one line end: in "a\r\nb" the CR is at 1, end moves on to the LF at 2,
        // and the next line starts at 3.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

std::string TStringList::Names(int index) const {
    const std::string& s = Strings(index);
    size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

int TStringList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = items_[static_cast<size_t>(i)].text;
        size_t eq = s.find('=');
        // Items without an equals sign have no name and are passed over; the first match wins.
        if (eq != std::string::npos && CompareText(std::string_view(s).substr(0, eq), name) == 0) return i;
    }
    return -1;
}

std::string TStringList::Values(std::string_view name) const {
    int i = IndexOfName(name);
    if (i < 0) return {};
    const std::string& s = items_[static_cast<size_t>(i)].text;
    // Only the first equals sign divides: "a=b=c" has the name a and the value "b=c".
    return s.substr(s.find('=') + 1);
}

void TStringList::SetValue(std::string_view name, const std::string& value) {
    int i = IndexOfName(name);
    // Setting an empty value removes the item, or does nothing when the name is absent.
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string item = std::string(name) + "=" + value;
    // An existing item is rewritten in place and so keeps its position and object.
    if (i >= 0)
        items_[static_cast<size_t>(i)].text = item;
    else
        Add(item);
}

bool TStringList::LoadFromFile(const std::string& path) {
    // Opened as binary so that the line ends reach SetText as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    SetText(all.str());
    return true;
}

bool TStringList::SaveToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    std::string t = Text();
    out.write(t.data(), static_cast<std::streamsize>(t.size()));
    // The flush pushes buffered bytes out now, so that a failed write shows in the result and not
    // unnoticed in the destructor.
    return static_cast<bool>(out.flush());
}

void TStringList::Assign(const TStringList& other) {
    // Copies texts and objects but not the Sorted and Duplicates settings; a sorted target
    // therefore has to order what it receives.
    items_ = other.items_;
    if (sorted_) Sort();
}

}  // namespace vcl
