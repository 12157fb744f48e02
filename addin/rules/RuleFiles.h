// The files that keep the rules: the board's rule file beside the board
// (preferences, component classes, net classes, decoupling groups), the
// technology files of footprint rules, and the settings read from the
// program's and the host's settings files.
//
// Contract:
// - Numbered keys are a word and the entry's index from 0 ("Name0"),
//   members add "_" and the member's index ("Ref3_0"). A count read from a
//   file never runs a loop past the highest index that any key of the
//   section carries plus one default entry: the entries beyond it would all
//   read the same defaults and repeat that entry's effect.
// - The rule file's path is resolved once, by its settings object, and that
//   one path serves the check, the creation and every read and write.
// - A save writes each file in one write; when that write fails the box
//   "Unable to write to " and the path is shown and the file keeps what it
//   held. The rule file always stores the members of every class; loading
//   ignores the stored members of the classes that came from the host.
#pragma once

#include <string>

namespace vcl {
class TIniFile;
}

namespace tarnvell {

// The thresholds of the automatic classification and placement from the
// program's settings (ProgramIni), the host's layer colours from its own;
// a file that is missing (or nil) gives the defaults.
void ReadPreferences(const vcl::TIniFile* programIni, const vcl::TIniFile* hostIni);

// Opens RuleIni on RuleFileName (creating the file with its comment line
// when there is none; failures are not reported) and reads the preferences
// and the classes into the model: entries that name a class already there
// (ignoring case) complete it, others are appended; designators and nets
// that the board lacks are dropped.
void LoadRuleFile();
// Writes the preferences, classes, net classes and decoupling groups into
// RuleIni; false, with the box already shown, when the file may not be
// written or the write failed.
bool SaveRuleFile();

// The footprint rules of a technology file for the footprints of the board
// that it names (ignoring case); FootprintRuleCount := its "Count".
void LoadTechnologyFile(const vcl::TIniFile& ini);
// The section "Footprints" rewritten with every footprint that has a rule;
// false, with the box shown, when the write failed.
bool SaveTechnologyFile(vcl::TIniFile& ini);

}  // namespace tarnvell
