// The stand-in PCB editor's state: open boards, the handles of their
// objects, the current board, iterators, classes not yet on a board, the
// call log and the progress hook. One instance serves the whole process.
#pragma once

#include "host/pcbeditor/BoardData.h"
#include "host/pcbeditor/EditorStub.h"
#include "host/pcbeditor/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host {

// What a handle stands for.
enum class Role : uint8_t {
    Board,
    Net,
    Component,
    DesignatorText,
    CommentText,
    ComponentPad,
    ComponentTrack,
    ComponentArc,
    FreePrimitive,
    Class,
};

struct ObjectRef {
    Role role = Role::Board;
    BoardData* board = nullptr;  // null for a class not yet on a board
    int32_t index = 0;           // net, component or free primitive
    int32_t sub = 0;             // the primitive of the component
    ClassData* cls = nullptr;
};

// Primitives as they lie on the board.
struct PadView {
    uint8_t layer = 0;
    uint32_t net = 0, component = 0;
    int32_t x = 0, y = 0;
    int32_t xSize[3] = {}, ySize[3] = {};
    uint8_t shape[3] = {};
    int32_t hole = 0;
    const std::string* name = nullptr;
    double rotation = 0;
};

struct LineView {
    uint8_t layer = 0;
    uint32_t net = 0, component = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
};

struct ArcView {
    uint8_t layer = 0;
    uint32_t net = 0, component = 0;
    int32_t cx = 0, cy = 0, radius = 0, width = 0;
    double start = 0, end = 0;
};

struct FillView {
    uint8_t layer = 0;
    uint32_t net = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double rotation = 0;
};

struct TextView {
    uint8_t layer = 0;
    uint32_t component = 0;
    int32_t x = 0, y = 0;
    double rotation = 0;
    bool mirrored = false;
    const std::string* text = nullptr;
};

// Fixed sizes of component texts; the file does not hold them.
constexpr int32_t TextHeight = 600000;
constexpr int32_t TextWidth = 100000;

using ProgressHook = TrvStub_ProgressHook;

class Editor {
public:
    static Editor& Get();

    // Boards.
    uint32_t LoadBoard(const std::string& path, std::string& error);
    bool SaveBoard(uint32_t board, const std::string& path, std::string& error);
    bool CloseBoard(uint32_t board);
    bool SetCurrentBoard(uint32_t board);
    uint32_t CurrentBoard() const { return current_; }
    BoardData* FindBoard(uint32_t board);

    // Objects.
    const ObjectRef* Find(uint32_t handle) const;
    int32_t KindOf(const ObjectRef& r) const;
    int32_t ObjectId(uint32_t handle) const;
    void SetIdHighBit(uint32_t handle, bool on);

    PadView ViewPad(const ObjectRef& r) const;
    LineView ViewTrack(const ObjectRef& r) const;
    ArcView ViewArc(const ObjectRef& r) const;
    FillView ViewFill(const ObjectRef& r) const;
    TextView ViewText(const ObjectRef& r) const;
    // Extent on the board of a primitive or a component; false for others.
    bool Bounds(const ObjectRef& r, BoardRect& out) const;

    // The component write: placement, lock state and side. A change of side
    // flips the part in place about the middle of its footprint.
    void WriteComponent(const ObjectRef& component, int32_t x, int32_t y, double rotation, uint8_t layer, uint8_t movable);

    // Iterators.
    uint32_t CreateIterator(uint32_t container, int32_t kind, int32_t method, int32_t layer);
    uint32_t NextObject(uint32_t iterator, bool first);
    bool DestroyIterator(uint32_t iterator);

    // Classes.
    uint32_t CreateClass(int32_t memberKind);
    void FailNextClassCreate(int32_t memberKind) { failClassKinds_.push_back(memberKind & 0xFF); }
    // False for a class that is not floating, or whose last name was
    // refused (NameRefused): a class goes on the board whole or not at all.
    bool AddToBoard(uint32_t board, uint32_t object);
    void NameRefused(uint32_t object, bool refused) {
        if (refused)
            refusedNames_.insert(object);
        else
            refusedNames_.erase(object);
    }
    ClassData* FindClass(uint32_t handle) const;

    // Log and progress.
    // The log of calls is for tests; the host program turns it off, since
    // it would grow for the whole run.
    bool Logging() const { return logging_; }
    void SetLogging(bool on) { logging_ = on; }
    void Log(std::string entry) { log_.push_back(std::move(entry)); }
    const std::vector<std::string>& LogEntries() const { return log_; }
    void ClearLog() { log_.clear(); }
    void SetProgressHook(ProgressHook hook, void* context) {
        progressHook_ = hook;
        progressContext_ = context;
    }
    void Progress(int32_t event, const std::string& caption, int32_t value);

private:
    struct Iterator {
        BoardData* board = nullptr;
        int32_t component = -1;  // for method 2
        int32_t kind = 0, method = 0, layer = 0;
        size_t next = 0;
    };

    uint32_t NewHandle() { return nextHandle_++; }
    void GiveHandles(BoardData& b);
    bool LayerMatches(const Iterator& it, uint8_t layer) const { return it.layer == 0 || it.layer == layer; }

    uint32_t nextHandle_ = 1000;
    uint32_t current_ = 0;
    std::map<uint32_t, std::unique_ptr<BoardData>> boards_;
    // Each board's handles are one run from the board's own: ranges_ maps
    // the run's first handle to the board's table.
    struct Range {
        BoardData* board;
        std::vector<ObjectRef> refs;
    };
    std::map<uint32_t, Range> ranges_;
    std::unordered_map<uint32_t, ObjectRef> created_;  // classes made after loading
    std::unordered_map<uint32_t, std::unique_ptr<ClassData>> floating_;
    std::unordered_map<uint32_t, Iterator> iterators_;
    std::unordered_set<uint32_t> highBit_;
    std::vector<int32_t> failClassKinds_;
    std::unordered_set<uint32_t> refusedNames_;
    std::vector<std::string> log_;
    bool logging_ = true;
    ProgressHook progressHook_ = nullptr;
    void* progressContext_ = nullptr;
};

}  // namespace host
