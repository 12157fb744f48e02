// Automatic classification: bus net classes from net names, memory-array
// classes from the placement tree, a pull-up and a terminator class of
// two-pad parts tied to the power class, and a decoupling group; and the
// dialog "Auto Generate Classes" that shows what was made.
//
// Contract:
// - Everything made is appended to the model's lists at once; memory
//   members get their class index at once, the others when the caller
//   applies the rules. Nets and components already in a class (also of the
//   host, or of an earlier run) are classified, so a second run adds only
//   what is new.
// - A name already used in its list (ignoring case) gets "_1", "_2", ...
//   (the first that is free), so that two entries never share a name.
// - The power class is the net class named by the selected entry of
//   cbPowerNet; entry 0 ("(No Class)") or none means there is none, and
//   the pull-up, terminator and decoupling steps make nothing then and
//   leave their labels as they were.
#pragma once

#include "addin/framework/ServerForms.h"
#include "addin/model/Records.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace tarnvell {

class TAutoClassW : public TMyForm {
public:
    explicit TAutoClassW(vcl::TComponent* owner);
    ~TAutoClassW() override;
    std::string ClassName() const override { return "TAutoClassW"; }

    vcl::TGroupBox* gbGeneration;
    vcl::TLabel* cNetBusses;
    vcl::TLabel* cMemory;
    vcl::TLabel* cDecoupling;
    vcl::TLabel* cTerminator;
    vcl::TLabel* cPullup;
    vcl::TLabel* lnoclass;
    vcl::TCheckBox* cPowerNets;
    vcl::TLabel* lPowerNetName;
    vcl::TComboBox* cbPowerNet;
    vcl::TButton* CancelBtn;

    int32_t BusClassCount = 0;
    int32_t MemoryClassCount = 0;
    uint8_t PullUpMade = 0;
    uint8_t TerminatorMade = 0;
    uint8_t DecouplingMade = 0;

    // Runs the chosen steps (AutoClassBusNets ... AutoClassDecoupling).
    void bGenerateClick(vcl::TObject* sender);
    // "(No Class)" and the net classes whose name holds the power keyword.
    void FillPowerClassList();
    bool AnythingMade() const {
        return BusClassCount > 0 || MemoryClassCount > 0 || PullUpMade || TerminatorMade || DecouplingMade;
    }

private:
    void MakeBusClasses();
    void MakeMemoryClasses();
    // Two-pad parts between the power class and a net of exactly two pins
    // (pull-ups) or of three or more (terminators).
    bool MakeTiedClass(const char* name, bool pullUps, const TNetClassRec* power);
    void Report(vcl::TLabel* label, bool made, const std::string& caption);
};

extern TAutoClassW* AutoClassW;

// The bus prefix of a net name: upper-cased, cut before its first character
// that is neither a letter A to Z nor a backslash.
std::string BusPrefix(const std::string& name);
// The name, or the name with "_" and the first free number from 1, so that
// no entry of the list (component or net classes) has it.
std::string UniqueClassName(const std::string& name, bool netClasses);

}  // namespace tarnvell
