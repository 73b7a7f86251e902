#pragma once
#include <string>

#include "Canvas.h"

namespace contentgen {

struct Output {
    std::string root; // the data folder, ending in "/"
    int failures = 0;

    void write(const Canvas& canvas, const std::string& relativePath) {
        if (!canvas.save(root + relativePath)) {
            std::printf("contentgen: cannot write %s\n", relativePath.c_str());
            ++failures;
        }
    }
};

// The window icon and the picture shown while resources load.
void makeStartupImages(Output& out);

} // namespace contentgen
