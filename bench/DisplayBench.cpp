// The display on an X server (run it under Xvfb: DISPLAY names it).
//
// ShowWindow: the time to show a full 1280 x 960 window after a paint,
// with MIT-SHM and without: from the surface drawn to the server having
// shown it.
// DragInPlaceMove: the whole host with the add-in on the demo board and on
// generated boards; a part is picked in Place_Move and dragged: the time
// from the pointer's motion event to the frame that shows the part there.
#include "bench/BoardGenerator.h"
#include "host/client/Board.h"
#include "host/client/Host.h"
#include "host/client/Output.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/Display.h"
#include "platform/winapi/Gdi.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

bool OpenDisplay(benchmark::State& state, bool shared) {
    win::Stub_CloseDisplay();
    if (shared)
        unsetenv("TERVANIC_NO_SHM");
    else
        setenv("TERVANIC_NO_SHM", "1", 1);
    std::string error;
    if (!win::Stub_OpenDisplay(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

win::LRESULT Plain(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) { return win::DefWindowProc(h, msg, w, l); }

void ShowWindow(benchmark::State& state) {
    if (!OpenDisplay(state, state.range(0) != 0)) return;
    win::WNDCLASS cls;
    cls.lpfnWndProc = Plain;
    cls.lpszClassName = "BenchWindow";
    win::RegisterClass(cls);
    win::HWND h = win::CreateWindowEx(0, "BenchWindow", "Bench", win::WS_VISIBLE | win::WS_CAPTION, 0, 0, 1280, 960,
                                      0, 0, nullptr);
    win::Stub_FlushDisplay();
    uint32_t colour = 0;
    for (auto _ : state) {
        // The paint: the whole client area in a new colour.
        win::HDC dc = win::GetDC(h);
        win::HBRUSH brush = win::CreateSolidBrush(colour += 0x010203);
        win::RECT r{0, 0, 1280, 960};
        win::FillRect(dc, &r, brush);
        win::DeleteObject(brush);
        win::ReleaseDC(h, dc);
        const auto start = Clock::now();
        win::Stub_FlushDisplay();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    win::DestroyWindow(h);
    win::Stub_FlushDisplay();
    win::Stub_CloseDisplay();
}
BENCHMARK(ShowWindow)->Arg(1)->Arg(0)->ArgName("shm")->UseManualTime()->Unit(benchmark::kMillisecond);

// The host with the add-in on a board, on the display, with U-something
// picked in Place_Move.
struct Session {
    host::PcbEditor editor;
    std::unique_ptr<host::Host> host;
    ::Display* input = nullptr;  // a second client, as the pointer device
    unsigned long placement = 0;

    bool Open(const std::string& board, std::string& error) {
        const std::string folder = std::filesystem::temp_directory_path() / "tv-display-bench";
        std::filesystem::create_directories(folder);
        // The panel's pictures, so that no box waits for an answer.
        std::ofstream(folder + "/Tarnivelle98.INI")
            << "[Directories]\nBitMap=" << TV_SOURCE_DIR << "/examples/bitmaps/\n[Autoclasse]\nStartUp=0\n";
        if (!editor.Load() || !editor.LoadBoard(board)) {
            error = "cannot load " + board;
            return false;
        }
        host::HostSettings settings;
        settings.windowsFolder = folder;
        settings.board = board;
        settings.display = true;
        host = std::make_unique<host::Host>(settings);
        host->SetEditor(&editor);
        if (!host->Start() || !host->LoadAddIn() || !host->OpenDocument()) {
            error = "the host did not start";
            return false;
        }
        host->BuildWindow();
        host->ProcessMessages();
        win::Stub_FlushDisplay();
        placement = win::Stub_DisplayWindow(host->FrameWindow());
        input = XOpenDisplay(nullptr);
        return placement != 0 && input != nullptr;
    }
    ~Session() {
        if (input) XCloseDisplay(input);
        if (host) {
            host->CloseDocument();
            host->UnloadAddIn();
        }
        host.reset();
    }
    void Pump() {
        vcl::Application->ProcessMessages();
        host->ProcessMessages();
    }
    // Moves the pointer to (x, y) of the placement window and waits until
    // the add-in has drawn the move and the server shows it.
    // (The window's first move only sets where the window lies on the
    // screen, and shows nothing: it is given 50 ms.)
    void MoveTo(int x, int y) {
        const std::string before = host->StatusText(1);
        XWarpPointer(input, None, placement, 0, 0, 0, 0, x, y);
        XFlush(input);
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (host->StatusText(1) == before && Clock::now() < until) {
            Pump();
            if (host->StatusText(1) == before) win::Stub_WaitForDisplay(1);
        }
        win::Stub_FlushDisplay();
    }
    void FirstMove(int x, int y) {
        XWarpPointer(input, None, placement, 0, 0, 0, 0, x, y);
        XFlush(input);
        for (const auto until = Clock::now() + std::chrono::milliseconds(50); Clock::now() < until;) {
            Pump();
            win::Stub_WaitForDisplay(1);
        }
    }
};

void DragInPlaceMove(benchmark::State& state) {
    if (!OpenDisplay(state, true)) return;
    host::SetOutputSink([](const std::string&) {});
    std::string board;
    if (state.range(0) == 0) {
        board = std::string(TV_SOURCE_DIR) + "/examples/demo.board";
    } else {
        board = (std::filesystem::temp_directory_path() / ("tv-display-bench-" + std::to_string(state.range(0)) +
                                                           ".board"))
                    .string();
        std::ofstream(board) << bench::GenerateBoard(static_cast<int>(state.range(0)), 1);
    }
    {
        Session s;
        std::string error;
        if (!s.Open(board, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Pick the first part found from the middle of the window on; the
        // drag goes right and back in steps of 4 pixels.
        s.host->RunCommand("Place_Move", "");
        s.FirstMove(10, 10);
        int px = 0, py = 0;
        for (int y = 300; y < 560 && px == 0; y += 10) {
            for (int x = 400; x < 760 && px == 0; x += 10) {
                s.host->Mouse(host::MouseInput{host::MouseAction::Down, x, y});
                s.host->Mouse(host::MouseInput{host::MouseAction::Up, x, y});
                if (s.host->StatusText(4).find("Choose new position") != std::string::npos) px = x, py = y;
            }
        }
        if (px == 0) {
            state.SkipWithError("no part to pick");
            return;
        }
        int step = 0;
        for (auto _ : state) {
            const int x = px + 4 * (step % 40 < 20 ? step % 20 : 20 - step % 20);
            ++step;
            const auto start = Clock::now();
            s.MoveTo(x, py + (step & 1));
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        s.host->PressKey(win::VK_ESCAPE);
    }
    host::SetOutputSink(nullptr);
    win::Stub_CloseDisplay();
}
BENCHMARK(DragInPlaceMove)->Arg(0)->Arg(1000)->ArgName("components")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
