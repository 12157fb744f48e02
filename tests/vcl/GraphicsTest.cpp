#include "platform/vcl/Graphics.h"
#include "platform/winapi/Gdi.h"

#include <cstdio>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(Graphics, ColoursAreBgrWithTheHighBitForSystemColours) {
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(static_cast<uint32_t>(clWindow), 0x80000005u);
}

TEST(Graphics, FontSizeAndHeightAreOneMeasureAndAssignReportsOnce) {
    TFont a;
    EXPECT_EQ(a.Name(), "MS Sans Serif");
    EXPECT_EQ(a.Size(), 8);
    EXPECT_EQ(a.Height(), -11);
    a.SetSize(12);
    EXPECT_EQ(a.Height(), -16);
    TFont b;
    int changes = 0;
    b.OnChange = [&](TGraphicsObject*) { ++changes; };
    b.Assign(a);
    b.Assign(a);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Size(), 12);
    b.SetStyle({fsBold, fsItalic});
    EXPECT_TRUE(b.Style().Contains(fsItalic));
    EXPECT_FALSE(b.Style().Contains(fsUnderline));
}

TEST(Graphics, AFontIsReadFromTheDescriptionOfAFontHandle) {
    win::LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfWeight = win::FW_BOLD;
    lf.lfItalic = 1;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    win::HFONT h = win::CreateFontIndirect(&lf);
    TFont f;
    f.SetColor(clRed);
    ASSERT_TRUE(ReadFontHandle(h, f));
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(f.Color(), clRed);
    win::DeleteObject(h);
    EXPECT_FALSE(ReadFontHandle(h, f)) << "a font that is gone";
    EXPECT_FALSE(ReadFontHandle(0, f));
    win::HBRUSH brush = win::CreateSolidBrush(0);
    EXPECT_FALSE(ReadFontHandle(brush, f)) << "not a font";
    win::DeleteObject(brush);
}

TEST(Graphics, ACanvasKeepsItsPenPositionAndHandle) {
    TCanvas c;
    EXPECT_EQ(c.Handle(), 0u);
    c.SetHandle(77);
    EXPECT_EQ(c.Handle(), 77u);
    c.MoveTo(3, 4);
    c.LineTo(10, 20);
    EXPECT_EQ(c.PenPos().x, 10);
    EXPECT_EQ(c.PenPos().y, 20);
    c.Pen().SetMode(pmXor);
    c.Pen().SetWidth(-1);
    EXPECT_EQ(c.Pen().Width(), 0);
    EXPECT_GT(c.TextWidth("abc"), c.TextWidth("a"));
    TPicture p;
    EXPECT_EQ(p.Graphic(), nullptr);
    p.Bitmap().SetSize(5, 6);
    EXPECT_EQ(p.Width(), 5);
}

}  // namespace
