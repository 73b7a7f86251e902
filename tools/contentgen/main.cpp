// Writes the game's own images, fonts and sounds into the data folder given as the only
// argument. The output depends on nothing but this code, so two runs give identical files.
#include <cstdio>
#include <string>

#include "ContactSheet.h"
#include "Generators.h"

namespace contentgen {
std::map<std::string, Generator>& generators() {
    static std::map<std::string, Generator> all;
    return all;
}
} // namespace contentgen

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::printf("usage: contentgen <data folder> [<contact sheet folder>]\n");
        return 2;
    }
    contentgen::Output out;
    out.root = std::string(argv[1]) + "/";
    for (auto& [name, generate] : contentgen::generators()) generate(out);
    if (argc == 3) out.failures += contentgen::writeContactSheets(out, argv[2]);
    if (out.failures) {
        std::printf("contentgen: %d files could not be written\n", out.failures);
        return 1;
    }
    return 0;
}
