// The parameter strings of commands and processes. A parsed list, built
// into text and parsed again, is the same list; a value set reads back.
#include "tests/fuzz/FuzzSupport.h"

#include "addin/framework/Parameters.h"

namespace {

// Order and letter case count: two lists with the same items in another order are not the same.
bool Same(const tarnvell::TParameterList& a, const tarnvell::TParameterList& b) {
    // Equal sizes are settled first, so b[i] below stays in range.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].Value != b[i].Value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarnvell;
    const std::string_view text = fuzz::Text(data, size);
    TParameterList list, again;
    ParseParameters(list, text);
    for (const TParameter& p : list) {
        if (p.Name.empty() || p.Name.size() > 255) fuzz::Fail("an item with a name of " + std::to_string(p.Name.size()));
        std::string value;
        // Only the finding is checked; the value found is not compared with the item's.
        if (!GetParameterValue(text, p.Name, value)) fuzz::Fail("the item " + p.Name + " is not found");
    }
    const std::string built = BuildParameterString(list);
    ParseParameters(again, built);
    if (!Same(list, again)) fuzz::Fail("the list built into text parses as another list: " + built);

    // The text is a view of libFuzzer's own bytes, which must not change, so the edit works on a
    // copy.
    std::string changed(text);
    // Outer blanks and another letter case are deliberate: the value must come back trimmed, and
    // under "FUZZ".
    SetParameterValue(changed, "Fuzz", " set value ");
    std::string value;
    if (!GetParameterValue(changed, "FUZZ", value) || value != "set value")
        fuzz::Fail("the value set reads back as \"" + value + "\" from " + changed);
    return 0;
}
