// The advisor: the completion percent of the newest congestion analysis
// turned into a verdict in words beside a picture of the advisor in the
// matching mood, in a small modal box.
//
// Contract: the document window makes one (CreateAdvisor), owned by it;
// ShowVerdict prepares it for a value (-1 no board, -2 no analysis, else a
// completion percent) and the caller shows it modally. A value above 100
// counts as 100, any other negative one as below 96.
#pragma once

#include "addin/framework/ServerForms.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnvell {

class TAdvisorMemo : public TMyForm {
public:
    explicit TAdvisorMemo(vcl::TComponent* owner);
    ~TAdvisorMemo() override;
    std::string ClassName() const override { return "TAdvisorMemo"; }

    vcl::TPanel* Panel1;
    vcl::TMemo* advmemo;
    vcl::TImage* OrloWorry;
    vcl::TImage* OrloHappy;
    vcl::TImage* OrloConcern;
    vcl::TImage* OrloStunt;
    vcl::TButton* bOk;

    // The messages, their parts separated by a carriage return.
    std::string NoBoard, NoAnalysis, Horrified, ReallyWorried, Worried, Concerned, Feeling, Happy;

    void FormCreate(vcl::TObject* sender);
    void ShowVerdict(int32_t value);
    // For each part of the text: an empty line, then the part after a blank.
    void AddAdvice(std::string_view text);
};

extern TAdvisorMemo* AdvisorMemo;

void CreateAdvisor(vcl::TComponent* owner);

}  // namespace tarnvell
