// The about box: its small form at every showing, and the enlarged one
// only after a Shift+Alt press on the logo.
#include "WindowFixture.h"

#include "addin/window/AboutBox.h"

#include <memory>

namespace window_test {
namespace {

// Shows one about box five times. ShowModal blocks until the box closes, so a DialogDriver made
// beforehand works from inside the showing: it reads the layout, passes a press on Image2 with the
// case's shift state to the handler, reads the layout again and clicks OK.
TEST(AboutBox, OnlyShiftWithAltOnTheLogoEnlargesItAndTheNextShowingIsSmallAgain) {
    std::unique_ptr<TAboutBox> box(vcl::CreateForm<TAboutBox>(nullptr));
    using S = vcl::TShiftState;
    struct Case {
        S shift;
        bool enlarged;
    };
    for (const Case& c : {Case{S{vcl::ssShift}, false}, Case{S{vcl::ssAlt}, false}, Case{S{vcl::ssCtrl}, false},
                          Case{S{vcl::ssCtrl, vcl::ssAlt}, false}, Case{S{vcl::ssShift, vcl::ssAlt}, true}}) {
        std::vector<int> shown;
        DialogDriver driver([&](win::IUserActions& user) {
            EXPECT_EQ(user.Caption(), "About Tarnivelle");
            shown = {box->Height(), box->Width(), box->OkButton->Top(), box->Panel1->Visible(), box->Image1->Visible()};
            box->Panel1MouseDown(box->Image2, vcl::mbLeft, c.shift, 5, 5);
            shown.insert(shown.end(), {box->Height(), box->OkButton->Top(), box->Panel1->Visible(),
                                       box->Image1->Visible(), box->Image1->Height()});
            EXPECT_TRUE(user.Click("OkButton"));
        });
        EXPECT_EQ(box->ShowModal(), vcl::mrOk);
        // Read before the press: height, width, top of the button, Panel1 shown, Image1 hidden.
        // The five numbers added below are read after it; enlarging takes the height from 220 to
        // 331 and the button from 160 to 274, and shows Image1 in place of Panel1.
        const std::vector<int> small = {220, 376, 160, 1, 0};
        std::vector<int> expected = small;
        if (c.enlarged)
            expected.insert(expected.end(), {331, 274, 0, 1, 173});
        else
            expected.insert(expected.end(), {220, 160, 1, 0, 173});
        EXPECT_EQ(shown, expected) << c.enlarged;
    }
}

}  // namespace
}  // namespace window_test
