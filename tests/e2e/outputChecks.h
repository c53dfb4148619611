// Checks of the files a fabricator builds from, read back as an outside
// reader would: the piping component files and the electrical lists.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What is wrong with a piping component file, one text per fault, by the
// checks the host's check mode runs too; empty when it is sound.
// `stockLength` in metres, 0 when stock lengths are off.
std::vector<std::string> pcfFaults(const std::string& text, double stockLength = 0.0);

// What is wrong with a segment list: a segment id listed twice.
std::vector<std::string> segmentListFaults(const std::string& text);

// Every piping component file and electrical list under `folder`, checked
// (the lists against their schema too); `script` is the script that wrote
// them, whose preferences say whether stock lengths are on.
void expectSoundOutputs(const std::filesystem::path& folder, const std::filesystem::path& script);
