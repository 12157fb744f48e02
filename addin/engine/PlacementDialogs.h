// The three dialogs of the placement engine: the options of the automatic
// placement, the choice offered when a moved part is dropped onto others,
// and the typed position of a part or of the user origin.
//
// Contract:
// - The document window makes them once (CreatePlacementDialogs) as its own
//   components; each is then held in its global until it is freed. Their
//   controls keep their state from one showing to the next.
// - Controls carry the names below, by which scripts and tests drive them.
// - A typed coordinate is checked when its field is left or Enter is
//   pressed in it, and only when it was typed since the field was filled. A
//   text that is no number, or whose value in internal units lies beyond
//   +-1,000,000,000, is answered with the box "Coordinate X error : " (or
//   Y) and the typed text; the value stays as it was, and while the field
//   holds the refused text the dialog stays open.
#pragma once

#include "addin/framework/ServerForms.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

namespace tarnvell {

// "Auto Place options". Place ends it with 1, Cancel with 2. When it closes
// with Place, AutoPlaceOptions (PlaceOptions.h) takes the state of its
// boxes; at every close, ExtraSpacePercent takes the hidden edit's number
// (50 for a text that is no number or a value outside 1 to 99).
class TAutoPlaceMenu : public TMyForm {
public:
    explicit TAutoPlaceMenu(vcl::TComponent* owner);
    ~TAutoPlaceMenu() override;
    std::string ClassName() const override { return "TAutoPlaceMenu"; }

    vcl::TGroupBox* gbComponents;
    vcl::TCheckBox* cbLarge;
    vcl::TCheckBox* cbDiscrete;
    vcl::TCheckBox* cbDecoup;
    vcl::TRadioGroup* rgPost;
    vcl::TRadioGroup* rgAlgo;
    vcl::TGroupBox* gbErrors;
    vcl::TCheckBox* cbEClear;
    vcl::TCheckBox* cbEColl;
    vcl::TCheckBox* cbEKeepout;
    vcl::TEdit* eExtraSpace;
    vcl::TButton* PlaceBtn;
    vcl::TButton* CancelBtn;

    // The hidden edit takes ExtraSpacePercent.
    void FormCreate(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
};

// The choice when a moved part lands on others: "Splash" (1) keeps the
// parts pushed aside, "Place" (7) lays it over them, "Cancel" (2) takes the
// move back.
class TBtnBottomDlg : public TMyForm {
public:
    explicit TBtnBottomDlg(vcl::TComponent* owner);
    ~TBtnBottomDlg() override;
    std::string ClassName() const override { return "TBtnBottomDlg"; }
    static constexpr vcl::TModalResult PlaceResult = 7;

    vcl::TImage* BiPict1;
    vcl::TImage* BiPict2;
    vcl::TImage* BiPict3;
    vcl::TBitBtn* OKBtn;
    vcl::TBitBtn* PlaceBtn;
    vcl::TBitBtn* CancelBtn;

    // BiPict1 with "Splash" enabled when the parts in the way could all be
    // pushed clear, else BiPict3 with "Splash" disabled.
    void ShowPushResult(bool allPushedClear);
    // Caption "Select an option"; the focus on "Splash", or on "Place" when
    // "Splash" is disabled.
    void FormActivate(vcl::TObject* sender);
};

// The typed position of the current part (CurrentDesignator), or with
// DefineOrigin of the user origin. After OK, PosX and PosY are absolute.
class TMenuPlaceCoo : public TMyForm {
public:
    explicit TMenuPlaceCoo(vcl::TComponent* owner);
    ~TMenuPlaceCoo() override;
    std::string ClassName() const override { return "TMenuPlaceCoo"; }

    vcl::TLabel* lbPosX;
    vcl::TEdit* ePosX;
    vcl::TLabel* lbPosY;
    vcl::TEdit* ePosY;
    vcl::TLabel* lbSide;
    vcl::TComboBox* cbSide;
    vcl::TLabel* lbAngle;
    vcl::TComboBox* cbAngle;
    vcl::TRadioGroup* rbPlaceType;  // 0 absolute, 1 relative to UserOrigin
    vcl::TButton* OKBtn;
    vcl::TButton* CancelBtn;

    int32_t PosX = 0;  // internal units
    int32_t PosY = 0;
    int32_t PosAngle = 0;  // 0, 90, 180 or 270
    uint8_t PosSide = 0;   // 1 bottom
    uint8_t DefineOrigin = 0;

    // Fills the fields from the mouse position (origin) or the part, in
    // the chosen mode; closes at once when the part is missing. Also run
    // when the mode is chosen, dropping typed values.
    void FormActivate(vcl::TObject* sender);
    void ePosXExit(vcl::TObject* sender);
    void ePosYExit(vcl::TObject* sender);
    // Side, angle and, in relative mode, the origin added to the position.
    void OKBtnClick(vcl::TObject* sender);

    // Enter in a coordinate field checks it first; a refused text keeps
    // the dialog open.
    bool DialogKey(int vk, vcl::TShiftState shift) override;

private:
    // False when the typed text was refused.
    bool TakeCoordinate(vcl::TEdit* edit, int32_t& value, const char* name);
};

extern TAutoPlaceMenu* AutoPlaceMenu;
extern TBtnBottomDlg* BtnBottomDlg;
extern TMenuPlaceCoo* MenuPlaceCoo;

// Makes the three dialogs, owned by the window, and sets the globals.
void CreatePlacementDialogs(vcl::TComponent* owner);

}  // namespace tarnvell
