// The plain classic look that the controls paint themselves in: 3-D edges
// in the system's button colours, sunken fields, check and radio marks,
// drop-down arrows, and captions with their accelerator letter underlined
// and embossed when disabled. Everything is drawn through a canvas.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// A canvas on a paint's context in a control's font, for the controls that
// have no canvas of their own; it lets go of the context when it goes.
class TPaintCanvas : public TCanvas {
public:
    TPaintCanvas(uint32_t dc, const TFont& font) {
        SetHandle(dc);
        Font().Assign(font);
    }
    ~TPaintCanvas() override { SetHandle(0); }
};

// Lines of `width` pixels along the top and left in one colour and along
// the bottom and right in the other; r shrinks by the width.
void Frame3D(TCanvas& c, TRect& r, TColor topLeft, TColor bottomRight, int width);

// A push button's face: raised, or pressed flat; a default button has a
// black frame round it. Returns the rectangle inside the edges.
TRect DrawButtonFace(TCanvas& c, const TRect& r, bool pressed, bool isDefault);
// The sunken two-pixel edge of a field (edit, memo, list); returns its inside.
TRect DrawFieldEdge(TCanvas& c, const TRect& r);
// The etched frame of a group box, from `top` down.
void DrawEtchedFrame(TCanvas& c, const TRect& r, int top);
// The 13-pixel box of a check box at (x, y), with its tick; a grayed box
// shows a grey tick on the face colour.
void DrawCheckMark(TCanvas& c, int x, int y, bool checked, bool grayed, bool enabled);
// The 12-pixel circle of a radio button at (x, y), with its dot.
void DrawRadioMark(TCanvas& c, int x, int y, bool checked, bool enabled);
// The small black triangle of a drop-down button, centred in r; pointing
// up for the upper button of a spin button.
void DrawDropArrow(TCanvas& c, const TRect& r, bool enabled, bool up = false);

// A vertical scroll bar in r over `total` rows of which `visible` show from
// `first` (0 to maxFirst): an arrow button at each end and the thumb in the
// track between.
constexpr int ScrollBarWidth = 16;
void DrawVerticalScrollBar(TCanvas& c, const TRect& r, int first, int maxFirst, int visible, int total);
// Where a press at y (from the bar's top) of a bar `height` high takes
// `first`: a row up or down on the arrows, a page on the track, kept to 0
// to maxFirst.
int VerticalScrollBarPress(int height, int y, int first, int maxFirst, int visible, int total);

// A caption without its accelerator marks ("&&" stands for "&"); the index
// of the letter that the mark underlines, -1 for none.
std::string StripAccelerator(std::string_view caption, int* underlined = nullptr);
// The size of a caption as drawn.
TPoint CaptionExtent(TCanvas& c, std::string_view caption, bool accelerators = true);
// A caption with its top left at (x, y) in the canvas font, transparently;
// the letter after "&" underlined; a disabled one embossed in white and grey.
void DrawCaption(TCanvas& c, int x, int y, std::string_view caption, bool enabled, bool accelerators = true);
// A caption laid into r: left, right or centred, at the top, middle or
// bottom, broken between words to fit the width when asked. Clipped to r.
// A text broken at its line ends and, with wrapping, at blanks so that
// each line fits the width (a word wider than the width stands alone).
std::vector<std::string> WrapLines(TCanvas& c, std::string_view text, bool wrap, int width);
void DrawCaptionIn(TCanvas& c, const TRect& r, std::string_view caption, TAlignment alignment, TTextLayout layout,
                   bool wordWrap, bool enabled, bool accelerators = true);

}  // namespace vcl
