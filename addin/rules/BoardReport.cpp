/*
 * Gathers placement statistics of the board, shows them in a dialog and writes them as a text
 * report. FormActivate recomputes the totals below from the model's lists and puts them into the
 * labels. ReportLines takes many of its figures back from those labels and adds the unplaced
 * counts and the rules, so it depends on an earlier activation. bEditClick joins the lines, writes
 * them to disk and asks the host to open the result. A small second form opens the congestion
 * summary.
 */
#include "addin/rules/BoardReport.h"

#include "addin/analysis/CongestionSummary.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/Parameters.h"
#include "addin/model/Clock.h"
#include "addin/model/FileUtils.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/Placement.h"
#include "addin/model/Units.h"
#include "addin/rules/DialogParts.h"
#include "addin/rules/RuleSettings.h"

#include <algorithm>

namespace tarnvell {


// Internal units per reported length unit. Both this and the suffix are set again from the current
// unit at each activation, before anything is formatted with them.
double ReportScale = 1000000;
std::string ReportUnitSuffix = " \"";
int32_t BigCompCount = 0;
int32_t SmallCompCount = 0;
int32_t DecouplingCompCount = 0;
// The unplaced counts have no label in the dialog; ReportLines prints them straight from here.
int32_t UnplacedCount = 0;
int32_t UnplacedBigCount = 0;
int32_t UnplacedSmallCount = 0;
int32_t UnplacedDecouplingCount = 0;
// In squared internal units, as are TopArea and BottomArea. Share and LitBars divide by it, so it
// has to be set before they are called.
double BoardArea = 0;
int32_t TotalPadCount = 0;
int32_t EquivalentICs = 0;
// Sums over the components that are not capped at the board area, so a share can exceed 100
// percent.
double TopArea = 0;
double BottomArea = 0;
double ReportNetLength = 0;
int32_t ReportViaCount = 0;

TReportForm* ReportForm = nullptr;
TMemoForm* MemoForm = nullptr;

namespace {

vcl::TLabel* TitleLabel(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top, const char* text) {
    return AddControl<vcl::TLabel>(owner, parent, "", left, top, 0, 0, text);
}

// Created without a caption; FormActivate writes the text.
vcl::TLabel* ValueLabel(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top) {
    return AddControl<vcl::TLabel>(owner, parent, name, left, top, 0, 0);
}

vcl::TCheckBox* Option(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int top, const char* text) {
    auto* box = AddControl<vcl::TCheckBox>(owner, parent, name, 12, top, 200, 17, text);
    // Sections start ticked, and FormActivate does not touch the boxes, so a choice survives a new
    // activation of the same form.
    box->SetChecked(true);
    return box;
}

// A share of the board in percent; 0 for a board without area.
double Share(double area, double factor) { return BoardArea > 0 ? area * factor / BoardArea : 0; }

int LitBars(double area) {
    if (BoardArea <= 0) return 0;
    // Rounds to the nearest tenth and lights one bar more: 34 percent gives 3 + 1 = 4 bars, and an
    // area of 0 still lights one. The clamp keeps a crowded side at 10, the number of bars there
    // are.
    return static_cast<int>(std::clamp<int64_t>(Rounded(area * 10 / BoardArea) + 1, 0, 10));
}

}  // namespace

// Joins the names with commas and starts a new line once the current one has passed 72 characters.
// The length is tested after a name is added, so a line can run over 72 but a name is never split.
// An empty list still gives one line of blanks.
std::vector<std::string> MemberLines(const vcl::TStringList& members) {
    std::vector<std::string> lines;
    std::string buffer = "   ";
    for (int i = 0; i < members.Count(); ++i) {
        buffer += members.Strings(i);
        // Leaving before the separator and the length test keeps a comma off the end and makes
        // sure the last line is pushed only once, after the loop.
        if (i == members.Count() - 1) break;
        buffer += ", ";
        if (buffer.size() > 72) {
            lines.push_back(buffer);
            buffer = "   ";
        }
    }
    lines.push_back("   " + buffer);
    return lines;
}

TReportForm::TReportForm(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("ReportForm");
    SetCaption("Placement report");
    BorderStyle = vcl::bsDialog;
    BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    Position = vcl::poScreenCenter;
    SetClientWidth(470);
    SetClientHeight(372);
    Pages = AddControl<vcl::TTabbedNotebook>(this, this, "Pages", 0, 0, 470, 334);
    vcl::TTabPage* form = Pages->AddPage("Form Factor");
    vcl::TTabPage* options = Pages->AddPage("Report Options");

    auto* comps = AddControl<vcl::TGroupBox>(this, form, "gbComponents", 8, 6, 220, 110, "Component Statistics");
    TitleLabel(this, comps, 10, 20, "Total number of components:");
    lTotalC = ValueLabel(this, comps, "lTotalC", 180, 20);
    TitleLabel(this, comps, 10, 42, "Big components:");
    lBigC = ValueLabel(this, comps, "lBigC", 180, 42);
    TitleLabel(this, comps, 10, 64, "Small components:");
    lDiscrC = ValueLabel(this, comps, "lDiscrC", 180, 64);
    TitleLabel(this, comps, 10, 86, "Equivalent IC's");
    lEqui = ValueLabel(this, comps, "lEqui", 180, 86);

    auto* nets = AddControl<vcl::TGroupBox>(this, form, "gbNets", 236, 6, 222, 110, "Net Statistics");
    TitleLabel(this, nets, 10, 20, "Total Manhattan length:");
    lNlength = ValueLabel(this, nets, "lNlength", 10, 38);
    TitleLabel(this, nets, 10, 60, "Estimated number of vias:");
    lNVias = ValueLabel(this, nets, "lNVias", 10, 78);

    auto* factor = AddControl<vcl::TGroupBox>(this, form, "gbFormFactor", 8, 122, 450, 176, "Form Factor");
    TitleLabel(this, factor, 10, 20, "Board size:");
    BoardX = ValueLabel(this, factor, "BoardX", 110, 20);
    TitleLabel(this, factor, 200, 20, "x");
    BoardY = ValueLabel(this, factor, "BoardY", 216, 20);
    lBoardSurf = ValueLabel(this, factor, "lBoardSurf", 320, 20);
    TitleLabel(this, factor, 10, 44, "Area of top components:");
    AreaTop = ValueLabel(this, factor, "AreaTop", 196, 44);
    TitleLabel(this, factor, 10, 66, "Area of bottom components:");
    AreaBot = ValueLabel(this, factor, "AreaBot", 196, 66);
    lPercenTop = ValueLabel(this, factor, "lPercenTop", 10, 92);
    gDensityTop = AddControl<TBarGraf>(this, factor, "gDensityTop", 110, 90, 200, 16);
    lPercenBot = ValueLabel(this, factor, "lPercenBot", 10, 114);
    gDensityBot = AddControl<TBarGraf>(this, factor, "gDensityBot", 110, 112, 200, 16);
    for (TBarGraf* bar : {gDensityTop, gDensityBot}) bar->SetNbElements(10);
    lPercent = ValueLabel(this, factor, "lPercent", 320, 102);
    Label12 = ValueLabel(this, factor, "Label12", 10, 146);
    lEquiS = ValueLabel(this, factor, "lEquiS", 200, 146);

    auto* stats = AddControl<vcl::TGroupBox>(this, options, "gbStatistics", 8, 6, 220, 90, "Statistics");
    RepComp = Option(this, stats, "RepComp", 20, "Component Statistics");
    RepForm = Option(this, stats, "RepForm", 42, "Form Factor");
    RepNet = Option(this, stats, "RepNet", 64, "Net Statistics");
    auto* rules = AddControl<vcl::TGroupBox>(this, options, "gbRules", 236, 6, 222, 134, "Rules");
    RepGen = Option(this, rules, "RepGen", 20, "General Rules");
    RepRefClass = Option(this, rules, "RepRefClass", 42, "Component Classes");
    RepNetclass = Option(this, rules, "RepNetclass", 64, "Net Classes");
    RepDecoup = Option(this, rules, "RepDecoup", 86, "Decoupling Capacitor");
    RepFoot = Option(this, rules, "RepFoot", 108, "Footprint Rules");
    dialog_parts::Note(this, options, 8, 150, 450, 40,
                       "The report is written beside the board and opened in the text editor.");

    Button1 = AddControl<vcl::TButton>(this, this, "Button1", 300, 341, 75, 25, "Close");
    // Esc closes the dialog without a report, while Enter presses bEdit and writes one.
    Button1->Cancel = true;
    bEdit = AddControl<vcl::TButton>(this, this, "bEdit", 384, 341, 75, 25, "Report");
    bEdit->Default = true;
    Button1->OnClick = vcl::Method(this, &TReportForm::Button1Click);
    bEdit->OnClick = vcl::Method(this, &TReportForm::bEditClick);
    // The labels get their figures through this handler alone; the constructor computes nothing.
    OnActivate = vcl::Method(this, &TReportForm::FormActivate);
}

TReportForm::~TReportForm() {
    // Clears the global only when it refers to this instance, so no pointer to a destroyed form
    // stays behind.
    if (ReportForm == this) ReportForm = nullptr;
}

void TReportForm::FormActivate(vcl::TObject*) {
    bEdit->SetVisible(true);
    SetCaption(BoardFileName + " placement report");
    // Dividing by this gives inches, which are then passed to FormatLength as if they were mil.
    // That works in both units, since an inch is 0.0254 m just as a mil is 0.0254 mm: 10 inches
    // come out as 10.000 for "mil" and as 0.254, now metres, for "mm". The suffix has to follow
    // the same choice.
    ReportScale = static_cast<double>(UnitScale) * 1000;
    ReportUnitSuffix = UnitName == "mil" ? " \"" : " m";

    // The form can be activated more than once, so the counts start again from zero each time.
    BigCompCount = SmallCompCount = DecouplingCompCount = 0;
    UnplacedCount = UnplacedBigCount = UnplacedSmallCount = UnplacedDecouplingCount = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        const bool unplaced = !c->Placed;
        if (unplaced) ++UnplacedCount;
        // Size is tested first, so a big part that is also a decoupling member counts as big only.
        // Each component lands in exactly one group.
        if (c->Footprint && c->Footprint->SizeClass == 1) {
            ++BigCompCount;
            if (unplaced) ++UnplacedBigCount;
        } else if (c->DecouplingMember) {
            ++DecouplingCompCount;
            if (unplaced) ++UnplacedDecouplingCount;
        } else {
            ++SmallCompCount;
            if (unplaced) ++UnplacedSmallCount;
        }
    }
    lTotalC->SetCaption(std::to_string(CompList ? CompList->Count() : 0));
    lBigC->SetCaption(std::to_string(BigCompCount));
    // Decoupling members are not included here. Of 100 components with 10 big and 30 decoupling
    // ones, this label shows 60.
    lDiscrC->SetCaption(std::to_string(SmallCompCount));

    BoardArea = RectAreaWithMargin(BoardRect, 0);
    // The conversion to double comes before the subtraction, so the difference cannot overflow an
    // integer.
    const double w = static_cast<double>(BoardRect.x2) - BoardRect.x1, h = static_cast<double>(BoardRect.y2) - BoardRect.y1;
    BoardX->SetCaption(FormatLength(3, w / ReportScale) + ReportUnitSuffix);
    BoardY->SetCaption(FormatLength(3, h / ReportScale) + ReportUnitSuffix);

    TotalPadCount = 0;
    TopArea = BottomArea = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        if (c->Footprint) TotalPadCount += c->Footprint->PadCount;
        // A placed part counts on the side it is on; an unplaced one counts on the bottom only if
        // its layer mode is 2, otherwise on top.
        const bool bottom = c->Bottom || (!c->Placed && GetCompLayerMode(c) == 2);
        // Half the clearance goes to each part, so two neighbours together account for one whole
        // clearance. An odd value is cut: 15 gives 7.
        const int32_t m = GetCompClearance(c) / 2;
        const double own = RectAreaWithMargin(c->Rect, m);
        const double other = SumPadArea(c, m, true);
        (bottom ? BottomArea : TopArea) += own;
        // Parts whose pads are not all SMD take up room on the opposite side too, where only the
        // pad area counts and not the whole outline. A part without a footprint adds nothing
        // there.
        if (c->Footprint && !c->Footprint->AllSmd) (bottom ? TopArea : BottomArea) += other;
    }
    // An area has to be divided by the scale twice, once for each dimension.
    const auto area = [](double a) { return FormatAreaTrim(3, a / ReportScale / ReportScale); };
    lBoardSurf->SetCaption(area(BoardArea));
    AreaTop->SetCaption(area(TopArea));
    AreaBot->SetCaption(area(BottomArea));
    // Pads are expressed as 14-pad ICs, rounded to the nearest whole number: 20 pads give 27 / 14
    // = 1, and 21 pads give 28 / 14 = 2.
    EquivalentICs = (TotalPadCount + 7) / 14;
    lEqui->SetCaption(std::to_string(EquivalentICs));
    lPercenTop->SetCaption("Top  : " + FormatReal(0, Share(TopArea, 100)) + "%");
    lPercenBot->SetCaption("Bottom : " + FormatReal(0, Share(BottomArea, 100)) + "%");
    // The factor 50 gives the mean of both sides: with 40 percent on top and 20 percent on the
    // bottom it shows 30.
    lPercent->SetCaption("Average : " + FormatReal(0, Share(TopArea + BottomArea, 50)) + "%");
    gDensityTop->SetNbElements(10);
    gDensityTop->SetNbElementsOn(LitBars(TopArea));
    gDensityBot->SetNbElements(10);
    gDensityBot->SetNbElementsOn(LitBars(BottomArea));
    if (UnitName != "mil") {
        Label12->SetCaption("Equivalent IC's per dm2 :");
        // Takes 1000000 internal units to the inch, hence 1e12 to the square inch, and 0.254 dm to
        // the inch. For 10 equivalent ICs on 4 square inches this is 10 / (4 * 0.064516), about
        // 38.75 per dm2. A board without area gives 0 instead of a division by zero.
        lEquiS->SetCaption(FormatReal(1, BoardArea > 0 ? EquivalentICs * 1e12 / (BoardArea * 0.254 * 0.254) : 0));
    } else {
        Label12->SetCaption("Equivalent IC's per sqin :");
        lEquiS->SetCaption(FormatReal(1, BoardArea > 0 ? EquivalentICs * ReportScale * ReportScale / BoardArea : 0));
    }

    ReportNetLength = 0;
    ReportViaCount = 0;
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        // The length and the via estimate are stored with each net; they are only summed here, so
        // they are as current as the last calculation that set them.
        ReportNetLength += net->Length;
        ReportViaCount += net->ViaEstimate;
    }
    lNlength->SetCaption(FormatLength(DisplayDecimals, ReportNetLength / ReportScale) + ReportUnitSuffix);
    lNVias->SetCaption(std::to_string(ReportViaCount));
}

// The heading and the technology file line are written whatever is ticked; each further section
// depends on its check box. Figures taken from captions are already formatted and carry their
// unit, so the text agrees with the dialog.
std::vector<std::string> TReportForm::ReportLines() const {
    std::vector<std::string> out;
    auto line = [&](std::string s) { out.push_back(std::move(s)); };
    auto members = [&](const vcl::TStringList& list) {
        // The returned vector lives until the loop ends, so its strings can be moved out instead
        // of copied.
        for (std::string& l : MemberLines(list)) line(std::move(l));
    };
    // ReportScale is a double, so the division keeps the fraction. With a scale of 1000000 and the
    // unit "mil", 25000 gives 0.0250. No unit suffix is added.
    const auto length = [](int32_t v) { return FormatLength(4, v / ReportScale); };
    line("-----------------  Board : " + BoardFileName + " ( " + DateToStr(Now()) + " )   ------------------------");
    line("");
    line(TecFileName.empty() ? "- No technology file defined" : "- Technology file : " + TecFileName);
    if (RepComp->Checked()) {
        line("Total number of components : " + lTotalC->Caption());
        line("            big components : " + lBigC->Caption());
        line("      discretes components : " + lDiscrC->Caption());
        line("      component equivalent : " + lEqui->Caption());
        line("");
        line(" Total components unplaced : " + std::to_string(UnplacedCount));
        line("            big components : " + std::to_string(UnplacedBigCount));
        line("                 discretes : " + std::to_string(UnplacedSmallCount));
        line("                decoupling : " + std::to_string(UnplacedDecouplingCount));
        line("");
    }
    if (RepForm->Checked()) {
        line(" Board surface : " + lBoardSurf->Caption());
        line(" Surface needed for components on top    : " + AreaTop->Caption());
        line(" Surface needed for components on Bottom : " + AreaBot->Caption());
        line("");
        // The caption brings its own "Average : " and percent sign, which is why the text before
        // it ends in a comma.
        line(" Percentage of the board used,   " + lPercent->Caption());
        line("");
        // Must test the unit in the same way as FormActivate, which computed lEquiS for square
        // decimetres or square inches.
        line((UnitName != "mil" ? " Number of equivalent components per square decimetre : "
                                : " Number of equivalent components per square inches : ") +
             lEquiS->Caption());
    }
    if (RepNet->Checked()) {
        line("");
        line(" Estimated net length : " + lNlength->Caption());
        line(" Estimated via count  : " + lNVias->Caption());
    }
    if (RepGen->Checked()) {
        line("");
        line("--- General rules ---");
        line("   Clearance for big components : " + length(LargeCompClearance));
        line("   Clearance for discretes      : " + length(SmallCompClearance));
        line("   Layer     : " + LayerName(PrefLayer));
        line("   Direction : " + DirectionName(PrefDirection));
        line("   Nudge     : " + length(NudgeStep));
        line("   Grid      : " + length(GridStep));
    }
    if (RepRefClass->Checked()) {
        line("");
        line("--- Reference Classes ---");
        for (TCompClassRec* cls : Items<TCompClassRec>(CompClassList)) {
            line(" - " + cls->Name + " : " + cls->Description);
            // A clearance, layer or direction of 0 gets no line, so a class lists only the
            // settings it has.
            if (cls->Clear > 0) line("   Clearance : " + std::to_string(cls->Clear));
            if (cls->Layer != 0) line("   " + LayerName(cls->Layer));
            if (cls->Direction != 0) line("   " + DirectionName(cls->Direction));
            line("   " + std::to_string(cls->Members.Count()) + " references :");
            members(cls->Members);
        }
    }
    if (RepNetclass->Checked()) {
        line("");
        line("--- Net Classes ---");
        for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList)) {
            line(" - " + cls->Name + " : " + cls->Description);
            if (cls->Display) line("  Visible");
            line("   " + std::to_string(cls->Members.Count()) + " nets :");
            members(cls->Members);
        }
    }
    if (RepDecoup->Checked()) {
        line("");
        line("--- Decoupling capacitors ---");
        for (TCompClassRec* group : Items<TCompClassRec>(DecouplingList)) {
            line(" - " + group->Name + " : " + group->Description);
            if (group->Clear > 0) line("   Clearance : " + std::to_string(group->Clear));
            line("   Power net : " + group->PowerNet);
            // In a decoupling group Direction is read as a site through SiteName, not as a
            // direction through DirectionName as in the component classes. A site without a name
            // gets no line.
            if (const std::string site = SiteName(group->Direction); !site.empty()) line("   " + site);
            line("   " + std::to_string(group->Members.Count()) + " references :");
            members(group->Members);
        }
    }
    if (RepFoot->Checked()) {
        line("");
        line("--- Footprints ---");
        // A negative RuleClear leaves the footprint out. Unlike the class clearances above, a
        // value of 0 is listed.
        for (TFootprintRec* fp : Items<TFootprintRec>(FootprintList))
            if (fp->RuleClear >= 0)
                line("   " + fp->Name + "(" + fp->RuleDescription + ") : " + std::to_string(fp->RuleClear) + ", " +
                     LayerName(fp->RuleLayer) + ", " + DirectionName(fp->RuleDirection));
    }
    return out;
}

void TReportForm::bEditClick(vcl::TObject*) {
    // The report takes the board's file name with the extension rep, so main.pcb gives main.rep.
    const std::string path = ReplaceFileExt("rep", BoardFileName);
    std::string text;
    for (const std::string& l : ReportLines()) text += l + "\r\n";
    // The host is asked to open the file only if writing it succeeded. The dialog closes in either
    // case.
    if (WriteTextFile(path, text)) {
        std::string parameters;
        SetParameterValue(parameters, "DocumentType", "Text");
        SetParameterValue(parameters, "FileName", path);
        RunServerProcess("Client:OpenDocument", &parameters, 0, 0);
    }
    Close();
}

void TReportForm::Button1Click(vcl::TObject*) { Close(); }

TMemoForm::TMemoForm(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("MemoForm");
    SetBounds(200, 100, 300, 200);
}

TMemoForm::~TMemoForm() {
    if (MemoForm == this) MemoForm = nullptr;
}

void TMemoForm::bSumClick(vcl::TObject*) {
    // Without a summary form the click does nothing.
    if (!CongForm) return;
    // CongTryFirst affects only the caption; the summary is shown either way, and ShowModal
    // returns once it is closed.
    if (!CongTryFirst) CongForm->SetCaption("Congestion Summary (Nothing Done)");
    CongForm->ShowModal();
}

}  // namespace tarnvell
