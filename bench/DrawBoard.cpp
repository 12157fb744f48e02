// tv-drawboard [--paint | --congestion] BOARD OUT.png [WIDTH HEIGHT]
//
// Reads a board file into the stand-in PCB editor, imports it into the
// add-in's model as the placement window does, and draws the keep-out
// outline and every component on every layer with its outline, class colour
// and pads, at a zoom that shows the board and every component beside it,
// into a PNG of WIDTH x HEIGHT pixels (1280 x 960 when not given). The
// designators are drawn last, over every pad, so that each one can be read
// at a zoom where a small part's pads would cover it.
//
// --paint draws the window's picture instead, as the board painter makes it
// with the view options' defaults and the ratsnest, the designators and a
// grid of lines every 100 mil shown; the nets take their classes as the
// document's start gives them, so a class's nets show in its colour and a
// hidden class (the power nets) leaves the ratsnest. --congestion
// paints the same with the live congestion grid on, so that its map shows.
//
// Exit codes: 0 written, 1 the board could not be imported or the picture
// not written, 2 bad usage or a board file that cannot be read.
#include "addin/board/BoardImport.h"
#include "addin/display/BoardPainter.h"
#include "addin/display/BoardView.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "host/pcbeditor/EditorStub.h"
#include "platform/vcl/Graphics.h"
#include "platform/winapi/WinApi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using namespace tarnvell;

namespace {

enum class Mode { Components, Paint, Congestion };

int Usage() {
    std::fprintf(stderr, "usage: tv-drawboard [--paint | --congestion] BOARD OUT.png [WIDTH HEIGHT]\n");
    return 2;
}

// A size of 16 to 8192 pixels, else 0.
int ParseSize(const char* text) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    return end != text && *end == 0 && v >= 16 && v <= 8192 ? static_cast<int>(v) : 0;
}

// The board and everything placed beside it, with a margin of 2 percent.
TRectangle WholePicture() {
    TRectangle r = BoardRect;
    for (const TCompRec* c : Items<TCompRec>(CompList)) ExtendRect(r, c->Rect);
    const int64_t margin = std::max<int64_t>(int64_t{r.x2} - r.x1, int64_t{r.y2} - r.y1) / 50;
    return GrowRect(r, static_cast<int32_t>(margin));
}

void Draw(vcl::TCanvas& canvas, int width, int height) {
    WindowOrigin = TIntPoint{0, 0};
    WindowSize = TIntPoint{width, height};
    SetScreenRect(WindowOrigin, WindowSize);
    canvas.Brush().SetStyle(vcl::bsSolid);
    canvas.Brush().SetColor(ColorBackground);
    canvas.FillRect(vcl::Rect(0, 0, width, height));
    ZoomToRect(WholePicture());
    ShowKeepOut = ShowTopSilk = ShowBottomSilk = ShowClasses = 1;
    DrawKeepOuts(canvas);
    ShowDesignators = 0;
    for (int32_t layer = 1; layer <= BottomLayer; ++layer)
        for (const TCompRec* c : Items<TCompRec>(CompList)) DrawComponent(canvas, c, layer, DrawMode::Copy);
    // The designators alone: without silkscreen and with the pad layers
    // hidden, a component draws nothing else, and its designator takes its
    // side's overlay colour.
    ShowDesignators = 1;
    ColorTopOverlay = 0xFFFFFF;
    ColorBottomOverlay = 0x00FFFF;
    ShowTopSilk = ShowBottomSilk = 0;
    LayerTable[1].Visible = LayerTable[BottomLayer].Visible = 0;
    for (int32_t layer : {1, BottomLayer})
        for (const TCompRec* c : Items<TCompRec>(CompList)) DrawComponent(canvas, c, layer, DrawMode::Copy);
}

// The window's picture through the board painter.
void Paint(vcl::TCanvas& canvas, int width, int height, Mode mode) {
    WindowOrigin = TIntPoint{0, 0};
    WindowSize = TIntPoint{width, height};
    ViewRect = WholePicture();
    ShowTopLayer = ShowBottomLayer = ShowTopSilk = ShowBottomSilk = ShowKeepOut = ShowClasses = 1;
    ShowDrcErrors = 1;
    ShowRatsnest = ShowDesignators = 1;
    ShowGrid = 1;
    GridDots = 0;
    GridStep = 100 * UnitScale;
    // The classes as the document's start applies them: a board without net
    // classes gets the automatic power class, then every net takes its class
    // and, with one, the class's ratsnest display.
    if (NetClassList->Count() == 0) AutoDetectPowerClass();
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        net->ClassIndex = NetClassIndexOfNet(net);
        if (net->ClassIndex >= 0) net->InRatsnest = NetClassList->At<TNetClassRec>(net->ClassIndex)->Display;
    }
    if (mode == Mode::Congestion) {
        // The router the document starts with gives the cells' capacity.
        RouterIndex = 1;
        CongCapacity = RouterTable[RouterIndex].Efficiency;
        BuildCongestionGrid();
        FillCongestionGrid();
        LiveCongestion = 1;
    }
    BoardCanvas = &canvas;
    PaintBoard(canvas);
    BoardCanvas = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::Components;
    if (argc > 1 && argv[1][0] == '-') {
        const std::string_view option = argv[1];
        if (option == "--paint")
            mode = Mode::Paint;
        else if (option == "--congestion")
            mode = Mode::Congestion;
        else
            return Usage();
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 5) return Usage();
    int width = 1280, height = 960;
    if (argc == 5) {
        width = ParseSize(argv[3]);
        height = ParseSize(argv[4]);
        if (!width || !height) {
            std::fprintf(stderr, "tv-drawboard: a size is 16 to 8192 pixels: %s %s\n", argv[3], argv[4]);
            return 2;
        }
    }
    const std::string board = argv[1], out = argv[2];
    // Boxes the import shows go to standard error.
    win::Stub_SetMessageBoxHandler([](const win::MessageBoxInfo& box) {
        std::fprintf(stderr, "box %s: %s\n", box.caption.c_str(), box.text.c_str());
        return win::DefaultBoxAnswer(box.type);
    });
    const win::HMODULE editor = win::LoadLibrary("TrvPcb.dll");
    auto load = editor ? reinterpret_cast<host::TTrvStub_LoadBoard>(win::GetProcAddress(editor, "TrvStub_LoadBoard"))
                       : nullptr;
    if (!load) {
        std::fprintf(stderr, "tv-drawboard: the stand-in PCB editor TrvPcb.dll cannot be loaded\n");
        return 1;
    }
    char error[512] = {};
    if (!load(board.c_str(), error, sizeof error)) {
        std::fprintf(stderr, "tv-drawboard: %s\n", error);
        return 2;
    }
    if (ImportBoard(nullptr) != 0) {
        std::fprintf(stderr, "tv-drawboard: %s: the board could not be imported\n", board.c_str());
        return 1;
    }
    vcl::TBitmap bitmap;
    bitmap.SetSize(width, height);
    if (mode == Mode::Components)
        Draw(bitmap.Canvas(), width, height);
    else
        Paint(bitmap.Canvas(), width, height, mode);
    if (!bitmap.SaveToPngFile(out)) {
        std::fprintf(stderr, "tv-drawboard: %s: %s\n", out.c_str(), std::strerror(errno));
        return 1;
    }
    FreeModel();
    return 0;
}
