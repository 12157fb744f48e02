// The placement model of a generated board for the engine's benchmarks: the
// board goes into the stand-in PCB editor and comes into the model through
// the add-in's import, and the class rules that the engine reads are applied
// here (the power class of the nets, the decoupling groups and their
// members), as the rules dialog applies them.
#pragma once

#include <string>

namespace bench {

// Releases any model and builds the one of the generated board of that
// many components; false with the reason in error.
bool LoadGeneratedModel(int components, std::string& error);
// Releases any model and reads the board file through the editor and the
// import alone, as the host opens it (no class rules applied).
bool LoadBoardFileModel(const std::string& path, std::string& error);

}  // namespace bench
