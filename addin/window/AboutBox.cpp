/*
 * Builds the about box wholly in code, with its pictures painted into bitmaps, and switches it
 * between two layouts. The constructor creates the controls of both layouts at once. FormActivate
 * sets up the small one, and Panel1MouseDown changes to the tall one. Both handlers move the same
 * OkButton and toggle Panel1 against Image1, so a property that one of them changes has to be set
 * back by the other.
 */
#include "addin/window/AboutBox.h"

#include "addin/framework/FormBuilding.h"

namespace tarnvell {

TAboutBox* AboutBox = nullptr;

namespace {

void Fill(vcl::TBitmap& bitmap, int width, int height, vcl::TColor background) {
    bitmap.SetSize(width, height);
    vcl::TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(background);
    c.FillRect(vcl::TRect{0, 0, width, height});
}

// A board with a few placed parts and their connections.
void PaintProgramIcon(vcl::TBitmap& bitmap) {
    // Colours are written blue, green, red from the high byte down: 0x006000 is a dark green and
    // 0x00FFFF is yellow.
    Fill(bitmap, 113, 57, 0x006000);
    vcl::TCanvas& c = bitmap.Canvas();
    c.Pen().SetColor(0x00FFFF);
    c.MoveTo(22, 18);
    c.LineTo(56, 38);
    c.LineTo(90, 20);
    // The parts are drawn after the lines, so that their filled boxes cover the line ends: the
    // first line starts at (22, 18), the middle of the box from (10, 10) to (34, 26).
    c.Brush().SetColor(vcl::clBlack);
    c.Rectangle(10, 10, 34, 26);
    c.Rectangle(46, 30, 66, 46);
    c.Rectangle(80, 12, 102, 28);
}

void PaintLogo(vcl::TBitmap& bitmap) {
    Fill(bitmap, 177, 49, vcl::clNavy);
    vcl::TCanvas& c = bitmap.Canvas();
    c.Font().SetName("Times New Roman");
    c.Font().SetSize(20);
    c.Font().SetStyle(vcl::TFontStyles{vcl::fsBold, vcl::fsItalic});
    c.Font().SetColor(vcl::clYellow);
    // A clear brush keeps the text from painting a box of its own behind the letters.
    c.Brush().SetStyle(vcl::bsClear);
    c.TextOut(12, 8, "Tarnivelle");
}

void PaintHiddenPicture(vcl::TBitmap& bitmap) {
    Fill(bitmap, 369, 173, vcl::clBlack);
    vcl::TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(0x006000);
    // Odd circles sit 40 pixels lower than even ones. The last one, i = 5, spans x 300 to 344 and
    // y 80 to 124, inside the 369 by 173 picture.
    for (int i = 0; i < 6; ++i) c.Ellipse(20 + i * 56, 40 + (i % 2) * 40, 64 + i * 56, 84 + (i % 2) * 40);
}

}  // namespace

TAboutBox::TAboutBox(vcl::TComponent* owner) : TMyForm(owner) {
    SetBounds(0, 0, 376, 334);
    SetUpDialog(this, "AboutBox", "About Tarnivelle", 368, 304);
    Position = vcl::poScreenCenter;
    Font().SetName("System");
    Font().SetSize(10);

    Image1 = AddControl<vcl::TImage>(this, this, "Image1", 0, 12, 369, 173);
    PaintHiddenPicture(Image1->Picture().Bitmap());
    Panel2 = AddControl<vcl::TPanel>(this, this, "Panel2", 0, 208, 369, 57);
    Panel2->BevelOuter = vcl::bvNone;
    Panel2->BevelInner = vcl::bvLowered;
    Panel2->BevelWidth = 2;
    Panel2->Font().SetName("Times New Roman");
    Panel2->Font().SetStyle(vcl::TFontStyles{vcl::fsBold});
    Panel2->Font().SetColor(vcl::clNavy);
    Panel2->Font().SetSize(10);
    Label1 = AddControl<vcl::TLabel>(this, Panel2, "Label1", 12, 8, 340, 18, "Component placement for printed circuit boards");
    Label2 = AddControl<vcl::TLabel>(this, Panel2, "Label2", 12, 30, 340, 18, "Placement, rules and routability analysis");

    Panel1 = AddControl<vcl::TPanel>(this, this, "Panel1", 8, 8, 353, 142);
    Panel1->BevelInner = vcl::bvRaised;
    Panel1->BevelOuter = vcl::bvLowered;
    ProgramIcon = AddControl<vcl::TImage>(this, Panel1, "ProgramIcon", 8, 8, 113, 57);
    PaintProgramIcon(ProgramIcon->Picture().Bitmap());
    lVersion = AddControl<vcl::TLabel>(this, Panel1, "lVersion", 192, 72, 100, 18, "Version 3.10");
    lVersion->Font().SetName("Arial");
    lVersion->Font().SetStyle(vcl::TFontStyles{vcl::fsBold});
    lVersion->Font().SetSize(10);
    Label3 = AddControl<vcl::TLabel>(this, Panel1, "Label3", 88, 112, 240, 20, "Placement made plain");
    Label3->Font().SetName("Arial");
    Label3->Font().SetStyle(vcl::TFontStyles{vcl::fsBold, vcl::fsItalic});
    Label3->Font().SetSize(12);
    Image2 = AddControl<vcl::TImage>(this, Panel1, "Image2", 152, 8, 177, 49);
    PaintLogo(Image2->Picture().Bitmap());
    // In spite of its name the handler is attached to the logo, not to Panel1.
    Image2->OnMouseDown = vcl::Method(this, &TAboutBox::Panel1MouseDown);

    OkButton = AddControl<vcl::TButton>(this, this, "OkButton", 48, 272, 75, 25, "Ok");
    OkButton->Font().SetName("Arial");
    OkButton->Font().SetSize(10);
    OkButton->ModalResult = vcl::mrOk;
    // Enter and Escape both press this button, and its ModalResult closes the box.
    OkButton->Default = true;
    OkButton->Cancel = true;

    OnActivate = vcl::Method(this, &TAboutBox::FormActivate);
}

TAboutBox::~TAboutBox() { ForgetForm(AboutBox, this); }

void TAboutBox::FormActivate(vcl::TObject*) {
    // Panel1 ends at 8 + 142 = 150, so the button at 160 stands just below it. Panel2 is not
    // hidden: starting at 208 it falls at the bottom edge of the 220 high form.
    OkButton->SetTop(160);
    SetHeight(220);
    SetWidth(376);
    Panel1->SetVisible(true);
    Image1->SetVisible(false);
}

void TAboutBox::Panel1MouseDown(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState shift, int, int) {
    if (!shift.Contains(vcl::ssShift) || !shift.Contains(vcl::ssAlt)) return;
    SetHeight(331);
    SetWidth(376);
    Panel1->SetVisible(false);
    // Panel2 ends at 208 + 57 = 265, which puts the button below the credits.
    OkButton->SetTop(274);
    Image1->SetVisible(true);
    Image1->SetHeight(173);
}

}  // namespace tarnvell
