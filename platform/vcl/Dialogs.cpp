/*
 * Builds the file and colour dialogs from ordinary forms and controls and runs them modally. Each
 * Execute hands RunDialog a function that fills a new form with fields and an accept function for
 * its OK button. That accept function reads the controls while they still exist and writes the
 * result to locals of Execute, because RunDialog frees the form before it returns. Execute copies
 * those locals to the dialog's own fields only after OK, so a cancelled dialog leaves the fields
 * as they were.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/winapi/ModalDriver.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>

namespace vcl {

namespace {

// The form a common dialog shows; it carries the dialog's class name, which
// is what a driver knows it by.
class TDialogForm : public TForm {
public:
    TDialogForm(std::string className, const std::string& caption, int width, int height)
        : TForm(nullptr), className_(std::move(className)) {
        BorderStyle = bsDialog;
        BorderIcons = TBorderIcons{biSystemMenu};
        Position = poScreenCenter;
        SetCaption(caption);
        // SetClientWidth adds the present difference between outer and client width, so whatever
        // shapes the frame is set before this.
        SetClientWidth(width);
        SetClientHeight(height);
    }
    std::string ClassName() const override { return className_; }

    // The form owns the new control and frees it, so callers keep plain pointers that are good
    // only while the dialog runs. A null name leaves the control unnamed; names must differ within
    // one form.
    template <class T>
    T* Add(const char* name, int left, int top, int width, int height) {
        T* c = new T(this);
        if (name) c->SetName(name);
        c->SetParent(this);
        c->SetBounds(left, top, width, height);
        return c;
    }
    TLabel* AddLabel(const std::string& caption, int left, int top) {
        TLabel* l = Add<TLabel>(nullptr, left, top, 0, 0);
        l->SetCaption(caption);
        return l;
    }
    // OK, which accepts through `accept`, and Cancel, side by side at the right.
    void AddButtons(const std::string& okCaption, int left, int top, std::function<bool()> accept) {
        TButton* ok = Add<TButton>("OK", left, top, 75, 23);
        ok->SetCaption(okCaption);
        ok->Default = true;
        // OK has no ModalResult of its own, unlike Cancel: the outcome depends on accept, and when
        // that refuses the input the form's ModalResult is left alone and the dialog stays open.
        ok->OnClick = [this, accept = std::move(accept)](TObject*) {
            // The default button that ends an unanswered dialog cancels it,
            // as closing a file dialog that nobody looked at would.
            if (win::Stub_ModalDialog() != Handle())
                ModalResult = mrCancel;
            else if (accept())
                ModalResult = mrOk;
            else
                win::MessageBeep(0);
        };
        TButton* cancel = Add<TButton>("Cancel", left, top + 30, 75, 23);
        cancel->SetCaption("Cancel");
        cancel->Cancel = true;
        cancel->ModalResult = mrCancel;
    }

private:
    std::string className_;
};

// True only for mrOk, so every other way of closing counts as cancelled. The unique_ptr frees the
// form even when build or ShowModal throws.
template <class F>
bool RunDialog(const std::string& className, const std::string& caption, int width, int height, F build) {
    std::unique_ptr<TDialogForm> form(new TDialogForm(className, caption, width, height));
    form->AfterConstruction();
    build(*form);
    return form->ShowModal() == mrOk;
}

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A colour typed as a number: decimal, or "$" or "0x" hexadecimal, 32 bits.
std::optional<TColor> ParseColor(const std::string& text) {
    std::string s = TrimBlanks(text);
    int base = 10;
    // A lone "$" or "0x" keeps its prefix and base 10, and is then refused at its first character
    // that is no digit.
    if (s.size() > 1 && s[0] == '$') {
        s.erase(0, 1);
        base = 16;
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.erase(0, 2);
        base = 16;
    }
    // Ten characters hold the largest 32-bit decimal, 4294967295, and even ten hexadecimal digits
    // stay below 2^40, so the sum cannot overflow 64 bits before the range check.
    if (s.empty() || s.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char ch : s) {
        // "$1F" gives 1, then 1 * 16 + 15 = 31; an F without a prefix yields -1 and fails the
        // whole text.
        const int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                      : base == 16 && std::isxdigit(static_cast<unsigned char>(ch))
                          ? std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10
                          : -1;
        if (d < 0) return std::nullopt;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (v > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<TColor>(static_cast<uint32_t>(v));
}

}  // namespace

// With folder "docs" and extension "txt", "a" becomes "docs/a.txt". A leading slash or backslash,
// or a colon in second place, keeps the folder from being put in front.
std::string ResolveDialogFileName(const std::string& typed, const std::string& initialDir,
                                  const std::string& defaultExt) {
    const bool absolute = !typed.empty() && (typed[0] == '/' || typed[0] == '\\' || (typed.size() > 1 && typed[1] == ':'));
    std::string path = typed;
    if (!absolute && !initialDir.empty()) {
        const char last = initialDir.back();
        path = initialDir + (last == '/' || last == '\\' ? "" : "/") + typed;
    }
    // Only the last path part is searched for a dot, so "v1.2/readme" still gets the extension,
    // while "readme." counts as having one.
    const size_t sep = path.find_last_of("/\\:");
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (!defaultExt.empty() && name.find('.') == std::string::npos) path += "." + defaultExt;
    return path;
}

// Answered by the installed dialog driver as a user would; with none the dialog is cancelled.
bool TOpenDialog::Execute() {
    std::string chosen;
    int chosenFilter = FilterIndex;
    const bool ok = RunDialog(ClassName(), Title.empty() ? DefaultTitle() : Title, 410, 100, [&](TDialogForm& f) {
        f.AddLabel("Look in:", 8, 12);
        f.AddLabel(InitialDir.empty() ? "(current folder)" : InitialDir, 90, 12)->SetName("Folder");
        f.AddLabel("File &name:", 8, 40);
        auto* name = f.Add<TEdit>("FileName", 90, 36, 220, 21);
        name->SetText(FileName);
        f.AddLabel("Files of &type:", 8, 70);
        auto* type = f.Add<TComboBox>("FileType", 90, 66, 220, 21);
        type->Style = csDropDownList;
        TStringList parts;
        size_t from = 0;
        // Splits at each bar and keeps empty parts; the last part, which has no bar after it, ends
        // the loop.
        while (from <= Filter.size() && !Filter.empty()) {
            const size_t bar = Filter.find('|', from);
            parts.Add(Filter.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        // Parts come in pairs of description and pattern, and only descriptions are listed:
        // "Text|*.txt|All|*.*" gives "Text" and "All". A last description without a pattern is
        // dropped.
        for (int i = 0; i + 1 < parts.Count(); i += 2) type->Items().Add(parts.Strings(i));
        // FilterIndex counts from 1 and the list from 0, so 2 selects the second entry; an index
        // past the end falls back to the first.
        type->SetItemIndex(FilterIndex - 1 < type->Items().Count() ? FilterIndex - 1 : 0);
        // name and type are captured by value because they are locals of the building function,
        // which has returned by the time OK is clicked.
        f.AddButtons(OkCaption(), 324, 34, [&, name, type] {
            const std::string typed = TrimBlanks(name->Text());
            if (typed.empty()) return false;
            chosen = ResolveDialogFileName(typed, InitialDir, DefaultExt);
            if (type->ItemIndex() >= 0) chosenFilter = type->ItemIndex() + 1;
            return true;
        });
        f.SetActiveControl(name);
    });
    if (!ok) return false;
    FileName = chosen;
    FilterIndex = chosenFilter;
    return true;
}

bool TColorDialog::Execute() {
    TColor chosen = Color;
    const bool ok = RunDialog(ClassName(), Title.empty() ? "Color" : Title, 300, 70, [&](TDialogForm& f) {
        f.AddLabel("&Color:", 8, 12);
        auto* value = f.Add<TEdit>("Color", 60, 8, 100, 21);
        auto* sample = f.Add<TPanel>("Sample", 60, 38, 100, 24);
        sample->BevelOuter = bvLowered;
        sample->SetColor(Color);
        value->SetText(std::to_string(Color));
        // Attached after the text is set, so the first fill does not run it. While the text is no
        // valid number, the sample keeps the last colour that was.
        value->OnChange = [value, sample](TObject*) {
            if (auto c = ParseColor(value->Text())) sample->SetColor(*c);
        };
        f.AddButtons("OK", 214, 8, [&, value] {
            auto c = ParseColor(value->Text());
            if (!c) return false;
            chosen = *c;
            return true;
        });
        f.SetActiveControl(value);
    });
    if (ok) Color = chosen;
    return ok;
}

}  // namespace vcl
