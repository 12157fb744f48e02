/*
 * Builds a small dialog in code and fills it with a verdict on a congestion analysis. The
 * constructor lays out a panel with a text box and four hidden pictures, each painted once into
 * its own bitmap, and FormCreate sets the message texts. ShowVerdict maps a number to one message
 * and one picture, then hands the message to AddAdvice, which splits it into lines. It first
 * undoes what the call before left, so one form serves any number of verdicts.
 */
#include "addin/analysis/Advisor.h"

#include "platform/vcl/Graphics.h"

namespace tarnvell {

// Does not own the form: it points to the advisor made last and goes back to null when that form
// is destroyed.
TAdvisorMemo* AdvisorMemo = nullptr;

namespace {

enum class TMood { Worry, Happy, Concern, Stunt };

constexpr int PanelWidth = 438;
constexpr int PictureHeight = 240;

// A plain figure whose mouth and brows tell the mood.
void PaintFigure(vcl::TBitmap& bitmap, int width, TMood mood) {
    bitmap.SetSize(width, PictureHeight);
    vcl::TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(vcl::clWhite);
    c.FillRect(vcl::TRect{0, 0, width, PictureHeight});
    // The figure keeps 90 from the right edge, so in a bitmap 184 wide its centre is at 94 and in
    // one 331 wide at 241, with the extra width blank on its left.
    const int cx = width - 90;
    c.Pen().SetColor(vcl::clNavy);
    c.Pen().SetWidth(3);
    c.Brush().SetColor(0x80C0FF);
    c.Ellipse(cx - 60, 30, cx + 60, 160);                  // head
    c.Rectangle(cx - 50, 170, cx + 50, PictureHeight - 4);  // coat
    c.Brush().SetColor(vcl::clNavy);
    c.Ellipse(cx - 30, 75, cx - 16, 89);
    c.Ellipse(cx + 16, 75, cx + 30, 89);
    switch (mood) {
        case TMood::Happy:
            // An arc runs counter-clockwise from its first point to its second: from left to right
            // it takes the lower half, a smile.
            c.Arc(cx - 35, 90, cx + 35, 140, cx - 35, 115, cx + 35, 115);
            break;
        case TMood::Worry:
            c.MoveTo(cx - 25, 125);
            c.LineTo(cx + 25, 125);
            break;
        case TMood::Concern:
            // Started at the right, the arc takes the upper half, a frown.
            c.Arc(cx - 30, 118, cx + 30, 150, cx + 30, 134, cx - 30, 134);
            c.MoveTo(cx - 34, 66);
            c.LineTo(cx - 14, 72);
            c.MoveTo(cx + 34, 66);
            c.LineTo(cx + 14, 72);
            break;
        case TMood::Stunt:
            c.Brush().SetColor(vcl::clBlack);
            c.Ellipse(cx - 14, 112, cx + 14, 144);
            c.MoveTo(cx - 40, 56);
            c.LineTo(cx - 12, 48);
            c.MoveTo(cx + 40, 56);
            c.LineTo(cx + 12, 48);
            break;
    }
}

vcl::TImage* Picture(TAdvisorMemo* form, const char* name, int width, TMood mood) {
    auto* image = new vcl::TImage(form);
    image->SetName(name);
    image->SetParent(form->Panel1);
    // Right-aligned with a margin of 4: a width of 184 starts at 438 - 4 - 184 = 250, just past
    // the text box, which ends at 247.
    image->SetBounds(PanelWidth - 4 - width, 4, width, PictureHeight);
    PaintFigure(image->Picture().Bitmap(), width, mood);
    image->SetVisible(false);
    return image;
}

}  // namespace

TAdvisorMemo::TAdvisorMemo(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("AdvisorMemo");
    BorderStyle = vcl::bsDialog;
    SetBounds(200, 150, PanelWidth + 8, 320);
    SetClientWidth(PanelWidth);
    SetClientHeight(290);

    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(0, 0, PanelWidth, 248);
    Panel1->SetColor(vcl::clWhite);
    Panel1->SetCaption("");

    advmemo = new vcl::TMemo(this);
    advmemo->SetName("advmemo");
    advmemo->SetParent(Panel1);
    advmemo->SetBounds(4, 4, 243, 239);
    advmemo->ReadOnly = true;
    advmemo->BorderStyle = vcl::bsNone;
    advmemo->Alignment = vcl::taCenter;
    advmemo->WordWrap = true;
    advmemo->Font().SetName("Britannic Bold");
    advmemo->Font().SetHeight(16);
    advmemo->Font().SetColor(vcl::clNavy);
    advmemo->Font().SetStyle(vcl::TFontStyles{vcl::fsBold});

    OrloWorry = Picture(this, "OrloWorry", 184, TMood::Worry);
    OrloHappy = Picture(this, "OrloHappy", 184, TMood::Happy);
    OrloConcern = Picture(this, "OrloConcern", 184, TMood::Concern);
    OrloStunt = Picture(this, "OrloStunt", 331, TMood::Stunt);

    bOk = new vcl::TButton(this);
    bOk->SetName("bOk");
    bOk->SetParent(this);
    bOk->SetBounds(PanelWidth / 2 - 38, 256, 75, 25);
    bOk->SetCaption("OK");
    bOk->ModalResult = vcl::mrOk;
    // Enter and Esc both press this button, so either key closes the modal box with mrOk.
    bOk->Default = true;
    bOk->Cancel = true;

    OnCreate = vcl::Method(this, &TAdvisorMemo::FormCreate);
}

TAdvisorMemo::~TAdvisorMemo() {
    // The test keeps the pointer to a newer advisor when an older one is destroyed after it.
    if (AdvisorMemo == this) AdvisorMemo = nullptr;
}

// The messages are empty until this handler has run, so ShowVerdict must come after it.
void TAdvisorMemo::FormCreate(vcl::TObject*) {
    NoBoard = "Why don't you load a database first !";
    NoAnalysis = "You should run \"Congestion analysis\" to get my advice !";
    Horrified = "Your advisor is horryfied:\rWhere did you get such rules ?";
    ReallyWorried =
        "Your advisor is really worried: \r"
        "It is impossible to route this design as it is. You need 2 more layers or finer lines. \r"
        " Are you sure of your set up ?\r"
        "Try the \"Tune\" command";
    Worried =
        "Your advisor is worried: \r"
        "That one will be very tough, you will probably not be able to finish it by hand in a reasonable time.\r"
        "Check the gap between components or relax a little bit the clearanceTry the \"Tune\" command";
    Concerned =
        "Your advisor is concerned: \r"
        "That one will be very tough but you will probably be able to finish it by hand in less than one day.";
    Feeling =
        "Your advisor's feeling :\r"
        "That one will be quite difficult,but you will probably be able to finish it by hand in a couple of hours.";
    Happy = "Your advisor is happy :\rThis design will route quite easily.";
    SetCaption("Dr Zibbo");
}

void TAdvisorMemo::ShowVerdict(int32_t value) {
    // The full width has to be restored here, because a value below 96 narrows the box for the
    // wide picture.
    advmemo->SetBounds(4, 4, 243, 239);
    advmemo->SetVisible(true);
    advmemo->Lines().Clear();
    for (vcl::TImage* image : {OrloWorry, OrloHappy, OrloConcern, OrloStunt}) image->SetVisible(false);
    // The worried picture stands unless a branch replaces it: -1, -2, 98 and 99 choose only a
    // message.
    vcl::TImage* picture = OrloWorry;
    const std::string* message = nullptr;
    if (value == -1) {
        message = &NoBoard;
    } else if (value == -2) {
        message = &NoAnalysis;
    } else if (value < 96) {
        picture = OrloStunt;
        // Ends the text at 4 + 98 = 102, since the picture 331 wide starts at 103.
        advmemo->SetWidth(98);
        message = &Horrified;
    } else if (value == 96) {
        picture = OrloConcern;
        message = &ReallyWorried;
    } else if (value == 97) {
        picture = OrloConcern;
        message = &Worried;
    } else if (value == 98) {
        message = &Concerned;
    } else if (value == 99) {
        message = &Feeling;
    } else {
        picture = OrloHappy;
        message = &Happy;
    }
    picture->SetVisible(true);
    AddAdvice(*message);
}

void TAdvisorMemo::AddAdvice(std::string_view text) {
    for (;;) {
        const size_t end = text.find('\r');
        advmemo->Lines().Add("");
        // "A\rB" gives four lines: an empty one, " A", an empty one, " B". Without a further
        // carriage return, end is npos and substr takes the whole rest.
        advmemo->Lines().Add(" " + std::string(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void CreateAdvisor(vcl::TComponent* owner) { AdvisorMemo = vcl::CreateForm<TAdvisorMemo>(owner); }

}  // namespace tarnvell
