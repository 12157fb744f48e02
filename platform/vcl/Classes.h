// The class library's root object and its lists.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
};

// Index errors are bugs of the caller; they surface as this exception, which
// every module boundary catches.
class EListError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Ordered, non-owning pointers.
class TList {
public:
    using TListSortCompare = std::function<int(void* a, void* b)>;

    int Count() const { return static_cast<int>(items_.size()); }
    void* Get(int index) const;
    void Put(int index, void* item);
    void* operator[](int index) const { return Get(index); }
    template <typename T>
    T* At(int index) const {
        return static_cast<T*>(Get(index));
    }

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    int Remove(void* item);   // the index it had, -1 when absent
    void* Extract(void* item);  // taken out, nil when absent
    int IndexOf(const void* item) const;
    void Clear() { items_.clear(); }
    void Exchange(int a, int b);
    void Move(int from, int to);
    void Pack();  // drops the nil entries
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }
    // Stable: equal items keep their order, so every run sorts alike.
    void Sort(const TListSortCompare& compare);

    const std::vector<void*>& Items() const { return items_; }

private:
    void Check(int index, int limit) const;
    std::vector<void*> items_;
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// The byte-wise comparison of two texts with the letters a to z taken as
// A to Z: the collation of every case-blind list. Negative, 0 or positive.
int CompareText(std::string_view a, std::string_view b);

// Texts with an attached pointer each. A sorted list keeps its texts in the
// order of CompareText and finds them by bisection.
class TStringList {
public:
    using TStringListSortCompare = std::function<int(const TStringList& list, int a, int b)>;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Strings(int index) const;
    void SetString(int index, const std::string& s);
    void* Objects(int index) const;
    void SetObject(int index, void* object);
    template <typename T>
    T* ObjectAt(int index) const {
        return static_cast<T*>(Objects(index));
    }

    // The index of the new text; in a sorted list with dupIgnore an equal
    // text is not added and the index of the existing one is returned.
    int Add(const std::string& s) { return AddObject(s, nullptr); }
    int AddObject(const std::string& s, void* object);
    void Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const std::string& s, void* object);
    void Delete(int index);
    void Clear() { items_.clear(); }
    void Exchange(int a, int b);
    void Move(int from, int to);
    int IndexOf(std::string_view s) const;  // case-blind; bisection when sorted
    int IndexOfObject(const void* object) const;
    // Bisection over a sorted list: true and the index when found, else false
    // and the index where the text would go.
    bool Find(std::string_view s, int& index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates = TDuplicates::dupIgnore;
    void Sort();
    void CustomSort(const TStringListSortCompare& compare);

    // Texts joined by CR LF, with a final CR LF; setting splits at CR LF,
    // LF or CR.
    std::string Text() const;
    void SetText(std::string_view text);
    // Name=Value items.
    std::string Names(int index) const;
    std::string Values(std::string_view name) const;
    void SetValue(std::string_view name, const std::string& value);
    int IndexOfName(std::string_view name) const;

    // False when the file cannot be read or written.
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path) const;

    void Assign(const TStringList& other);

private:
    struct Item {
        std::string text;
        void* object = nullptr;
    };
    void Check(int index, int limit) const;
    std::vector<Item> items_;
    bool sorted_ = false;
};

}  // namespace vcl
