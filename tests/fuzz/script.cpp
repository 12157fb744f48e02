// The script parser: the input as a script file, each of its lines alone,
// and as the value of --run. A refused script names its file and line, and
// appends nothing.
#include "tests/fuzz/FuzzSupport.h"

#include "host/client/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::Folder() + "/input.tvs";
    const std::string_view text = fuzz::Text(data, size);
    fuzz::WriteInput(path, text);
    std::vector<host::Action> actions(1);
    std::string error;
    if (!host::ReadScript(path, actions, error)) {
        if (error.compare(0, path.size() + 1, path + ":") != 0) fuzz::Fail("a refusal without its line: " + error);
        if (actions.size() != 1) fuzz::Fail("a refused script appended actions");
    }
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        host::Action action;
        bool isAction = false;
        error.clear();
        if (!host::ParseActionLine(text.substr(at, end - at), action, isAction, error) && error.empty())
            fuzz::Fail("a line refused without a reason");
        at = end + 1;
    }
    host::Action run;
    error.clear();
    if (!host::ParseRunOption(text, run, error) && error.empty()) fuzz::Fail("--run refused without a reason");
    return 0;
}
