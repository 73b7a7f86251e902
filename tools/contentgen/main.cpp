// Writes the game's own images, fonts and sounds into the data folder given as the only
// argument. The output depends on nothing but this code, so two runs give identical files.
#include <cstdio>
#include <string>

#include "Generators.h"

namespace contentgen {
std::map<std::string, Generator>& generators() {
    static std::map<std::string, Generator> all;
    return all;
}
} // namespace contentgen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: contentgen <data folder>\n");
        return 2;
    }
    contentgen::Output out{std::string(argv[1]) + "/"};
    for (auto& [name, generate] : contentgen::generators()) generate(out);
    if (out.failures) {
        std::printf("contentgen: %d files could not be written\n", out.failures);
        return 1;
    }
    return 0;
}
