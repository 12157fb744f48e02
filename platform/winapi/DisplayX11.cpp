// The X display behind Display.h: one X window for each window that stands
// alone, its pixels composed from the surfaces, and X input as messages.
#include "platform/winapi/Display.h"

#include "platform/winapi/DisplayKeys.h"
#include "platform/winapi/GdiObjects.h"
#include "platform/winapi/Handles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace win {

namespace {

using raster::Rect64;

// Frames closer together than this are sent as one, so that a long
// operation that draws every step is not held up by the display.
constexpr std::chrono::milliseconds FrameInterval{8};

// The X side of one window that stands alone. Size, place, caption and mapped state hold what the
// server was last told or last reported, and Sync sends a request only where the window now
// differs.
struct Shown {
    HWND window = 0;
    ::Window xid = 0;
    int width = 0, height = 0;  // of the X window
    int x = 0, y = 0;           // where it was placed, in screen coordinates
    std::string caption;
    bool mapped = false;
    bool popup = false;  // a menu: no frame, and it holds the pointer and keys
    bool grabbed = false;
    Rect64 dirty;        // in client coordinates
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    // Decides how FreeImage releases the image and which put call Present uses.
    bool shared = false;
    HCURSOR cursor = static_cast<HCURSOR>(IDC_ARROW);
};

struct State {
    ::Display* dpy = nullptr;
    int screen = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    bool shmAvailable = false;
    Atom protocols = 0, deleteWindow = 0, netName = 0, utf8 = 0;
    std::map<HWND, Shown> shown;
    std::map<HCURSOR, Cursor> cursors;
    // Set by WindowChanged and cleared by Sync, so a burst of window changes costs one pass over
    // the window tree.
    bool structureChanged = true;
    // Guards Pump and Stub_FlushDisplay against re-entry: messages sent while events are read run
    // window code that may come back here. Since Sync runs only under this guard, the Shown
    // references held by ReadEvents are not erased by a nested call.
    bool pumping = false;
    std::chrono::steady_clock::time_point lastFrame;
    HCURSOR askedCursor = static_cast<HCURSOR>(IDC_ARROW);
    bool cursorAsked = false;
    POINT lastPointer{-1000000, -1000000};
    HWND lastDrawn = 0;  // where the last drawing went, in which root's X window
    HWND lastDrawnRoot = 0;
    Rect64 lastDrawnArea;
};

State& S() {
    static State s;
    return s;
}

int xErrors = 0;
// Replaces Xlib's default handler, which ends the process on a protocol error. The count lets
// MakeSharedImage tell whether its own request failed.
int CountError(::Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

bool Open() { return S().dpy != nullptr; }

// Grows a to the bounding box of both. Empty rectangles are left out, because uniting {0,0,0,0}
// with {50,60,70,80} by min and max would give {0,0,70,80} and redraw far too much.
void Unite(Rect64& a, const Rect64& b) {
    if (b.Empty()) return;
    if (a.Empty()) {
        a = b;
        return;
    }
    a = Rect64{std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}

// Climbs the parents to the window whose X window shows h; h itself if it stands alone, 0 if there
// is none.
HWND RootOf(HWND h) {
    while (h && !Stub_StandsAlone(h)) h = GetParent(h);
    return h;
}

// Searches below a root as well, since a popup may hang under any child. A parent is listed before
// its descendants, which CreateShown needs to find the owner's X window.
void CollectRoots(HWND h, std::vector<HWND>& out) {
    if (Stub_StandsAlone(h)) out.push_back(h);
    for (HWND c : detail::ChildWindows(h)) CollectRoots(c, out);
}

std::string Utf8(const std::string& bytes) {
    // Captions are bytes of the Windows-1252 code page; Latin-1 covers all
    // but 0x80 to 0x9F, which are shown as they stand.
    std::string r;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else {
            // Two bytes are enough for codes up to 0xFF: 0xE9 becomes 0xC3 0xA9.
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

void FreeImage(Shown& s) {
    if (!s.image) return;
    if (s.shared) {
        // The server lets go first, then the image header is destroyed, which leaves shared pixels
        // alone, and only then is our mapping removed.
        XShmDetach(S().dpy, &s.shm);
        XDestroyImage(s.image);
        shmdt(s.shm.shmaddr);
    } else {
        XDestroyImage(s.image);  // frees the pixels too
    }
    s.image = nullptr;
    s.shared = false;
}

// Returns false with s.image null on the failures it handles, so that EnsureImage can fall back to
// an ordinary image.
bool MakeSharedImage(Shown& s, int w, int h) {
    State& st = S();
    s.image = XShmCreateImage(st.dpy, st.visual, static_cast<unsigned>(st.depth), ZPixmap, nullptr, &s.shm,
                              static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!s.image) return false;
    s.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s.image->bytes_per_line) * static_cast<size_t>(h),
                         IPC_CREAT | 0600);
    if (s.shm.shmid < 0) {
        XDestroyImage(s.image);
        s.image = nullptr;
        return false;
    }
    s.shm.shmaddr = s.image->data = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
    s.shm.readOnly = False;
    // XShmAttach only queues its request, so a refusal arrives later as an X error. XSync waits
    // for the server's reply, and a changed count then means the attach failed.
    int before = xErrors;
    bool attached = XShmAttach(st.dpy, &s.shm);
    XSync(st.dpy, False);
    // The segment is marked for removal only after the server has had its chance to attach. From
    // then on it disappears with the last detach, even if the process ends abruptly.
    shmctl(s.shm.shmid, IPC_RMID, nullptr);  // freed once both sides let go
    if (!attached || xErrors != before) {
        XDestroyImage(s.image);
        shmdt(s.shm.shmaddr);
        s.image = nullptr;
        st.shmAvailable = false;  // a server that cannot share memory with us
        return false;
    }
    s.shared = true;
    return true;
}

// Reuses the image while the size is unchanged; a resize builds a new one. Its pixels need no
// copying over, because Sync marks the whole window dirty.
void EnsureImage(Shown& s) {
    if (s.image && s.image->width == s.width && s.image->height == s.height) return;
    FreeImage(s);
    if (S().shmAvailable && MakeSharedImage(s, s.width, s.height)) return;
    // The pixels must come from the malloc family, because XDestroyImage releases them with free.
    char* pixels = static_cast<char*>(std::calloc(static_cast<size_t>(s.width) * static_cast<size_t>(s.height), 4));
    s.image = XCreateImage(S().dpy, S().visual, static_cast<unsigned>(S().depth), ZPixmap, 0, pixels,
                           static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 32, s.width * 4);
}

// Creates each X cursor on first use and keeps it until the display closes. Ids without a case of
// their own get the arrow.
Cursor XCursorOf(HCURSOR id) {
    State& st = S();
    auto it = st.cursors.find(id);
    if (it != st.cursors.end()) return it->second;
    Cursor c = 0;
    if (id == 0) {
        // No shape: a cursor of one transparent pixel.
        char none = 0;
        XColor black{};
        // The same blank bitmap serves as shape and mask, and a mask of zeros lets every pixel
        // through. It can be freed at once, since the server does not need it after the cursor is
        // made.
        Pixmap blank = XCreateBitmapFromData(st.dpy, RootWindow(st.dpy, st.screen), &none, 1, 1);
        c = XCreatePixmapCursor(st.dpy, blank, blank, &black, &black, 0, 0);
        XFreePixmap(st.dpy, blank);
    } else {
        unsigned shape = XC_left_ptr;
        switch (id) {
            case IDC_IBEAM: shape = XC_xterm; break;
            case IDC_WAIT: shape = XC_watch; break;
            case IDC_CROSS: shape = XC_crosshair; break;
            case IDC_UPARROW: shape = XC_sb_up_arrow; break;
            case IDC_SIZENWSE: shape = XC_bottom_right_corner; break;
            case IDC_SIZENESW: shape = XC_bottom_left_corner; break;
            case IDC_SIZEWE: shape = XC_sb_h_double_arrow; break;
            case IDC_SIZENS: shape = XC_sb_v_double_arrow; break;
            case IDC_SIZEALL: shape = XC_fleur; break;
            case IDC_NO: shape = XC_X_cursor; break;
            case IDC_HAND: shape = XC_hand2; break;
            default: break;
        }
        c = XCreateFontCursor(st.dpy, shape);
    }
    st.cursors[id] = c;
    return c;
}

void CreateShown(HWND h, Shown& s) {
    State& st = S();
    RECT r;
    GetWindowRect(h, &r);
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
    s.window = h;
    // X refuses windows of zero width or height, hence the minimum of 1.
    s.width = std::max(1, static_cast<int>(r.right - r.left));
    s.height = std::max(1, static_cast<int>(r.bottom - r.top));
    s.x = r.left;
    s.y = r.top;
    s.popup = (style & WS_POPUP) && (style & WS_CAPTION) == 0;
    XSetWindowAttributes a{};
    // Without a background the server does not clear exposed areas, so the old picture stays until
    // Present sends the new one.
    a.background_pixmap = None;
    // The window manager leaves such a window alone, adding no frame and giving it no focus, so
    // Sync itself must direct input to it.
    a.override_redirect = s.popup ? True : False;
    a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                   PointerMotionMask | StructureNotifyMask | FocusChangeMask;
    s.xid = XCreateWindow(st.dpy, RootWindow(st.dpy, st.screen), r.left, r.top, static_cast<unsigned>(s.width),
                          static_cast<unsigned>(s.height), 0, st.depth, InputOutput, st.visual,
                          CWBackPixmap | CWOverrideRedirect | CWEventMask, &a);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = r.left;
    hints.y = r.top;
    XSetWMNormalHints(st.dpy, s.xid, &hints);
    XWMHints wm{};
    wm.flags = InputHint;
    wm.input = True;
    XSetWMHints(st.dpy, s.xid, &wm);
    // Asks the window manager to report a close as a ClientMessage instead of cutting the
    // connection; ReadEvents turns it into WM_CLOSE.
    XSetWMProtocols(st.dpy, s.xid, &st.deleteWindow, 1);
    // The search starts at the parent because h stands alone and RootOf(h) would return h. An
    // owner that has no X window gives no hint.
    if (HWND owner = RootOf(GetParent(h))) {
        auto it = st.shown.find(owner);
        if (it != st.shown.end()) XSetTransientForHint(st.dpy, s.xid, it->second.xid);
    }
    XClassHint cls{const_cast<char*>("tervanic"), const_cast<char*>("Tervanic")};
    XSetClassHint(st.dpy, s.xid, &cls);
    XDefineCursor(st.dpy, s.xid, XCursorOf(IDC_ARROW));
}

void SetCaption(Shown& s, const std::string& caption) {
    s.caption = caption;
    XStoreName(S().dpy, s.xid, caption.c_str());
    std::string u = Utf8(caption);
    XChangeProperty(S().dpy, s.xid, S().netName, S().utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(u.data()), static_cast<int>(u.size()));
}

// Releases the X resources only; the caller removes the entry from the map.
void Destroy(Shown& s) {
    FreeImage(s);
    if (s.grabbed) {
        XUngrabPointer(S().dpy, CurrentTime);
        XUngrabKeyboard(S().dpy, CurrentTime);
    }
    XDestroyWindow(S().dpy, s.xid);
}

// Brings the X windows in line with the windows that stand alone.
void Sync() {
    State& st = S();
    // Cleared before the work, so that a change reported meanwhile sets it again and is picked up
    // by a later pass.
    st.structureChanged = false;
    std::vector<HWND> roots;
    for (HWND h : detail::TopLevelWindows()) CollectRoots(h, roots);
    for (auto it = st.shown.begin(); it != st.shown.end();) {
        if (std::find(roots.begin(), roots.end(), it->first) == roots.end()) {
            // The remembered root may be the one erased here, and SurfaceDrawn would then create
            // an empty map entry through operator[].
            st.lastDrawn = 0;
            Destroy(it->second);
            it = st.shown.erase(it);
        } else {
            ++it;
        }
    }
    for (HWND h : roots) {
        RECT r;
        GetClientRect(h, &r);
        // A client area without width or height counts as hidden, since X has no empty windows.
        const bool visible = IsWindowVisible(h) && r.right > 0 && r.bottom > 0;
        auto it = st.shown.find(h);
        // A hidden window keeps its X window, merely unmapped, so showing it again needs no new
        // one.
        if (!visible) {
            if (it != st.shown.end() && it->second.mapped) {
                if (it->second.grabbed) {
                    XUngrabPointer(st.dpy, CurrentTime);
                    XUngrabKeyboard(st.dpy, CurrentTime);
                    it->second.grabbed = false;
                }
                XUnmapWindow(st.dpy, it->second.xid);
                it->second.mapped = false;
            }
            continue;
        }
        if (it == st.shown.end()) {
            it = st.shown.emplace(h, Shown{}).first;
            CreateShown(h, it->second);
        }
        Shown& s = it->second;
        char text[512];
        GetWindowText(h, text, sizeof text);
        // The mapped test matters for an empty caption: it equals the initial one, and would
        // otherwise not be sent on first showing.
        if (s.caption != text || !s.mapped) SetCaption(s, text);
        if (s.width != r.right || s.height != r.bottom) {
            s.width = r.right;
            s.height = r.bottom;
            XResizeWindow(st.dpy, s.xid, static_cast<unsigned>(s.width), static_cast<unsigned>(s.height));
        }
        RECT w;
        GetWindowRect(h, &w);
        // Compared with the place last requested, not with where the X window is now. A window the
        // user has dragged therefore stays put until the program moves it.
        if (!s.mapped || w.left != s.x || w.top != s.y) {
            s.x = w.left;
            s.y = w.top;
            XMoveWindow(st.dpy, s.xid, w.left, w.top);
        }
        if (!s.mapped) {
            XMapRaised(st.dpy, s.xid);
            s.mapped = true;
            // A window that opens takes the keyboard, as window managers
            // give it.
            XSync(st.dpy, False);
            // X rejects focus on a window that is not yet viewable; CountError turns that into a
            // count rather than an exit.
            XSetInputFocus(st.dpy, s.xid, RevertToParent, CurrentTime);
            if (s.popup) {
                // With owner_events False, pointer events arrive relative to this window even when
                // the pointer is outside it, so a menu also learns of clicks elsewhere.
                s.grabbed = XGrabPointer(st.dpy, s.xid, False,
                                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
                XGrabKeyboard(st.dpy, s.xid, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            }
        }
        s.dirty = Rect64{0, 0, s.width, s.height};
    }
}

// Composes and sends the dirty part of each mapped window. With wait set it synchronizes with the
// server even if nothing was sent.
void Present(bool wait) {
    State& st = S();
    bool sent = false;
    for (auto& [h, s] : st.shown) {
        if (!s.mapped || s.dirty.Empty() || !IsWindow(h)) continue;
        Rect64 area = raster::Intersect(s.dirty, Rect64{0, 0, s.width, s.height});
        // Emptied before composing, so that an area marked meanwhile is kept for the next frame.
        s.dirty = Rect64{};
        if (area.Empty()) continue;
        EnsureImage(s);
        if (!s.image) continue;
        // The stride is passed in pixels, not bytes: 1200 bytes per line are 300 pixels.
        gdi::Compose(reinterpret_cast<uint32_t*>(s.image->data), s.image->bytes_per_line / 4, h, 0, 0, area,
                     &Stub_StandsAlone);
        const int x = static_cast<int>(area.l), y = static_cast<int>(area.t);
        const unsigned w = static_cast<unsigned>(area.r - area.l), hh = static_cast<unsigned>(area.b - area.t);
        if (s.shared)
            XShmPutImage(st.dpy, s.xid, st.gc, s.image, x, y, x, y, w, hh, False);
        else
            XPutImage(st.dpy, s.xid, st.gc, s.image, x, y, x, y, w, hh);
        sent = true;
    }
    // The shared pixels are not drawn on again before the server has read
    // them.
    if (sent || wait) XSync(st.dpy, False);
    if (sent) st.lastFrame = std::chrono::steady_clock::now();
}

// Null for an X window already destroyed, whose events may still be in the queue; ReadEvents skips
// those.
Shown* ShownOf(::Window xid) {
    for (auto& [h, s] : S().shown)
        if (s.xid == xid) return &s;
    return nullptr;
}

// The deepest visible, enabled window at a point of a window's client area
// that is composed into it.
HWND HitDeep(HWND h, POINT p) {
    auto kids = detail::ChildWindows(h);
    // Goes from the last child to the first, so where siblings overlap the later one wins. The
    // first child containing the point ends the search.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        HWND c = *it;
        DWORD style = static_cast<DWORD>(GetWindowLongPtr(c, GWL_STYLE));
        if (!(style & WS_VISIBLE) || Stub_StandsAlone(c)) continue;
        RECT r, self;
        GetWindowRect(c, &r);
        GetWindowRect(h, &self);
        // Moves the point into the child's coordinates: with the parent at (100, 50) and the child
        // at (110, 60), the point (15, 12) becomes (5, 2).
        POINT inner{p.x - (r.left - self.left), p.y - (r.top - self.top)};
        if (inner.x < 0 || inner.y < 0 || inner.x >= r.right - r.left || inner.y >= r.bottom - r.top) continue;
        // A disabled child still covers what lies beneath it: the parent gets the event, not a
        // sibling under the child.
        if (style & WS_DISABLED) return h;
        return HitDeep(c, inner);
    }
    return h;
}

// Takes the modifiers from each event's own state, so a Shift released while another program had
// the keyboard does not remain pressed here.
void SetModifiers(unsigned state) {
    Stub_SetKeyDown(VK_SHIFT, (state & ShiftMask) != 0);
    Stub_SetKeyDown(VK_CONTROL, (state & ControlMask) != 0);
    Stub_SetKeyDown(VK_MENU, (state & Mod1Mask) != 0);
}

// Reads the key states kept in the process, where a negative value means pressed. Callers must
// therefore update those states before posting.
WPARAM MouseFlags() {
    WPARAM f = 0;
    if (GetKeyState(VK_LBUTTON) < 0) f |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0) f |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0) f |= MK_MBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) f |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) f |= MK_CONTROL;
    return f;
}

// A pointer event at (x, y) of the X window of `s`: the message goes to the
// window holding the capture, else to the one under the pointer.
void PostMouse(Shown& s, int x, int y, UINT msg) {
    RECT origin;
    GetWindowRect(s.window, &origin);
    POINT screen{origin.left + x, origin.top + y};
    HWND target = GetCapture();
    if (!target) target = HitDeep(s.window, POINT{x, y});
    if (msg == WM_MOUSEMOVE) {
        // The server can report the same point again, as after WarpPointer, which stores its
        // target here first. OnButton also relies on this to send its move only when the pointer
        // has really moved.
        if (screen.x == S().lastPointer.x && screen.y == S().lastPointer.y) return;
        S().lastPointer = screen;
    }
    Stub_SetCursorPosQuiet(screen.x, screen.y);
    POINT client = screen;
    ScreenToClient(target, &client);
    if (msg == WM_MOUSEMOVE) {
        // The window under the pointer picks its cursor, as the system asks it.
        S().cursorAsked = false;
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(WM_SETCURSOR_HITCLIENT, WM_MOUSEMOVE));
        HCURSOR wanted = S().cursorAsked ? S().askedCursor : static_cast<HCURSOR>(IDC_ARROW);
        if (wanted != s.cursor) {
            s.cursor = wanted;
            XDefineCursor(S().dpy, s.xid, XCursorOf(wanted));
        }
        // The WM_SETCURSOR handler may have destroyed the window.
        if (!IsWindow(target)) return;
    }
    PostMessage(target, msg, MouseFlags(), MAKELPARAM(client.x, client.y));
}

void OnButton(Shown& s, const XButtonEvent& e, bool down) {
    // X gives the state from before the event, so the button's own change is applied separately
    // below.
    SetModifiers(e.state);
    // A click gives its window the keyboard.
    if (down && !s.popup) XSetInputFocus(S().dpy, s.xid, RevertToParent, CurrentTime);
    int vk = 0;
    UINT msg = 0;
    switch (e.button) {
        case Button1: vk = VK_LBUTTON; msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case Button2: vk = VK_MBUTTON; msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        case Button3: vk = VK_RBUTTON; msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        default: return;  // the wheel scrolls nothing here
    }
    // The window hears of the new position before the click. The button state is set in between,
    // so the move carries the old flags, while a press already includes its button and a release
    // no longer does.
    PostMouse(s, e.x, e.y, WM_MOUSEMOVE);
    Stub_SetKeyDown(vk, down);
    PostMouse(s, e.x, e.y, msg);
}

void OnKey(Shown& s, XKeyEvent& e, bool down) {
    SetModifiers(e.state);
    KeySym sym = 0;
    char text[8];
    XLookupString(&e, text, sizeof text, &sym, nullptr);
    const int vk = VirtualKeyOfKeysym(static_cast<unsigned long>(sym));
    if (vk == 0) return;
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) Stub_SetKeyDown(vk, down);
    // Needed after SetModifiers, because the state of a Shift press does not yet include that
    // Shift.
    Stub_SetKeyDown(vk, down);
    // Keys typed on a window that does not hold the focus give it the focus
    // first, as its activation would.
    HWND target = GetFocus();
    if (!target || (target != s.window && !IsChild(s.window, target))) {
        SetFocus(s.window);
        target = GetFocus();
        // If SetFocus did not bring the focus into this window, the key goes to the window itself
        // rather than to one elsewhere.
        if (!target || (target != s.window && !IsChild(s.window, target))) target = s.window;
    }
    // The lParam holds a repeat count of 1 and the key code in bits 16 to 23; a release also sets
    // the top two bits. Key code 0x26 gives 0x00260001 down and 0xC0260001 up.
    const uint32_t scan = (static_cast<uint32_t>(e.keycode) & 0xFF) << 16;
    PostMessage(target, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk),
                static_cast<LPARAM>(down ? (1u | scan) : (0xC0000001u | scan)));
}

void ReadEvents() {
    State& st = S();
    std::vector<std::pair<HWND, POINT>> resized;
    HWND focus = 0;
    while (XPending(st.dpy) > 0) {
        XEvent e;
        XNextEvent(st.dpy, &e);
        Shown* s = ShownOf(e.xany.window);
        if (!s) continue;
        switch (e.type) {
            case Expose:
                Unite(s->dirty, Rect64{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width,
                                       e.xexpose.y + e.xexpose.height});
                // A count of 0 marks the last of a series of exposures, so the windows are asked
                // to repaint once, not for each strip.
                if (e.xexpose.count == 0)
                    RedrawWindow(s->window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                break;
            case ConfigureNotify:
                if (e.xconfigure.width != s->width || e.xconfigure.height != s->height) {
                    // Stored at once, so that when the window takes on this size, Sync sees no
                    // difference and sends no resize back to the server.
                    s->width = e.xconfigure.width;
                    s->height = e.xconfigure.height;
                    resized.emplace_back(s->window, POINT{s->width, s->height});
                }
                break;
            case MotionNotify: {
                // Only the last of a run of moves counts.
                XEvent next;
                // Looks only at events already read, so it does not wait. It stops at any other
                // event, which keeps clicks in order between the moves around them.
                while (XEventsQueued(st.dpy, QueuedAlready) > 0) {
                    XPeekEvent(st.dpy, &next);
                    if (next.type != MotionNotify || next.xmotion.window != e.xmotion.window) break;
                    XNextEvent(st.dpy, &e);
                }
                SetModifiers(e.xmotion.state);
                PostMouse(*s, e.xmotion.x, e.xmotion.y, WM_MOUSEMOVE);
                break;
            }
            case ButtonPress: OnButton(*s, e.xbutton, true); break;
            case ButtonRelease: OnButton(*s, e.xbutton, false); break;
            case KeyPress: OnKey(*s, e.xkey, true); break;
            case KeyRelease: OnKey(*s, e.xkey, false); break;
            case FocusIn:
                // Focus changes caused by a keyboard grab, such as a menu opening, have another
                // mode and must not move the focus.
                if (e.xfocus.mode == NotifyNormal) focus = s->window;
                break;
            case ClientMessage:
                // Only a request: the X window goes away when Sync finds that its window has gone
                // or is hidden.
                if (e.xclient.message_type == st.protocols &&
                    static_cast<Atom>(e.xclient.data.l[0]) == st.deleteWindow)
                    PostMessage(s->window, WM_CLOSE, 0, 0);
                break;
            default: break;
        }
    }
    // What the events ask of the windows is done once they are all read.
    for (auto& [h, size] : resized) {
        RECT now;
        // An earlier step may have closed the window or already given it this size.
        if (!IsWindow(h) || !GetClientRect(h, &now) || (now.right == size.x && now.bottom == size.y)) continue;
        RECT r;
        GetWindowRect(h, &r);
        POINT at{r.left, r.top};
        if (HWND parent = GetParent(h)) ScreenToClient(parent, &at);
        MoveWindow(h, at.x, at.y, size.x, size.y, TRUE);
    }
    if (focus && IsWindow(focus)) {
        HWND now = GetFocus();
        // A control inside the window that already has the focus keeps it.
        if (!now || (now != focus && !IsChild(focus, now))) SetFocus(focus);
    }
}

// The first Sync gives new windows their X windows before input is read, the second follows what
// the events changed. When a frame comes too soon without force, the dirty areas stay and merge
// until a later call.
void Pump(bool force) {
    State& st = S();
    if (!Open() || st.pumping) return;
    st.pumping = true;
    if (st.structureChanged) Sync();
    ReadEvents();
    if (st.structureChanged) Sync();
    if (force || std::chrono::steady_clock::now() - st.lastFrame >= FrameInterval) Present(false);
    st.pumping = false;
}

}  // namespace

bool Stub_StandsAlone(HWND h) {
    if (!IsWindow(h)) return false;
    return GetParent(h) == 0 || (GetWindowLongPtr(h, GWL_STYLE) & WS_POPUP) != 0;
}

// Succeeds at once if already open. On failure dpy is null again, since Open and the drawing hooks
// test nothing else.
bool Stub_OpenDisplay(std::string& error) {
    State& st = S();
    if (st.dpy) return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "DISPLAY is not set";
        return false;
    }
    st.dpy = XOpenDisplay(name);
    if (!st.dpy) {
        error = std::string("cannot open the X display ") + name;
        return false;
    }
    st.screen = DefaultScreen(st.dpy);
    XVisualInfo want{};
    want.screen = st.screen;
    want.depth = 24;
    want.c_class = TrueColor;
    want.red_mask = 0xFF0000;
    want.green_mask = 0x00FF00;
    want.blue_mask = 0x0000FF;
    int count = 0;
    // Surface pixels go into the image as 32-bit words without conversion, which requires 24-bit
    // colour with red, green and blue in these masks.
    XVisualInfo* found = XGetVisualInfo(
        st.dpy, VisualScreenMask | VisualDepthMask | VisualClassMask | VisualRedMaskMask | VisualGreenMaskMask |
                    VisualBlueMaskMask,
        &want, &count);
    if (!found || count == 0 || DefaultDepth(st.dpy, st.screen) != 24) {
        if (found) XFree(found);
        XCloseDisplay(st.dpy);
        st.dpy = nullptr;
        error = std::string("the X display ") + name + " has no 24-bit true-colour visual";
        return false;
    }
    st.visual = DefaultVisual(st.dpy, st.screen);
    st.depth = 24;
    XFree(found);
    XSetErrorHandler(CountError);
    st.gc = DefaultGC(st.dpy, st.screen);
    // This only shows that the extension exists; a server that cannot attach our memory is found
    // out in MakeSharedImage, which then turns sharing off.
    st.shmAvailable = XShmQueryExtension(st.dpy) && !std::getenv("TERVANIC_NO_SHM");
    st.protocols = XInternAtom(st.dpy, "WM_PROTOCOLS", False);
    st.deleteWindow = XInternAtom(st.dpy, "WM_DELETE_WINDOW", False);
    st.netName = XInternAtom(st.dpy, "_NET_WM_NAME", False);
    st.utf8 = XInternAtom(st.dpy, "UTF8_STRING", False);
    // Windows created before the display was opened get their X windows on the next pump.
    st.structureChanged = true;
    return true;
}

void Stub_CloseDisplay() {
    State& st = S();
    if (!st.dpy) return;
    // Windows and cursors are released while the connection still exists, because each call needs
    // it.
    for (auto& [h, s] : st.shown) Destroy(s);
    st.shown.clear();
    for (auto& [id, c] : st.cursors) XFreeCursor(st.dpy, c);
    st.cursors.clear();
    XCloseDisplay(st.dpy);
    st.dpy = nullptr;
}

bool Stub_DisplayOpen() { return Open(); }

void Stub_WaitForDisplay(int ms) {
    if (!Open()) return;
    Pump(true);
    // Events that Xlib has already read no longer show on the socket, so select alone could sleep
    // while input is waiting.
    if (XPending(S().dpy) > 0) return;
    const int fd = ConnectionNumber(S().dpy);
    fd_set read;
    FD_ZERO(&read);
    FD_SET(fd, &read);
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 µs.
    timeval timeout{ms / 1000, (ms % 1000) * 1000};
    select(fd + 1, &read, nullptr, nullptr, &timeout);
}

// Reads no input, so a caller can flush without window messages arising from X events.
void Stub_FlushDisplay() {
    State& st = S();
    if (!Open() || st.pumping) return;
    st.pumping = true;
    if (st.structureChanged) Sync();
    Present(true);
    st.pumping = false;
}

unsigned long Stub_DisplayWindow(HWND h) {
    auto it = S().shown.find(h);
    return it == S().shown.end() ? 0 : it->second.xid;
}

HCURSOR LoadCursor(HINSTANCE, int id) { return static_cast<HCURSOR>(id); }

// Only records the request and returns the previous one. The shape on the screen changes when
// PostMouse reads it after WM_SETCURSOR.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = S().askedCursor;
    S().askedCursor = cursor;
    S().cursorAsked = true;
    return old;
}

namespace detail {

void SurfaceDrawn(uint32_t window) {
    if (!Open()) return;
    // Drawing comes in long runs on one window: where it lies is kept.
    State& st = S();
    if (window != st.lastDrawn) {
        // Forgotten before the lookup, so that an early return leaves no half-valid memory. A root
        // without an X window loses nothing, as Sync marks a newly shown window wholly dirty.
        st.lastDrawn = 0;
        HWND root = RootOf(window);
        if (st.shown.find(root) == st.shown.end()) return;
        RECT r, origin;
        GetWindowRect(window, &r);
        GetWindowRect(root, &origin);
        st.lastDrawn = window;
        st.lastDrawnRoot = root;
        // Relative to the root: a window at (120, 80) to (220, 110) in a root at (100, 50) gives
        // (20, 30) to (120, 60).
        st.lastDrawnArea = Rect64{r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
    }
    // Marks the window's whole area, whatever part was drawn, which keeps the cost of each drawing
    // call small.
    Unite(st.shown[st.lastDrawnRoot].dirty, st.lastDrawnArea);
}

void WindowChanged(uint32_t window) {
    if (!Open()) return;
    S().structureChanged = true;
    // The remembered root and rectangle may no longer hold after a move or a change of parent.
    S().lastDrawn = 0;
    auto it = S().shown.find(RootOf(window));
    // The whole root is marked, since a child that moves or hides also uncovers what was behind
    // it.
    if (it != S().shown.end()) it->second.dirty = Rect64{0, 0, it->second.width, it->second.height};
}

void PumpDisplay() { Pump(false); }

void WarpPointer(int x, int y) {
    if (!Open()) return;
    HWND under = WindowFromPoint(POINT{x, y});
    auto it = S().shown.find(RootOf(under));
    // Without a mapped X window under the point, the real pointer is left where it is.
    if (it == S().shown.end() || !it->second.mapped) return;
    RECT origin;
    GetWindowRect(it->first, &origin);
    S().lastPointer = POINT{x, y};
    XWarpPointer(S().dpy, None, it->second.xid, 0, 0, 0, 0, x - origin.left, y - origin.top);
    // Sent at once, as no other X call may follow soon to empty the buffer.
    XFlush(S().dpy);
}

}  // namespace detail

}  // namespace win
