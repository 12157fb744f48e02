// Writes the add-in's install file, which tells the host what to put in its
// menus: one line a command, "NAME|DESCRIPTION", in the order the add-in
// registers them. Built from the window's table of command operations, so
// the host's menus never differ from what the add-in answers.
#include "addin/framework/CommandOperations.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Entry {
    int registered;
    const char* command;
    const char* description;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::vector<Entry> entries;
#define TARNVELL_INSTALL_ENTRY(op, command, registered, description) \
    if (registered != 0) entries.push_back(Entry{registered, command, description});
    TARNVELL_COMMAND_OPERATIONS(TARNVELL_INSTALL_ENTRY)
#undef TARNVELL_INSTALL_ENTRY
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.registered < b.registered; });
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    for (const Entry& e : entries) std::fprintf(out, "%s|%s\n", e.command, e.description);
    return std::fclose(out) == 0 ? 0 : 1;
}
