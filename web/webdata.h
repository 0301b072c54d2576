// The data file the page loaded, kept for the whole run.
#pragma once

#include <cstdint>
#include <vector>

#include "web/datapack.h"

namespace sk::web {

// Takes the data file's bytes; false when they are not a data file.
bool takeDataFile(std::vector<uint8_t> bytes);

// The entries of the data file taken, or none.
const std::vector<PackEntry>& packEntries();

}  // namespace sk::web
