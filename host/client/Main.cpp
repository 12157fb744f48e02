// tervanic: the stand-in host program.
#include "host/client/Host.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr, "tervanic: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: tervanic [--windir DIR] [--trace]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    host::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--windir") {
            if (i + 1 >= argc) return Usage("--windir needs a folder");
            options.windowsFolder = argv[++i];
        } else if (a == "--trace") {
            options.trace = true;
        } else {
            return Usage("unknown argument " + a);
        }
    }
    host::Host h(options);
    if (!h.Start()) return 2;
    if (!h.LoadAddIn()) return 2;
    h.UnloadAddIn();
    return 0;
}
