#pragma once
#include <string>

#include "Generators.h"

namespace contentgen {

// One PNG per sheet name in the folder: every image recoloured in the summer palette, with its
// file name beneath it.
int writeContactSheets(const Output& out, const std::string& folder);

} // namespace contentgen
