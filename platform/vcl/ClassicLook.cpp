#include "platform/vcl/ClassicLook.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

void SolidPen(TCanvas& c, TColor color) {
    // Sets style, mode and width as well as colour, since the canvas may still hold a pen set up
    // for something else.
    c.Pen().SetStyle(psSolid);
    c.Pen().SetMode(pmCopy);
    c.Pen().SetWidth(1);
    c.Pen().SetColor(color);
}

void Fill(TCanvas& c, const TRect& r, TColor color) {
    c.Brush().SetColor(color);
    c.Brush().SetStyle(bsSolid);
    c.FillRect(r);
}

void Frame(TCanvas& c, const TRect& r, TColor color) {
    c.Brush().SetColor(color);
    c.Brush().SetStyle(bsSolid);
    c.FrameRect(r);
}

TRect Inflate(TRect r, int d) { return TRect{r.left - d, r.top - d, r.right + d, r.bottom + d}; }

// One line of a caption: the parts before, at and after the underlined letter.
void DrawLine(TCanvas& c, int x, int y, const std::string& s, int underlined, const TRect* clip) {
    auto out = [&](int px, std::string_view t) {
        if (t.empty()) return;
        if (clip)
            c.TextRect(*clip, px, y, t);
        else
            c.TextOut(px, y, t);
    };
    // An index outside the text, such as -1 for no accelerator, draws the line in one piece.
    if (underlined < 0 || underlined >= static_cast<int>(s.size())) {
        out(x, s);
        return;
    }
    auto n = static_cast<size_t>(underlined);
    std::string_view text(s);
    // With "Save" and index 0 the parts are "", "S" and "ave"; empty parts are skipped, and each
    // later part starts where the measured width of the earlier ones ends.
    std::string_view before = text.substr(0, n), letter = text.substr(n, 1), after = text.substr(n + 1);
    out(x, before);
    int px = x + c.TextWidth(before);
    TFontStyles style = c.Font().Style();
    c.Font().SetStyle(style + TFontStyles{fsUnderline});
    out(px, letter);
    px += c.TextWidth(letter);
    c.Font().SetStyle(style);
    out(px, after);
}

void DrawEnabledOrEmbossed(TCanvas& c, int x, int y, const std::string& s, int underlined, bool enabled,
                           const TRect* clip) {
    // A clear brush keeps the text from filling its background, which would wipe out the face and,
    // for a disabled caption, the highlight pass under the shadow pass.
    c.Brush().SetStyle(bsClear);
    if (enabled) {
        DrawLine(c, x, y, s, underlined, clip);
        return;
    }
    TColor color = c.Font().Color();
    c.Font().SetColor(clBtnHighlight);
    // The highlight goes first, one pixel right and down, and the shadow text then covers most of
    // it, leaving a light rim.
    DrawLine(c, x + 1, y + 1, s, underlined, clip);
    c.Font().SetColor(clBtnShadow);
    DrawLine(c, x, y, s, underlined, clip);
    c.Font().SetColor(color);
}

struct CaptionLine {
    std::string text;
    int underlined = -1;
};

// The caption broken at its line ends and, with wrapping, between words so
// that each line fits the width (a word wider than the width stands alone).
std::vector<CaptionLine> LayOut(TCanvas& c, std::string_view caption, bool accelerators, bool wrap, int width) {
    int underlined = -1;
    std::string s = accelerators ? StripAccelerator(caption, &underlined) : std::string(caption);
    std::vector<CaptionLine> lines;
    size_t start = 0;
    auto add = [&](size_t from, size_t to) {
        CaptionLine l;
        l.text = s.substr(from, to - from);
        if (underlined >= 0 && static_cast<size_t>(underlined) >= from && static_cast<size_t>(underlined) < to)
            l.underlined = underlined - static_cast<int>(from);
        lines.push_back(std::move(l));
    };
    while (start <= s.size()) {
        // A line ends at CR LF, LF or a CR alone, as the system draws text.
        size_t stop = s.find_first_of("\r\n", start);
        if (stop == std::string::npos) stop = s.size();
        size_t end = stop < s.size() && s[stop] == '\r' && stop + 1 < s.size() && s[stop + 1] == '\n' ? stop + 1 : stop;
        if (!wrap) {
            add(start, stop);
        } else {
            size_t from = start;
            while (true) {
                size_t fit = from, pos = from;
                // Extend word by word while the line fits.
                while (pos < stop) {
                    size_t next = s.find(' ', pos);
                    if (next == std::string::npos || next > stop) next = stop;
                    if (fit > from && c.TextWidth(std::string_view(s).substr(from, next - from)) > width) break;
                    fit = next;
                    pos = next + 1;
                }
                add(from, fit);
                if (fit >= stop) break;
                from = fit + 1;
                while (from < stop && s[from] == ' ') ++from;
                if (from >= stop) break;
            }
        }
        if (end >= s.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> WrapLines(TCanvas& c, std::string_view text, bool wrap, int width) {
    std::vector<std::string> lines;
    for (CaptionLine& l : LayOut(c, text, false, wrap, width)) lines.push_back(std::move(l.text));
    return lines;
}

void Frame3D(TCanvas& c, TRect& r, TColor topLeft, TColor bottomRight, int width) {
    // Right and bottom are moved onto the last pixels for the time of drawing and moved back at
    // the end. A rectangle 0,0,10,10 with width 1 draws along 0 and 9 and comes back as 1,1,9,9.
    --r.bottom;
    --r.right;
    for (; width > 0; --width) {
        SolidPen(c, topLeft);
        c.Polyline({TPoint{r.left, r.bottom}, TPoint{r.left, r.top}, TPoint{r.right, r.top}});
        SolidPen(c, bottomRight);
        // Ends one pixel beyond the left edge because the line omits its last point. This corner
        // and the top right one thus take the bottom-right colour.
        c.Polyline({TPoint{r.right, r.top}, TPoint{r.right, r.bottom}, TPoint{r.left - 1, r.bottom}});
        r = Inflate(r, -1);
    }
    ++r.bottom;
    ++r.right;
}

TRect DrawButtonFace(TCanvas& c, const TRect& r, bool pressed, bool isDefault) {
    TRect q = r;
    // The default frame costs one pixel, the pressed edge one and the raised edge two. A default
    // button of 75 by 25 thus returns 3,3,72,22 when raised and 2,2,73,23 when pressed.
    if (isDefault) {
        Frame(c, q, cl3DDkShadow);
        q = Inflate(q, -1);
    }
    if (pressed) {
        Frame(c, q, clBtnShadow);
        q = Inflate(q, -1);
    } else {
        Frame3D(c, q, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(c, q, cl3DLight, clBtnShadow, 1);
    }
    Fill(c, q, clBtnFace);
    return q;
}

TRect DrawFieldEdge(TCanvas& c, const TRect& r) {
    TRect q = r;
    Frame3D(c, q, clBtnShadow, clBtnHighlight, 1);
    Frame3D(c, q, cl3DDkShadow, cl3DLight, 1);
    return q;
}

void DrawEtchedFrame(TCanvas& c, const TRect& r, int top) {
    // The light frame lies one pixel right of and below the dark one and is drawn first, so the
    // dark frame wins where they cross.
    Frame(c, TRect{r.left + 1, top + 1, r.right, r.bottom}, clBtnHighlight);
    Frame(c, TRect{r.left, top, r.right - 1, r.bottom - 1}, clBtnShadow);
}

void DrawCheckMark(TCanvas& c, int x, int y, bool checked, bool grayed, bool enabled) {
    TRect box{x, y, x + 13, y + 13};
    // The edge takes two pixels on each side of the 13, leaving a field of 9 by 9 for the tick.
    TRect inside = DrawFieldEdge(c, box);
    Fill(c, inside, grayed || !enabled ? clBtnFace : clWindow);
    if (!checked && !grayed) return;
    // The tick: seven columns three pixels high, down to the third column
    // and up to the seventh.
    static const int tops[] = {2, 3, 4, 3, 2, 1, 0};
    // A grayed box gets a tick even when checked is false; the early return above has dealt with
    // the plain unchecked box.
    SolidPen(c, grayed || !enabled ? clBtnShadow : clWindowText);
    for (int i = 0; i < 7; ++i) {
        // The lowest column starts at row 5 of the field and, as the line stops short of py + 3,
        // ends at row 7, inside the nine rows.
        int px = inside.left + 1 + i, py = inside.top + 1 + tops[i];
        c.MoveTo(px, py);
        c.LineTo(px, py + 3);
    }
}

void DrawRadioMark(TCanvas& c, int x, int y, bool checked, bool enabled) {
    SolidPen(c, enabled ? clWindow : clBtnFace);
    c.Brush().SetColor(enabled ? clWindow : clBtnFace);
    c.Ellipse(x + 1, y + 1, x + 11, y + 11);
    // Upper-left halves dark, lower-right halves light: counter-clockwise
    // from the upper-right radial to the lower-left one and back.
    auto halves = [&](int inset, TColor upper, TColor lower) {
        // An inset of 0 gives the outer ring of 12 pixels, and 1 the ring just inside it.
        int l = x + inset, t = y + inset, r = x + 12 - inset, b = y + 12 - inset;
        SolidPen(c, upper);
        // The last four arguments are the points that set the start and end radials; swapping them
        // in the second call draws the other half.
        c.Arc(l, t, r, b, r, t, l, b);
        SolidPen(c, lower);
        c.Arc(l, t, r, b, l, b, r, t);
    };
    halves(0, clBtnShadow, clBtnHighlight);
    halves(1, cl3DDkShadow, cl3DLight);
    if (!checked) return;
    TColor dot = enabled ? clWindowText : clBtnShadow;
    SolidPen(c, dot);
    c.Brush().SetColor(dot);
    c.Ellipse(x + 4, y + 4, x + 8, y + 8);
}

void DrawDropArrow(TCanvas& c, const TRect& r, bool enabled, bool up) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    auto rows = [&](int dx, int dy, TColor color) {
        SolidPen(c, color);
        for (int i = 0; i < 4; ++i) {
            const int y = up ? cy + 1 - i : cy - 2 + i;
            c.MoveTo(cx - 3 + i + dx, y + dy);
            c.LineTo(cx + 4 - i + dx, y + dy);
        }
    };
    if (!enabled) rows(1, 1, clBtnHighlight);
    rows(0, 0, enabled ? clBtnText : clBtnShadow);
}

std::string StripAccelerator(std::string_view caption, int* underlined) {
    std::string out;
    int mark = -1;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A mark drops out and the character after it is kept; a lone "&" at the very end stays as
        // text. "A && &B" becomes "A & B" with index 4.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            // The first marked letter wins; later marks are removed without effect.
            if (caption[i] != '&' && mark < 0) mark = static_cast<int>(out.size());
        }
        out.push_back(caption[i]);
    }
    if (underlined) *underlined = mark;
    return out;
}

TPoint CaptionExtent(TCanvas& c, std::string_view caption, bool accelerators) {
    return c.TextExtent(accelerators ? StripAccelerator(caption) : std::string(caption));
}

void DrawCaption(TCanvas& c, int x, int y, std::string_view caption, bool enabled, bool accelerators) {
    int underlined = -1;
    std::string s = accelerators ? StripAccelerator(caption, &underlined) : std::string(caption);
    DrawEnabledOrEmbossed(c, x, y, s, underlined, enabled, nullptr);
}

void DrawCaptionIn(TCanvas& c, const TRect& r, std::string_view caption, TAlignment alignment, TTextLayout layout,
                   bool wordWrap, bool enabled, bool accelerators) {
    std::vector<CaptionLine> lines = LayOut(c, caption, accelerators, wordWrap, r.right - r.left);
    // One height for all lines, taken from a sample with a tall and a hanging letter, so that
    // empty lines take up the same room.
    int lineHeight = c.TextHeight("Ag");
    int total = lineHeight * static_cast<int>(lines.size());
    int y = r.top;
    // Text taller than r starts above it and is clipped at both ends: 30 pixels of text in 20
    // start 5 above the top.
    if (layout == tlCenter) y = r.top + (r.bottom - r.top - total) / 2;
    if (layout == tlBottom) y = r.bottom - total;
    for (const CaptionLine& l : lines) {
        int w = c.TextWidth(l.text);
        int x = r.left;
        if (alignment == taRightJustify) x = r.right - w;
        if (alignment == taCenter) x = r.left + (r.right - r.left - w) / 2;
        DrawEnabledOrEmbossed(c, x, y, l.text, l.underlined, enabled, &r);
        y += lineHeight;
    }
}

// ---------------------------------------------------------------- scroll bar

namespace {

constexpr TColor TrackColor = 0xE0E0E0;

// The small black triangle of a scroll arrow, centred in r.
void DrawScrollArrow(TCanvas& c, const TRect& r, bool up) {
    c.Pen().SetStyle(psSolid);
    c.Pen().SetMode(pmCopy);
    c.Pen().SetWidth(1);
    c.Pen().SetColor(clBlack);
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        const int y = up ? cy - 2 + i : cy + 1 - i;
        c.MoveTo(cx - i, y);
        c.LineTo(cx + i + 1, y);
    }
}

// The arrow buttons' height and the thumb's top (from the bar's) and height.
struct TBarLayout {
    int button, thumbTop, thumb;
};

TBarLayout BarLayout(int height, int first, int maxFirst, int visible, int total) {
    const int button = std::min(ScrollBarWidth, height / 2);
    const int track = height - 2 * button;
    const int thumb = std::clamp(total > 0 ? track * visible / total : track, std::min(8, track), std::max(track, 0));
    const int top = button + (maxFirst > 0 ? (track - thumb) * first / maxFirst : 0);
    return TBarLayout{button, top, thumb};
}

}  // namespace

void DrawVerticalScrollBar(TCanvas& c, const TRect& r, int first, int maxFirst, int visible, int total) {
    const int h = r.bottom - r.top;
    const TBarLayout l = BarLayout(h, first, maxFirst, visible, total);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(TrackColor);
    if (h > 2 * l.button) c.FillRect(TRect{r.left, r.top + l.button, r.right, r.bottom - l.button});
    DrawScrollArrow(c, DrawButtonFace(c, TRect{r.left, r.top, r.right, r.top + l.button}, false, false), true);
    DrawScrollArrow(c, DrawButtonFace(c, TRect{r.left, r.bottom - l.button, r.right, r.bottom}, false, false), false);
    if (h - 2 * l.button <= 0) return;
    DrawButtonFace(c, TRect{r.left, r.top + l.thumbTop, r.right, r.top + l.thumbTop + l.thumb}, false, false);
}

int VerticalScrollBarPress(int height, int y, int first, int maxFirst, int visible, int total) {
    const TBarLayout l = BarLayout(height, first, maxFirst, visible, total);
    int to = first;
    if (y < l.button)
        to = first - 1;
    else if (y >= height - l.button)
        to = first + 1;
    else if (y < l.thumbTop)
        to = first - visible;
    else if (y >= l.thumbTop + l.thumb)
        to = first + visible;
    return std::clamp(to, 0, std::max(maxFirst, 0));
}

}  // namespace vcl
