// The spin button: two small buttons, one over the other, that step a value
// up or down. A press on a half, or the Up or Down key while the control has
// the focus, fires that half's event.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>
#include <string_view>

namespace vcl {

class TSpinButton : public TCustomControl {
public:
    explicit TSpinButton(TComponent* owner);
    std::string ClassName() const override { return "TSpinButton"; }

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

    // The user presses the upper ("up") or lower ("down") button once.
    bool UserSet(std::string_view value) override;
    bool UserChoose(std::string_view item) override { return UserSet(item); }

protected:
    bool WantsKey(int vk) const override { return vk == win::VK_UP || vk == win::VK_DOWN; }
    bool TakesFocusOnClick() const override { return true; }
    void NativeKeyDown(win::WORD key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // Two raised faces with their arrows; the held one pressed flat.
    void Paint() override;

private:
    enum Half { None, Up, Down };
    void Step(Half half);
    Half pressed_ = None;
};

}  // namespace vcl
