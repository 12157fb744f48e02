// The common dialogs: open and save a file, choose a colour. Execute shows
// the dialog modally, so that the modal driver answers it as it answers any
// dialog (its form has the dialog's class name, e.g. "TOpenDialog", and the
// controls FileName, FileType and the OK and Cancel buttons, or Color); a
// dialog that no driver answers is cancelled.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>

namespace vcl {

class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
    std::string ClassName() const override { return "TCommonDialog"; }
    // True when the user accepted the dialog.
    virtual bool Execute() = 0;
    std::string Title;
};

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}
    std::string ClassName() const override { return "TOpenDialog"; }

    // "Description|pattern|Description|pattern..."; FilterIndex counts from 1.
    std::string Filter;
    int FilterIndex = 1;
    // Appended, after a dot, to a chosen name that has no extension.
    std::string DefaultExt;
    // Shown when the dialog opens; after OK the chosen path. A name without
    // a folder lies in InitialDir when that is given.
    std::string FileName;
    std::string InitialDir;

    bool Execute() override;

protected:
    virtual std::string DefaultTitle() const { return "Open"; }
    virtual std::string OkCaption() const { return "&Open"; }
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    std::string ClassName() const override { return "TSaveDialog"; }

protected:
    std::string DefaultTitle() const override { return "Save As"; }
    std::string OkCaption() const override { return "&Save"; }
};

class TColorDialog : public TCommonDialog {
public:
    explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
    std::string ClassName() const override { return "TColorDialog"; }

    // Shown when the dialog opens; after OK the chosen colour. The user
    // gives it as a number: decimal, or hexadecimal after "$" or "0x".
    TColor Color = clBlack;

    bool Execute() override;
};

// The path that a file dialog gives for a typed name.
std::string ResolveDialogFileName(const std::string& typed, const std::string& initialDir,
                                  const std::string& defaultExt);

}  // namespace vcl
