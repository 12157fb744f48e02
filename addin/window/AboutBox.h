// The about box: a framed panel with the program's picture, logo and
// version. A press on the logo with Shift and Alt held shows instead a
// taller box with the hidden picture and the credits, until it closes.
#pragma once

#include "addin/framework/ServerForms.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace tarnvell {

class TAboutBox : public TMyForm {
public:
    explicit TAboutBox(vcl::TComponent* owner);
    ~TAboutBox() override;
    std::string ClassName() const override { return "TAboutBox"; }

    vcl::TImage* Image1;  // the hidden picture
    vcl::TPanel* Panel2;  // the credits
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TPanel* Panel1;
    vcl::TImage* ProgramIcon;
    vcl::TLabel* lVersion;
    vcl::TLabel* Label3;
    vcl::TImage* Image2;  // the logo
    vcl::TButton* OkButton;

    // Each showing starts in the small form.
    void FormActivate(vcl::TObject* sender);
    void Panel1MouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
};

extern TAboutBox* AboutBox;

}  // namespace tarnvell
