#include "platform/vcl/Graphics.h"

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
    EXPECT_FALSE(ReadFontHandle(0x1234, b)) << "no font descriptions yet";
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
