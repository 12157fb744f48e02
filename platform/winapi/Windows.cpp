/*
 * Keeps the process's windows, window classes, posted messages, focus and capture in one shared
 * state and runs the message traffic between them. Callers work with handles, which are looked up
 * again at each use; SendMessage calls the window's procedure directly, while PostMessage queues
 * for PeekMessage and DispatchMessage. Painting is held as flags on the window: InvalidateRect
 * sets them, PeekMessage turns them into paint messages, and ValidateRect clears them. A class
 * must be registered before CreateWindowEx can use it. The state carries no lock, so calls must
 * not overlap between threads.
 */
#include "platform/winapi/Gdi.h"
#include "platform/winapi/Handles.h"
#include "platform/winapi/WinApi.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace win {

namespace detail {
// The step comes before the return, so the first handle is 0x20004 and the next 0x20008. Zero
// stays free to mean "no window".
uint32_t NewHandle() {
    static uint32_t next = 0x20000;
    next += 4;
    return next;
}
}  // namespace detail

namespace {

struct Window {
    HWND handle = 0;
    std::string className;
    HINSTANCE classInstance = 0;  // the module whose class made the window
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;
    // Right and bottom are exclusive. Creation and moving clamp negative sizes to zero, so right
    // is not less than left.
    RECT bounds;  // in the parent's client coordinates, or the screen's
    WNDPROC proc = nullptr;
    intptr_t userData = 0;
    // Set by InvalidateRect and cleared by ValidateRect. While it is set and the window can be
    // reached through visible parents, PeekMessage keeps offering a paint message.
    bool needsPaint = false;
    // Kept apart from needsPaint so that TakeEraseRequest can use up the erase while the paint is
    // still under way.
    bool needsErase = false;
    // Set once at the start of DestroyWindow, so that a procedure calling it again from WM_DESTROY
    // does not start a second teardown.
    bool destroying = false;
    std::vector<HWND> children;  // in creation order; later ones lie on top
};

// A window class as one module registered it: modules of one process may
// each register a class of the same name, as the system's own application
// classes are kept per module instance.
struct WindowClass {
    // Its lpszClassName points into the name below, not at the caller's string, which may be gone
    // after registration.
    WNDCLASS cls;
    std::string name;
    uint64_t order = 0;  // registration order, for a look-up by name alone
};

struct State {
    // By upper-cased name and the registering module.
    std::map<std::pair<std::string, HINSTANCE>, WindowClass> classes;
    // Only ever counts up, so a class that is removed and registered again ranks behind those that
    // stayed.
    uint64_t classesRegistered = 0;
    // Owns the windows. The unique_ptr keeps a Window at one address while the map grows, so a
    // Window pointer holds until its entry is erased.
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel;  // creation order
    std::deque<MSG> queue;
    HWND focus = 0;
    HWND capture = 0;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State s;
    return s;
}

// Only ASCII letters change, whatever the locale, and null becomes an empty string. Class names
// are compared in this form, which makes "Button" and "BUTTON" the same class.
std::string Upper(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// The pointer is good only until the window is destroyed. A window procedure can do that during
// any SendMessage, so callers look the handle up again after sending.
Window* Find(HWND h) {
    if (h == 0) return nullptr;
    auto it = S().windows.find(h);
    return it == S().windows.end() ? nullptr : it->second.get();
}

// Takes the window out of its parent's list or the top-level list but leaves w->parent as it was.
// The caller must follow with Link or erase the window.
void Unlink(Window* w) {
    auto& list = w->parent ? Find(w->parent)->children : S().topLevel;
    list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
}

// An unknown parent makes the window top-level. Appending puts it above its siblings, because
// HitTest reads the lists from the back.
void Link(Window* w, HWND parent) {
    w->parent = Find(parent) ? parent : 0;
    if (w->parent)
        Find(w->parent)->children.push_back(w->handle);
    else
        S().topLevel.push_back(w->handle);
}

// The point is in the same coordinates as the bounds in the list. The first visible window that
// contains it decides, and siblings below are not tried. Children are searched only inside their
// parent, so a part of a child that sticks out cannot be hit.
HWND HitTest(const std::vector<HWND>& list, POINT p) {
    // topmost first: the last created lies on top
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Window* w = Find(*it);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (p.x < w->bounds.left || p.x >= w->bounds.right || p.y < w->bounds.top || p.y >= w->bounds.bottom) continue;
        // Children's bounds count from the parent's corner. For a window at (100, 50), the point
        // (130, 70) becomes (30, 20).
        POINT inner{p.x - w->bounds.left, p.y - w->bounds.top};
        HWND deeper = HitTest(w->children, inner);
        return deeper ? deeper : w->handle;
    }
    return 0;
}

// Looks at a window before its children, in creation order, so a parent is painted before what
// lies on it. A hidden window hides its whole subtree from the search. Windows outside the filter
// are still descended into, since the filter window may lie below them.
void FindPaintable(const std::vector<HWND>& list, HWND filter, HWND& found) {
    for (HWND h : list) {
        if (found) return;
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (w->needsPaint && (filter == 0 || filter == h || IsChild(filter, h))) {
            found = h;
            return;
        }
        FindPaintable(w->children, filter, found);
    }
}

// Both bounds zero means no filter. With WM_MOUSEFIRST to WM_MOUSELAST (0x200 to 0x209), WM_PAINT
// (0x0F) is outside, so a caller polling for the mouse gets no paint messages.
bool InRange(UINT msg, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return msg >= first && msg <= last;
}

}  // namespace

namespace {

// The class that module registered under the name, else the first one
// registered under it by any module; nil when there is none.
const WindowClass* FindClass(const char* className, HINSTANCE instance) {
    const std::string key = Upper(className);
    auto own = S().classes.find({key, instance});
    if (own != S().classes.end()) return &own->second;
    const WindowClass* first = nullptr;
    // Instance 0 sorts lowest, so lower_bound lands on the name's first entry and the walk ends at
    // the next name. The map orders by instance, not by age, hence the comparison of order.
    for (auto it = S().classes.lower_bound({key, 0}); it != S().classes.end() && it->first.first == key; ++it)
        if (!first || it->second.order < first->order) first = &it->second;
    return first;
}

}  // namespace

BOOL RegisterClass(const WNDCLASS& cls) {
    if (!cls.lpszClassName || !cls.lpfnWndProc) return FALSE;
    // The key is name and module together: the same module cannot register a name twice, but
    // another module can.
    auto [it, added] = S().classes.try_emplace({Upper(cls.lpszClassName), cls.hInstance});
    if (!added) return FALSE;
    WindowClass& c = it->second;
    c.name = cls.lpszClassName;
    c.cls = cls;
    // Map nodes do not move, so this pointer holds until the class is unregistered.
    c.cls.lpszClassName = c.name.c_str();
    c.order = ++S().classesRegistered;
    return TRUE;
}

BOOL UnregisterClass(const char* className, HINSTANCE instance) {
    if (!className) return FALSE;
    auto it = S().classes.find({Upper(className), instance});
    if (it == S().classes.end()) return FALSE;
    // Compares the instance as well as the name, so windows made from another module's class of
    // the same name do not block the removal.
    for (const auto& [handle, w] : S().windows)
        if (w->classInstance == instance && Upper(w->className.c_str()) == it->first.first) return FALSE;
    S().classes.erase(it);
    return TRUE;
}

// Passing null for out just tests whether the class exists. The name pointer handed back belongs
// to the class table and ends with the registration.
BOOL GetClassInfo(const char* className, WNDCLASS* out) {
    const WindowClass* c = FindClass(className, 0);
    if (!c) return FALSE;
    if (out) *out = c->cls;
    return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HINSTANCE instance, void* param) {
    const WindowClass* found = FindClass(className, instance);
    if (!found) return 0;
    const WNDCLASS cls = found->cls;
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = detail::NewHandle();
    w->className = cls.lpszClassName;
    // The instance of the class that was found, which differs from the instance argument when
    // FindClass fell back to another module's class. UnregisterClass relies on it.
    w->classInstance = cls.hInstance;
    w->text = title ? title : "";
    w->style = style;
    w->exStyle = exStyle;
    w->bounds = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->proc = cls.lpfnWndProc;
    // The window is stored and linked before any message goes out, because SendMessage finds the
    // procedure through the handle and creation handlers may already use it.
    S().windows[w->handle] = std::move(owned);
    Link(w, parent);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hwndParent = w->parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = style;
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // Copied out because w may dangle once the procedure has run; from here on only the handle is
    // used.
    HWND h = w->handle;
    // A zero answer to WM_NCCREATE or -1 to WM_CREATE cancels the creation. The window then goes
    // through DestroyWindow, so its procedure still receives WM_DESTROY and WM_NCDESTROY.
    if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (Find(h) && (style & WS_VISIBLE)) InvalidateRect(h, nullptr, TRUE);
    if (Find(h)) detail::WindowChanged(h);
    return Find(h) ? h : 0;
}

// The order is WM_DESTROY to the window, then full destruction of its children, then WM_NCDESTROY.
// The handle stays valid throughout, so a procedure can release per-window data in the last
// message.
BOOL DestroyWindow(HWND h) {
    Window* w = Find(h);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // Covers a focused descendant too. The focus is simply dropped, without WM_KILLFOCUS.
    if (S().focus == h || IsChild(h, S().focus)) S().focus = 0;
    if (S().capture == h || IsChild(h, S().capture)) S().capture = 0;
    SendMessage(h, WM_DESTROY, 0, 0);
    // Taken after WM_DESTROY, whose handler may have changed the children, and copied because each
    // child removes itself from the list as it goes.
    std::vector<HWND> kids = Find(h) ? Find(h)->children : std::vector<HWND>{};
    for (HWND c : kids) DestroyWindow(c);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    w = Find(h);
    if (!w) return TRUE;
    // Called while the window and its parent can still be looked up.
    detail::WindowChanged(h);
    Unlink(w);
    auto& q = S().queue;
    // Drops messages still queued for the handle, so PeekMessage does not return them for a window
    // that is gone.
    q.erase(std::remove_if(q.begin(), q.end(), [h](const MSG& m) { return m.hwnd == h; }), q.end());
    S().windows.erase(h);
    detail::ForgetSurface(h);
    return TRUE;
}

BOOL IsWindow(HWND h) { return Find(h) != nullptr; }

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            // The class background, as the system erases it.
            WNDCLASS cls;
            std::string name = GetClassNameStr(h);
            // wParam carries the device context. Without one, or without a class background, the
            // answer 0 says that nothing was erased.
            if (w == 0 || name.empty() || !GetClassInfo(name.c_str(), &cls) || cls.hbrBackground == 0) return 0;
            RECT r;
            GetClientRect(h, &r);
            FillRect(static_cast<HDC>(w), &r, cls.hbrBackground);
            return 1;
        }
        case WM_CLOSE:
            DestroyWindow(h);
            return 0;
        case WM_SETTEXT:
            // The text is stored only here, so a procedure that handles WM_SETTEXT without passing
            // it on leaves the window's text unchanged.
            if (Window* win = Find(h)) win->text = l ? reinterpret_cast<const char*>(l) : "";
            detail::WindowChanged(h);
            return TRUE;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        default:
            return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM w, LPARAM l) {
    return proc ? proc(h, msg, w, l) : DefWindowProc(h, msg, w, l);
}

HWND GetParent(HWND h) {
    Window* w = Find(h);
    return w ? w->parent : 0;
}

HWND SetParent(HWND h, HWND parent) {
    Window* w = Find(h);
    if (!w) return 0;
    // Refuses the window itself and its own descendants; a loop in the parent chain would keep
    // IsChild and ClientToScreen running for ever.
    if (parent == h || IsChild(h, parent)) return 0;
    HWND old = w->parent;
    // Reported before and after, once with the old parent and once with the new. The bounds keep
    // their numbers, so the window's place on the screen shifts with the parent.
    detail::WindowChanged(h);
    Unlink(w);
    Link(w, parent);
    detail::WindowChanged(h);
    return old;
}

// True at any depth, but not for the window itself.
BOOL IsChild(HWND parent, HWND h) {
    if (parent == 0) return FALSE;
    for (Window* w = Find(h); w && w->parent; w = Find(w->parent))
        if (w->parent == parent) return TRUE;
    return FALSE;
}

int GetClassName(HWND h, char* buffer, int size) {
    Window* w = Find(h);
    if (!w || !buffer || size <= 0) return 0;
    // One byte is kept for the terminator: "BUTTON" with size 5 gives "BUTT" and returns 4.
    int n = static_cast<int>(std::min<size_t>(w->className.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, w->className.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

std::string GetClassNameStr(HWND h) {
    Window* w = Find(h);
    return w ? w->className : std::string();
}

// Reads the stored text directly; no WM_GETTEXT is sent.
int GetWindowText(HWND h, char* buffer, int size) {
    Window* w = Find(h);
    if (!w || !buffer || size <= 0) return 0;
    int n = static_cast<int>(std::min<size_t>(w->text.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, w->text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL SetWindowText(HWND h, const char* text) {
    if (!Find(h)) return FALSE;
    return static_cast<BOOL>(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

intptr_t GetWindowLongPtr(HWND h, int index) {
    Window* w = Find(h);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE: return static_cast<intptr_t>(w->style);
        case GWL_EXSTYLE: return static_cast<intptr_t>(w->exStyle);
        case GWLP_USERDATA: return w->userData;
        default: return 0;
    }
}

// Only stores the value. Switching WS_VISIBLE here sends no message and asks for no paint, unlike
// ShowWindow.
intptr_t SetWindowLongPtr(HWND h, int index, intptr_t value) {
    Window* w = Find(h);
    if (!w) return 0;
    intptr_t old = GetWindowLongPtr(h, index);
    switch (index) {
        case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
        case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
        case GWLP_USERDATA: w->userData = value; break;
        default: return 0;
    }
    return old;
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
    Window* w = Find(h);
    if (!w) return FALSE;
    RECT old = w->bounds;
    w->bounds = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // The new bounds are in place before any message, so handlers of WM_MOVE and WM_SIZE read the
    // new geometry.
    detail::WindowChanged(h);
    // Only what changed is announced: going from (10, 10) to (20, 10) at the same size sends
    // WM_MOVE and no WM_SIZE.
    if (old.left != x || old.top != y) SendMessage(h, WM_MOVE, 0, MAKELPARAM(x, y));
    if (Find(h) && (old.right - old.left != width || old.bottom - old.top != height))
        SendMessage(h, WM_SIZE, 0, MAKELPARAM(width, height));
    if (repaint && Find(h)) InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

BOOL GetWindowRect(HWND h, RECT* r) {
    Window* w = Find(h);
    if (!w || !r) return FALSE;
    POINT p{0, 0};
    // The client area is the whole window, without a frame, so its origin is also the window's
    // corner.
    ClientToScreen(h, &p);
    *r = RECT{p.x, p.y, p.x + (w->bounds.right - w->bounds.left), p.y + (w->bounds.bottom - w->bounds.top)};
    return TRUE;
}

BOOL GetClientRect(HWND h, RECT* r) {
    Window* w = Find(h);
    if (!w || !r) return FALSE;
    *r = RECT{0, 0, w->bounds.right - w->bounds.left, w->bounds.bottom - w->bounds.top};
    return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* p) {
    if (!Find(h) || !p) return FALSE;
    // Adds the offsets up the parent chain: (0, 0) in a child at (5, 5) of a window at (100, 50)
    // becomes (105, 55).
    for (Window* w = Find(h); w; w = Find(w->parent)) {
        p->x += w->bounds.left;
        p->y += w->bounds.top;
    }
    return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
    if (!Find(h) || !p) return FALSE;
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    p->x -= origin.x;
    p->y -= origin.y;
    return TRUE;
}

BOOL ShowWindow(HWND h, int cmd) {
    Window* w = Find(h);
    if (!w) return FALSE;
    BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    // Any command but SW_HIDE shows the window. The result is the former visibility, not success.
    bool show = cmd != SW_HIDE;
    if (show == static_cast<bool>(was)) return was;
    SendMessage(h, WM_SHOWWINDOW, show ? 1 : 0, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window. It also runs before the style
    // changes, so it still sees the old state.
    if (!(w = Find(h))) return was;
    if (show) {
        w->style |= WS_VISIBLE;
        InvalidateRect(h, nullptr, TRUE);
    } else {
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    detail::WindowChanged(h);
    return was;
}

BOOL IsWindowVisible(HWND h) {
    Window* w = Find(h);
    if (!w) return FALSE;
    for (; w; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND h, BOOL enable) {
    Window* w = Find(h);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    // Equal values mean a change: disabled (1) and enable (1), or enabled (0) and disable (0).
    // Otherwise the window was already as asked, and no message is sent.
    if (static_cast<bool>(wasDisabled) == static_cast<bool>(enable)) SendMessage(h, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND h) {
    Window* w = Find(h);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT screen) { return HitTest(S().topLevel, screen); }

HWND SetFocus(HWND h) {
    if (h != 0 && !Find(h)) return 0;
    HWND old = S().focus;
    if (old == h) return old;
    // Set before the messages, so a handler that calls GetFocus sees the new owner.
    S().focus = h;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, h, 0);
    // The WM_KILLFOCUS handler may have destroyed the window or moved the focus on; then the
    // message would be untrue and is left out.
    if (h && Find(h) && S().focus == h) SendMessage(h, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() { return Find(S().focus) ? S().focus : 0; }

HWND SetCapture(HWND h) {
    HWND old = S().capture;
    // Zero or an unknown handle releases the capture. The former holder gets no message.
    S().capture = Find(h) ? h : 0;
    return old;
}

BOOL ReleaseCapture() {
    S().capture = 0;
    return TRUE;
}

HWND GetCapture() { return Find(S().capture) ? S().capture : 0; }

LRESULT SendMessage(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Window* win = Find(h);
    if (!win) return 0;
    return CallWindowProc(win->proc, h, msg, w, l);
}

BOOL PostMessage(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Window 0 is allowed. Such a message is returned only when PeekMessage has no window filter,
    // and DispatchMessage ignores it.
    if (h != 0 && !Find(h)) return FALSE;
    S().queue.push_back(MSG{h, msg, w, l});
    return TRUE;
}

// Posted messages come first, oldest first, and painting waits until none matches. Paint messages
// are made up on the spot and never queued, so PM_REMOVE does not take them away.
BOOL PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
    detail::PumpDisplay();
    auto& q = S().queue;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (filter != 0 && it->hwnd != filter && !IsChild(filter, it->hwnd)) continue;
        if (!InRange(it->message, first, last)) continue;
        if (msg) *msg = *it;
        // Erasing invalidates the iterator, which is why the message is copied first and the loop
        // is left at once.
        if (remove & PM_REMOVE) q.erase(it);
        return TRUE;
    }
    if (InRange(WM_PAINT, first, last)) {
        HWND found = 0;
        FindPaintable(S().topLevel, filter, found);
        if (found) {
            if (msg) *msg = MSG{found, WM_PAINT, 0, 0};
            return TRUE;
        }
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    BYTE state[256];
    GetKeyboardState(state);
    WORD ch = 0;
    // The scan code sits in bits 16 to 23 of lParam: 0x001E0001 gives 0x1E.
    UINT scan = static_cast<UINT>((static_cast<uint32_t>(msg->lParam) >> 16) & 0xFF);
    if (ToAscii(static_cast<UINT>(msg->wParam), scan, state, &ch, 0) != 1) return FALSE;
    // The character joins the end of the queue, behind messages already waiting there.
    PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch & 0xFF, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !Find(msg->hwnd)) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase) {
    (void)r;
    Window* w = Find(h);
    if (!w) return FALSE;
    w->needsPaint = true;
    // A later call without erase does not cancel an erase already asked for.
    if (erase) w->needsErase = true;
    return TRUE;
}

BOOL ValidateRect(HWND h, const RECT* r) {
    (void)r;
    Window* w = Find(h);
    if (!w) return FALSE;
    w->needsPaint = false;
    w->needsErase = false;
    return TRUE;
}

// Invalidation is kept for the window as a whole, so the answer is the full client area or an
// empty rectangle.
BOOL GetUpdateRect(HWND h, RECT* r, BOOL erase) {
    (void)erase;
    Window* w = Find(h);
    if (!w || !w->needsPaint) {
        if (r) *r = RECT{};
        return FALSE;
    }
    if (r) GetClientRect(h, r);
    return TRUE;
}

BOOL UpdateWindow(HWND h) {
    Window* w = Find(h);
    if (!w) return FALSE;
    if (!w->needsPaint) return TRUE;
    // The background is erased by BeginPaint, with the paint's context.
    SendMessage(h, WM_PAINT, 0, 0);
    // A window procedure that paints without validating would be handed the
    // same paint message for ever; painting once is what was asked.
    ValidateRect(h, nullptr);
    return TRUE;
}

BOOL RedrawWindow(HWND h, const RECT* r, uint32_t region, UINT flags) {
    (void)r;
    (void)region;
    if (!Find(h)) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(h, nullptr, (flags & RDW_ERASE) ? TRUE : FALSE);
    // The window is painted before its children, so that they draw over it.
    if (flags & RDW_UPDATENOW) UpdateWindow(h);
    if (flags & RDW_ALLCHILDREN)
        for (HWND c : detail::ChildWindows(h)) RedrawWindow(c, nullptr, 0, flags);
    return TRUE;
}

namespace detail {
// Answers true once per request, so the background is not erased again until another
// InvalidateRect asks for it. needsPaint stays as it is.
bool TakeEraseRequest(uint32_t window) {
    Window* w = Find(window);
    if (!w || !w->needsErase) return false;
    w->needsErase = false;
    return true;
}

// A copy in creation order, which runs from the bottom window to the top.
std::vector<uint32_t> TopLevelWindows() { return S().topLevel; }

std::vector<uint32_t> ChildWindows(uint32_t window) {
    Window* w = Find(window);
    return w ? w->children : std::vector<uint32_t>{};
}
}  // namespace detail

// Counts child windows as well as top-level ones.
int Stub_WindowCount() { return static_cast<int>(S().windows.size()); }

// Paint requests are flags on the windows, so they survive this and PeekMessage still reports
// them.
void Stub_ClearMessageQueue() { S().queue.clear(); }

}  // namespace win
