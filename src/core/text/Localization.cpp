/*
 * Keeps the key/text table of one language and swaps it when another is chosen. setLanguage builds
 * the path, loadFile reads it through readKeyTextFile into a fresh map and replaces the current
 * table only on success, and then the language's meta file and code are stored. readKeyTextFile
 * first checks the whole content as text and then splits it into lines, so a refused file adds no
 * entry to the caller's map.
 */
#include "core/text/Localization.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/Helpers.h"
#include "core/text/StringUtils.h"

namespace game {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The size must be at least 1, as size - 1 would wrap around at 0. The last byte stays zero, so a
// four-byte target keeps at most three bytes of text.
void copyCut(char* target, size_t size, const std::string& text) {
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(text.size(), size - 1));
}

// Every backslash followed by the letter n becomes a line break.
std::string expandLineBreaks(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

} // namespace

bool readKeyTextFile(const std::string& path, std::map<std::string, std::string>& out, std::string* refusal) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (refusal) *refusal = "cannot be opened";
        return false;
    }
    std::string content, where;
    if (!readWholeText(file, content, where)) {
        if (refusal) *refusal = "is not text (" + where + ")";
        return false;
    }
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r") continue;
        if (line.compare(0, 2, "//") == 0) continue;
        // Expanded before the split, so the escape works in a key as well as in a text.
        line = expandLineBreaks(line);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t start = colon + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        // A carriage return at the end stays part of the text.
        out.emplace(line.substr(0, colon), line.substr(start));
    }
    return true;
}

Localization::Localization(Game* game) : game(game) {}

Localization::~Localization() = default;

std::string Localization::getLanguage() const { return language; }

void Localization::storeLanguage(const std::string& code) { copyCut(language, sizeof(language), code); }

void Localization::setLanguage(const std::string& code) {
    if (code == language) return;
    // The null code makes loadFile take the path as it is and leave the stored language alone. The
    // test for "en" ends the recursion when the English table fails too.
    if (!loadFile(resourcePath() + "data/localization/" + code + "/strings.dat", nullptr) && code != "en") {
        setLanguage("en");
        return;
    }
    readMeta(code);
    storeLanguage(code);
}

bool Localization::loadFile(const std::string& path, const char* code) {
    std::string file = path;
    // The path "mods" with the code "de" becomes "mods/de/strings.dat"; a path ending in ".dat" is
    // opened unchanged.
    if (code && !endsWith(file, ".dat")) {
        if (!endsWith(file, "/")) file += "/";
        file += code;
        file += "/strings.dat";
    }
    std::map<std::string, std::string> table;
    std::string refusal;
    if (!readKeyTextFile(file, table, &refusal)) {
        std::printf("Localization: string table %s %s: its texts are not used\n", file.c_str(),
                    refusal.c_str());
        return false;
    }
    strings = std::move(table);
    if (code) storeLanguage(code);
    return true;
}

// Without a readable meta file getMeta() returns null; a missing entry in a readable one leaves an
// empty field.
void Localization::readMeta(const std::string& code) {
    std::map<std::string, std::string> entries;
    if (!readKeyTextFile(resourcePath() + "data/localization/" + code + "/meta.dat", entries)) {
        meta.reset();
        return;
    }
    meta = std::make_unique<LocalizationMeta>();
    copyCut(meta->name, sizeof(meta->name), entries["name"]);
    copyCut(meta->translator, sizeof(meta->translator), entries["translator"]);
}

std::string Localization::getTranslation(const std::string& key) { return strings[key]; }

} // namespace game
