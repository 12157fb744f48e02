// The placer panel: the add-in's one toolbox panel, made when the server
// module starts, together with the program INI file that it opens. It lists
// the board's components in seven views (the placement tree, large, small,
// decoupling capacitors, unplaced, classes, rule-check errors), starts the
// placement of the selected component or of one after the other, jumps to
// rule errors and repairs them, and shows the net length with two gauges.
//
// Contract:
// - The rows point into the board: tree nodes in the tree view, components
//   in views 1 to 5, rule errors in view 6. The panel holds the placement
//   tree as a holder: when the tree is replaced its rows are dropped, and
//   when the board is released every row goes. A row of view 6 whose error
//   has left DRCErrorList is treated as one without an error.
// - The outline's selection set in code fires nothing; a click of the user
//   runs Outline1Click.
// - Setting cbIncDis in code runs cbIncDisClick when its state changes, which
//   builds a new tree and ends in the tree view.
#pragma once

#include "addin/framework/ServerForms.h"
#include "platform/vcl/Outline.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TBitmap;
class TButton;
class TCheckBox;
class TComboBox;
class THeader;
class TLabel;
class TPanel;
class TScrollBar;
class TSpeedButton;
}  // namespace vcl

namespace tarnvell {

class TJauge;
struct TCompRec;
struct TDRCError;

constexpr const char* ProgramIniName = "Tarnivelle98.INI";
// What the folders of section "Directories" read when they are not set.
constexpr const char* DefaultFolder = "C:\\";

// The views of cbView, by row.
enum : int32_t {
    ViewTree = 0,
    ViewLarge = 1,
    ViewSmall = 2,
    ViewDecoupling = 3,
    ViewUnplaced = 4,
    ViewClasses = 5,
    ViewDrcErrors = 6,
};

class TZibboPanel : public TServerPanel {
public:
    explicit TZibboPanel(vcl::TComponent* owner);
    ~TZibboPanel() override;
    std::string ClassName() const override { return "TZibboPanel"; }

    // The outline row the panel works from; 0 for none.
    int32_t CurrentRow = 0;
    // Set by AttachPlacerPanel; nothing reads it.
    TServerWindow* Window = nullptr;

    void ShowNetLength();
    void RefreshGauges();
    void FillOutline();
    void PlaceNext();
    // Back to the tree view, the tree released, the outline empty.
    void ResetTree();

    void cbViewClick(vcl::TObject* sender);
    void sbSort0Click(vcl::TObject*) { SortClick(0); }
    void sbSort1Click(vcl::TObject*) { SortClick(1); }
    void sbSort2Click(vcl::TObject*) { SortClick(2); }
    void sbSort3Click(vcl::TObject*) { SortClick(3); }
    void hViewSized(vcl::TObject* sender, int section, int width);
    void Outline1Click(vcl::TObject* sender);
    void Outline1DrawItem(vcl::TWinControl* control, int index, vcl::TRect rect, vcl::TOwnerDrawState state);
    void ScrollBarHScroll(vcl::TObject* sender, vcl::TScrollCode code, int& position);
    void cbPartialClick(vcl::TObject* sender);
    void cbIncDisClick(vcl::TObject* sender);
    void bPlaceClick(vcl::TObject* sender);
    void bPlaceNextClick(vcl::TObject* sender);
    void bReseTLengthClick(vcl::TObject* sender);

    vcl::TPanel* Panel1 = nullptr;
    vcl::TComboBox* cbView = nullptr;
    vcl::TSpeedButton* sbSort0 = nullptr;
    vcl::TSpeedButton* sbSort1 = nullptr;
    vcl::TSpeedButton* sbSort2 = nullptr;
    vcl::TSpeedButton* sbSort3 = nullptr;
    vcl::THeader* hView = nullptr;
    vcl::TOutline* Outline1 = nullptr;
    vcl::TScrollBar* ScrollBarH = nullptr;
    vcl::TCheckBox* cbPartial = nullptr;
    vcl::TCheckBox* cbIncDis = nullptr;
    vcl::TButton* bPlace = nullptr;
    vcl::TButton* bPlaceNext = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* lNetlength = nullptr;
    TJauge* jLeng = nullptr;
    TJauge* jCong = nullptr;
    vcl::TButton* bReseTLength = nullptr;

    // The row's component: in the tree view its node's, in the rule-check
    // view its error's first; none for a class or group name.
    TCompRec* RowComponent(int row) const;
    // The row's error in the rule-check view while it is listed; else none.
    TDRCError* RowError(int row) const;
    // The rows were made for the tree's nodes, which are about to go.
    void DropRows();

private:
    void SortClick(int sortType);
    // Views 1 to 5 show the columns; the sort buttons only where sorting applies.
    void ShowControls(bool columns, bool sort, bool incDis, bool scrollBar);
    void FillTree();
    void FillSorted(int view);
    void FillGroups(vcl::TList* groups);
    void FillErrors();
    void AddRow(std::string_view text, void* data, bool nameRow);
    TCompRec* NextInList(int view);
    TCompRec* NextInClass();
    void AutoMove();
    bool NameRow(int row) const;

    int treeHandler_ = 0;
    // Rows that name a class or a group (views 3 and 5).
    std::vector<uint8_t> nameRows_;
};

// The one panel, nil before it is made and after it is freed.
extern TZibboPanel* ZibboPanel;
// 0 type, 1 reference, 2 footprint, 3 connections.
extern int32_t SortType;
// The view row the outline was last filled for.
extern int32_t CurrentView;
// The total ratsnest length taken by Reset.
extern double LengthReference;
// Place All in the classes view goes on to the next class name only while set.
extern uint8_t AtClassStart;

// The tree bitmaps, each a strip of three 12-pixel pictures (fixed, placed,
// unplaced), by TreeBitmap.
enum TreeBitmap : int {
    BitmapLarge,      // "ic_tree.bmp", kind 1
    BitmapCapacitor,  // "Cap_tree.bmp", kind 2
    BitmapSmall,      // "Res_tree.bmp", kind 3 and any other
    BitmapTransistor, // "PNP_tree.bmp", kind 6
    BitmapDiode,      // "Dio_tree.bmp", kind 4
    BitmapSinglePad,  // "Hol_tree.bmp", kind 7
    BitmapCoil,       // "Coi_tree.bmp", kind 5
    BitmapConnector,  // "Con_tree.bmp", kind 8
    BitmapClass,      // "IC_class.bmp", rows that are no component
    BitmapDrc,        // "IC_DRC.bmp", rows of the rule-check view
    TreeBitmapCount
};
vcl::TBitmap& TreeBitmaps(int which);
// The strip for a component kind.
int TreeBitmapOfKind(int32_t kind);

// Makes the panel (owned by the application), opens ProgramIni (in the
// Windows folder), reads the help and bitmap folders from it and loads the
// tree bitmaps from the bitmap folder.
void CreatePlacerPanel();
// Frees the panel and closes ProgramIni.
void FreePlacerPanel();
// The panel's window handle, 0 when there is no panel.
uint32_t GetPlacerPanelHandle();
void AttachPlacerPanel(TServerWindow* window);
// What a rule-check row shows beside the kind: the first designator, for a
// collision "/" and the second, for a clearance "/", the second, " : " and
// the depth with 3 decimals.
std::string DrcRowDetail(const TDRCError* error);
// The first row, from 1, whose text equals the text ignoring case; 1 when
// none does.
int FindOutlineItem(const vcl::TOutline* outline, std::string_view text);

// What the placement window asks of the panel; nothing without a panel.
// The outline shown again (the commands' prologue) or hidden (while a new
// tree root is chosen).
void PanelShowOutline();
void PanelHideOutline();
void PanelShowNetLength();
void PanelRefreshGauges();
// Fills the present view again (cbViewClick).
void PanelRefillView();
// The view list set to that row and the view filled.
void PanelShowView(int row);
// True when the view list shows that row.
bool PanelShowsView(int row);
void PanelResetTree();
void PanelPlaceNext();
// A board was read: the tree view filled, the length taken as reference and
// "Include small components" as the rules have it.
void PanelShowNewBoard();
// "Include small components" set in code (which rebuilds the tree when it
// changes).
void PanelSetIncludeSmall(bool include);
void PanelShowCongestionGauge(bool visible);

}  // namespace tarnvell
