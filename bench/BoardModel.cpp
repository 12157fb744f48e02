/*
 * Turns a generated board, or a board file, into the add-in's global model for the benchmarks. A
 * generated board is written to a temporary file and takes the same way as a given one: loaded
 * into the editor, imported, closed there. Only the generated board then has the class rules
 * applied on top, which needs the lists that the import has filled.
 */
#include "bench/BoardModel.h"

#include "addin/board/BoardImport.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "bench/BoardGenerator.h"
#include "host/pcbeditor/EditorStub.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace bench {

namespace {

using namespace tarnvell;

// The net classes with their power flag, each net's class, and the
// decoupling groups of the power classes with their members marked.
void ApplyClasses() {
    for (TNetClassRec* cls : Items<TNetClassRec>(NetClassList)) cls->Power = IsPowerName(cls->Name) ? 1 : 0;
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        net->ClassIndex = NetClassIndexOfNet(net);
        if (IsPowerNet(net)) net->InRatsnest = 0;
    }
    CreateDecouplingGroups();
    // The position of the group in DecouplingList. It moves on even when none of a group's names
    // finds a component, so the stored ClassIndex keeps matching the list; a component named in
    // two groups ends with the later one.
    int32_t index = 0;
    for (TCompClassRec* group : Items<TCompClassRec>(DecouplingList)) {
        for (int k = 0; k < group->Members.Count(); ++k)
            if (TCompRec* c = FindComponent(group->Members.Strings(k))) {
                c->DecouplingMember = 1;
                c->ClassIndex = index;
            }
        ++index;
    }
}

}  // namespace

bool LoadGeneratedModel(int components, std::string& error) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tv-engine-" + std::to_string(getpid()) + "-" + std::to_string(components) + ".board"))
                                 .string();
    const std::string text = GenerateBoard(components, 1);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const bool ok = LoadBoardFileModel(path, error);
    // Removed before the result is looked at, so a failed load leaves no file behind.
    std::remove(path.c_str());
    if (!ok) return false;
    ApplyClasses();
    return true;
}

bool LoadBoardFileModel(const std::string& path, std::string& error) {
    char message[512] = {};
    const uint32_t board = TrvStub_LoadBoard(path.c_str(), message, sizeof message);
    if (!board) {
        error = message;
        return false;
    }
    const bool ok = ImportBoard(nullptr) == 0;
    // The board is closed whether or not the import succeeded; error is written only on failure.
    TrvStub_CloseBoard(board);
    if (!ok) error = "the import of " + path + " failed";
    return ok;
}

}  // namespace bench
