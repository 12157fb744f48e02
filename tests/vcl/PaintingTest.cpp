// Painting of forms and controls in the classic look.
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/winapi/Gdi.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Colours are 0xBBGGRR with blue in the high byte, so 0x800000 is dark blue, while the greys read
// the same either way.
constexpr TColor Face = 0xC0C0C0, Shadow = 0x808080, White = 0xFFFFFF, Black = 0, Navy = 0x800000;

// A small dialog of the classic kind, shown, painted at the next poll and
// written out as a user would see it.
class PaintingTest : public ::testing::Test {
protected:
    // The whole dialog is built before Show, so the single poll at the end paints every control in
    // its final state. Tests that compare pixels rely on these bounds, captions and choices.
    void SetUp() override {
        win::Stub_ClearMessageQueue();
        form = CreateForm<TForm>(nullptr);
        form->BorderStyle = bsDialog;
        form->SetCaption("Placement options");
        form->SetBounds(40, 30, 330, 230);
        group = Make<TGroupBox>(form, 8, 6, 150, 92);
        group->SetCaption("Components");
        // The radio buttons and the check box have the group box as parent, so their positions
        // count from its corner.
        first = Make<TRadioButton>(group, 10, 20, 130, 17);
        first->SetCaption("&All components");
        first->SetChecked(true);
        second = Make<TRadioButton>(group, 10, 40, 130, 17);
        second->SetCaption("Selected only");
        box = Make<TCheckBox>(group, 10, 62, 130, 17);
        box->SetCaption("Keep &fixed parts");
        box->SetChecked(true);
        // The label starts with no size at all; its caption, set next, has to give it one.
        label = Make<TLabel>(form, 168, 10, 0, 0);
        label->SetCaption("&Grid:");
        edit = Make<TEdit>(form, 168, 26, 70, 21);
        edit->SetText("25 mil");
        combo = Make<TComboBox>(form, 246, 26, 74, 21);
        combo->Items().Add("Top");
        combo->Items().Add("Bottom");
        combo->SetItemIndex(0);
        list = Make<TListBox>(form, 168, 56, 152, 56);
        for (const char* s : {"C1  0805", "R12 0603", "U3  SO-16"}) list->Items().Add(s);
        // Gives the list a highlighted row to look for.
        list->SetItemIndex(1);
        memo = Make<TMemo>(form, 8, 106, 150, 48);
        memo->SetText("Two lines\r\nof notes");
        panel = Make<TPanel>(form, 168, 120, 152, 34);
        panel->BevelOuter = bvLowered;
        panel->SetCaption("Ready");
        ok = Make<TButton>(form, 164, 166, 75, 25);
        ok->SetCaption("OK");
        // A default button gets an extra black frame, which cancel beside it does not have.
        ok->Default = true;
        cancel = Make<TButton>(form, 245, 166, 75, 25);
        cancel->SetCaption("Cancel");
        disabled = Make<TButton>(form, 8, 166, 75, 25);
        disabled->SetCaption("&Help");
        disabled->SetEnabled(false);
        form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        delete form;
        win::Stub_ClearMessageQueue();
    }
    template <class T>
    T* Make(TWinControl* parent, int l, int t, int w, int h) {
        T* c = new T(form);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }
    // The form as written to a PNG and read back.
    struct Picture {
        // Pixels are stored row by row from the top left. Nothing checks the range, so a test
        // confirms w and h before reading any.
        int w = 0, h = 0;
        std::vector<win::COLORREF> px;
        TColor At(int x, int y) const { return static_cast<TColor>(px[static_cast<size_t>(y * w + x)]); }
    };
    // The file name holds the process id, so test processes running side by side do not overwrite
    // each other's picture. The file is removed once read.
    Picture Snapshot() {
        std::string path =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/vcl_painting_" + std::to_string(getpid()) + ".png";
        Picture p;
        // An ASSERT cannot be used in a function that returns a value. After a failure the picture
        // may be empty, and it is the caller's size check that stops the test before it indexes
        // px.
        EXPECT_TRUE(win::Stub_WriteWindowPng(form->Handle(), path));
        EXPECT_TRUE(win::Stub_ReadPng(path, p.w, p.h, p.px));
        std::remove(path.c_str());
        return p;
    }
    // The pixel of a control's point, in form coordinates.
    static TPoint At(TControl* c, int x, int y) {
        TPoint p{x, y};
        // Adds up the offsets of the control and its parents but leaves out the form's own
        // position on the screen, because the picture starts at the form's corner. Point (3, 4) of
        // box becomes (3 + 10 + 8, 4 + 62 + 6) = (21, 72).
        for (TControl* k = c; k && k->Parent(); k = k->Parent()) {
            p.x += k->Left();
            p.y += k->Top();
        }
        return p;
    }
    TColor Pixel(const Picture& p, TControl* c, int x, int y) {
        TPoint q = At(c, x, y);
        return p.At(q.x, q.y);
    }
    // Pixels of the colour inside part of a control.
    int Count(const Picture& p, TControl* c, TRect r, TColor colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Pixel(p, c, x, y) == colour;
        return n;
    }

    // The form owns all of these; they are valid from SetUp until TearDown deletes it.
    TForm* form = nullptr;
    TGroupBox* group = nullptr;
    TRadioButton *first = nullptr, *second = nullptr;
    TCheckBox* box = nullptr;
    TLabel* label = nullptr;
    TEdit* edit = nullptr;
    TComboBox* combo = nullptr;
    TListBox* list = nullptr;
    TMemo* memo = nullptr;
    TPanel* panel = nullptr;
    TButton *ok = nullptr, *cancel = nullptr, *disabled = nullptr;
};

TEST_F(PaintingTest, AFormIsWrittenAsAClassicDialog) {
    Picture p = Snapshot();
    // These have to be ASSERTs, since every later read indexes the picture by this size.
    ASSERT_EQ(p.w, 330);
    ASSERT_EQ(p.h, 230);
    EXPECT_EQ(p.At(2, 2), Face) << "the form's background in its colour";
    // Buttons: raised, the default one framed in black.
    EXPECT_EQ(Pixel(p, cancel, 0, 0), White);
    // The button is 75 by 25, so (74, 24) is its last pixel. The raised edge has two rings there,
    // black outside and shadow grey one pixel further in.
    EXPECT_EQ(Pixel(p, cancel, 74, 24), Black);
    EXPECT_EQ(Pixel(p, cancel, 73, 23), Shadow);
    EXPECT_EQ(Pixel(p, cancel, 10, 5), Face);
    // The rectangle stays three pixels off the sides so that the black edge is not counted as
    // text.
    EXPECT_GT(Count(p, cancel, Rect(3, 3, 72, 22), Black), 10) << "the caption";
    EXPECT_EQ(Pixel(p, ok, 0, 0), Black);
    // The black frame of the default button takes the outermost ring and pushes the white edge in
    // by one pixel.
    EXPECT_EQ(Pixel(p, ok, 1, 1), White);
    EXPECT_EQ(Count(p, disabled, Rect(3, 3, 72, 22), Black), 0) << "a disabled caption is embossed";
    // The embossed caption is drawn in the shadow grey, so the text is there although no black is.
    EXPECT_GT(Count(p, disabled, Rect(3, 3, 72, 22), Shadow), 10);
    // Fields: sunken and white, with their text.
    EXPECT_EQ(Pixel(p, edit, 0, 0), Shadow);
    // A sunken edge is the reverse of a raised one: grey then black at the top left, white at the
    // bottom right, which is (69, 20) in a 70 by 21 field.
    EXPECT_EQ(Pixel(p, edit, 1, 1), Black);
    EXPECT_EQ(Pixel(p, edit, 69, 20), White);
    EXPECT_EQ(Pixel(p, edit, 60, 10), White);
    EXPECT_GT(Count(p, edit, Rect(2, 2, 68, 19), Black), 10);
    EXPECT_GT(Count(p, memo, Rect(2, 2, 148, 46), Black), 20);
    // The combo box's drop button with its arrow.
    EXPECT_EQ(Pixel(p, combo, 74 - 18, 10), White) << "the field";
    // The drop button takes the 16 pixels before the two-pixel edge, from x = 58 to 71, so x = 56
    // above was still the field. Only the arrow can give black inside.
    EXPECT_GT(Count(p, combo, Rect(74 - 16, 2, 72, 19), Black), 5);
    // The list shows its selected row in the highlight colours.
    EXPECT_GT(Count(p, list, Rect(2, 2, 150, 54), Navy), 100);
    // Marks: the ticked box and the chosen radio button.
    EXPECT_GT(Count(p, box, Rect(3, 4, 11, 13), Black), 10);
    // The square of 4 by 4 pixels lies in the middle of the circle, clear of its dark rim, so
    // black there comes from the dot alone.
    EXPECT_GT(Count(p, first, Rect(4, 6, 8, 10), Black), 10);
    EXPECT_EQ(Count(p, second, Rect(4, 6, 8, 10), Black), 0);
    // The group box's etched frame, broken by its caption.
    int top = group->Height() > 0 ? 0 : 0;
    // The frame does not start at y = 0 because the caption straddles it, and how far down it lies
    // is searched for instead of assumed. Column 2 is left of the caption, so the last grey row
    // found is the frame's top line.
    for (int y = 0; y < 12; ++y)
        if (Pixel(p, group, 2, y) == Shadow) top = y;
    EXPECT_GT(top, 2);
    // Etched means a grey line with a white one directly below it.
    EXPECT_EQ(Pixel(p, group, 2, top + 1), White);
    EXPECT_GT(Count(p, group, Rect(8, 0, 60, top + 6), Black), 10) << "the caption over the frame";
    // The lowered panel and the label.
    EXPECT_EQ(Pixel(p, panel, 0, 0), Shadow);
    // The panel is 152 by 34, so this is its last pixel; white there and grey at the top left make
    // it look lowered.
    EXPECT_EQ(Pixel(p, panel, 151, 33), White);
    EXPECT_GT(Count(p, panel, Rect(1, 1, 151, 33), Black), 10);
    EXPECT_GT(label->Width(), 10) << "a label takes the size of its caption";
    EXPECT_GT(Count(p, label, Rect(0, 0, label->Width(), label->Height()), Black), 10);
}

TEST_F(PaintingTest, ControlsRepaintAtTheNextPollWhenTheirStateChanges) {
    // Counts black pixels in the 13 by 13 check box, which starts at y = 2 because it is centred
    // in the 17-pixel control: (17 - 13) / 2 = 2. This reads the control's own surface, so no form
    // offset is added.
    auto ticked = [&] {
        int n = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) n += win::Stub_GetSurfacePixel(box->Handle(), x, 2 + y) == 0u;
        return n;
    };
    int before = ticked();
    EXPECT_GT(before, 10);
    // A change of state only marks the control for repainting. The surface keeps the old tick
    // until the poll, as the next check shows.
    box->SetChecked(false);
    EXPECT_EQ(ticked(), before) << "nothing is drawn before the poll";
    Application->ProcessMessages();
    EXPECT_LT(ticked(), before) << "only the box's dark edge is left";
    edit->SetText("");
    Application->ProcessMessages();
    // Counts what is not white inside the edge; an emptied field must leave nothing of the old
    // text behind.
    int text = 0;
    for (int x = 2; x < 68; ++x)
        for (int y = 2; y < 19; ++y) text += win::Stub_GetSurfacePixel(edit->Handle(), x, y) != 0xFFFFFFu;
    EXPECT_EQ(text, 0);
    // Checking one button clears the other under the same parent, and both have to be repainted by
    // this one poll. Point (6, 8) is in the middle of the dot.
    second->SetChecked(true);
    Application->ProcessMessages();
    EXPECT_EQ(win::Stub_GetSurfacePixel(second->Handle(), 6, 8), 0u);
    EXPECT_EQ(win::Stub_GetSurfacePixel(first->Handle(), 6, 8), 0xFFFFFFu);
}

TEST_F(PaintingTest, AControlWithoutAWindowDrawsOnItsParentBetweenPaintsAndGivesTheContextBack) {
    // The box covers x from 10 to 29 and y from 5 to 14 of the panel's surface, which is where its
    // drawing must land, having no window of its own.
    auto* paintBox = Make<TPaintBox>(panel, 10, 5, 20, 10);
    int painted = 0;
    paintBox->OnPaint = [&](TObject*) {
        ++painted;
        paintBox->Canvas().Brush().SetColor(clRed);
        paintBox->Canvas().FillRect(Rect(0, 0, 100, 100));  // clipped to the box
    };
    Application->ProcessMessages();
    EXPECT_EQ(painted, 1);
    win::HWND h = panel->Handle();
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 10, 5), 0x0000FFu);
    // The last pixel of the box; its neighbour at x = 30 must keep the panel's grey although the
    // fill asked for 100 by 100.
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 29, 14), 0x0000FFu);
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 30, 14), 0xC0C0C0u);
    // Taken before the drawing below, so that a context still held after the poll would show as a
    // higher count.
    int objects = win::Stub_GdiObjectCount();
    // Drawing outside a paint, as overlays are drawn: moved and clipped too.
    TCanvas& c = paintBox->Canvas();
    c.Pen().SetColor(clLime);
    c.Pen().SetMode(pmXor);
    // The line runs past both sides of the box. Its row 2 is the panel's row 5 + 2 = 7, where x =
    // 9 and x = 30 must stay untouched.
    c.MoveTo(-5, 2);
    c.LineTo(50, 2);
    // The pen combines with what is there, so red under lime gives yellow, 0x00FFFF. Drawing the
    // same line again would restore the red.
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 10, 7), 0x0000FFu ^ 0x00FF00u);
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 9, 7), 0xC0C0C0u);
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 30, 7), 0xC0C0C0u);
    Application->ProcessMessages();
    EXPECT_LE(win::Stub_GdiObjectCount(), objects + 1) << "the context went back with the next poll";
    EXPECT_EQ(c.Pen().Mode(), pmXor) << "the pen stays as it was left";
    // The next paint starts again from the box's colour and font.
    c.Brush().SetStyle(bsClear);
    paintBox->Invalidate();
    // Invalidate does not paint by itself, so a handler set after it is still in time for the
    // poll. The brush was left clear and must be solid again when the handler runs.
    paintBox->OnPaint = [&](TObject*) { EXPECT_EQ(paintBox->Canvas().Brush().Style(), bsSolid); };
    Application->ProcessMessages();
}

TEST_F(PaintingTest, ImagesDrawTheirPictureAndBitButtonsTheirGlyph) {
    auto* image = Make<TImage>(panel, 2, 2, 8, 8);
    // The 4 by 4 bitmap sits at the top left of an 8 by 8 image placed at (2, 2). Unstretched it
    // ends at (5, 5), and (6, 6) shows the panel.
    image->Picture().Bitmap().SetSize(4, 4);
    image->Picture().Bitmap().Canvas().Brush().SetColor(clRed);
    image->Picture().Bitmap().Canvas().FillRect(Rect(0, 0, 4, 4));
    Application->ProcessMessages();
    win::HWND h = panel->Handle();
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 5, 5), 0x0000FFu);
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 6, 6), 0xC0C0C0u);
    image->Stretch = true;
    image->Invalidate();
    Application->ProcessMessages();
    // Stretched, the picture fills the image from 2 to 9 in both directions, so its last pixel is
    // now red too.
    EXPECT_EQ(win::Stub_GetSurfacePixel(h, 9, 9), 0x0000FFu);

    auto* bit = Make<TBitBtn>(form, 8, 196, 90, 26);
    bit->SetCaption("Place");
    // Glyph returns a reference, so the drawing below goes into the button's own bitmap.
    TBitmap& glyph = bit->Glyph();
    glyph.SetSize(12, 12);
    glyph.Canvas().Brush().SetColor(clFuchsia);  // the bottom-left colour: left out
    glyph.Canvas().FillRect(Rect(0, 0, 12, 12));
    glyph.Canvas().Brush().SetColor(clGreen);
    glyph.Canvas().FillRect(Rect(3, 3, 9, 9));
    Application->ProcessMessages();
    int green = 0, fuchsia = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 90; ++x) {
            win::COLORREF c = win::Stub_GetSurfacePixel(bit->Handle(), x, y);
            green += c == 0x008000u;
            fuchsia += c == 0xFF00FFu;
        }
    // The green square is 6 by 6. Exactly 36 pixels on the whole button mean that the glyph was
    // drawn once, unscaled and not cut off.
    EXPECT_EQ(green, 36);
    EXPECT_EQ(fuchsia, 0);
}

TEST_F(PaintingTest, ARadioGroupShowsItsItemsInColumnsWithTheChosenOneMarked) {
    auto* grid = Make<TRadioGroup>(form, 8, 160, 200, 64);
    grid->SetCaption("Grid");
    // Three items in two columns need two rows, filled down the first column before the second
    // starts.
    for (const char* s : {"No display", "Dots", "Lines"}) grid->Items().Add(s);
    grid->Columns = 2;
    grid->SetItemIndex(1);
    Application->ProcessMessages();
    // Two a column: the first column holds items 0 and 1, the second item 2.
    win::HWND h = grid->Handle();
    // The layout depends on the font's height, so it is measured here rather than fixed in the
    // test.
    int th = grid->Canvas().TextHeight("0");
    // With a text height of 13, for example, room = 64 - 13 - 5 = 46, an item is 23 high and the
    // first one starts at y = 14.
    int room = 64 - th - 5, itemHeight = room / 2, topMargin = th + 1 + (room % 2) / 2;
    auto dot = [&](int item) {
        // x picks the column, each (200 - 10) / 2 = 95 wide, and y the row, with the 12-pixel
        // circle centred in the item. With the same text height, item 1 is read at (14, 48) and
        // item 2 at (109, 25). Adding 6 reaches the middle of the circle, black only for the
        // chosen item.
        int x = (item / 2) * ((200 - 10) / 2) + 8, y = (item % 2) * itemHeight + topMargin + (itemHeight - 12) / 2;
        return win::Stub_GetSurfacePixel(h, x + 6, y + 6);
    };
    EXPECT_EQ(dot(0), 0xFFFFFFu);
    EXPECT_EQ(dot(1), 0u);
    EXPECT_EQ(dot(2), 0xFFFFFFu);
    // Both the old and the new mark have to change with the one poll.
    grid->SetItemIndex(2);
    Application->ProcessMessages();
    EXPECT_EQ(dot(1), 0xFFFFFFu);
    EXPECT_EQ(dot(2), 0u);
}

}  // namespace
