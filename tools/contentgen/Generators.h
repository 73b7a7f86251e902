#pragma once
// Every generator registers itself with CONTENT_GENERATOR(name) in its own file; main runs
// them all in name order, so adding content never touches a shared list.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace contentgen {

struct SheetEntry {
    std::string sheet;        // contact sheet name, usually the sprite group ("gui", "map" ...)
    std::string relativePath; // file under the data folder
    sf::Image image;
};

struct Output {
    std::string root; // the data folder, ending in "/"
    int failures = 0;
    std::vector<SheetEntry> sheetEntries;

    // Writes an image under the data folder; with a sheet name it also appears on that
    // contact sheet, recoloured in the summer palette for review.
    void write(const Canvas& canvas, const std::string& relativePath, const std::string& sheet = "") {
        if (!canvas.save(root + relativePath)) {
            std::printf("contentgen: cannot write %s\n", relativePath.c_str());
            ++failures;
        }
        if (!sheet.empty()) sheetEntries.push_back({sheet, relativePath, canvas.image()});
    }
    std::string path(const std::string& relativePath) const { return root + relativePath; }
    void failed(const std::string& relativePath) {
        std::printf("contentgen: cannot write %s\n", relativePath.c_str());
        ++failures;
    }
};

using Generator = std::function<void(Output&)>;
std::map<std::string, Generator>& generators();

struct GeneratorRegistration {
    GeneratorRegistration(const char* name, Generator fn) { generators()[name] = std::move(fn); }
};

#define CONTENT_GENERATOR_JOIN2(a, b) a##b
#define CONTENT_GENERATOR_JOIN(a, b) CONTENT_GENERATOR_JOIN2(a, b)
#define CONTENT_GENERATOR(name)                                                               \
    static void CONTENT_GENERATOR_JOIN(generate_, name)(::contentgen::Output & out);           \
    static ::contentgen::GeneratorRegistration CONTENT_GENERATOR_JOIN(registration_, name)(   \
        #name, CONTENT_GENERATOR_JOIN(generate_, name));                                      \
    static void CONTENT_GENERATOR_JOIN(generate_, name)(::contentgen::Output & out)

} // namespace contentgen
