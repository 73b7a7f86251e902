/*
 * Keeps the process-wide context pointers and the UI scale behind plain accessors, next to small
 * helpers for hashing, files, PNG headers and tokenizing. translate reads the stored localization
 * pointer and gives an empty text while that is null; the helpers after the scale accessors keep
 * no state between calls. The context and the scale are plain globals without a lock. The
 * file-system calls take an error_code, so a failing path shows in the return value.
 */
#include "core/Helpers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/persistence/ConfigStore.h"
#include "core/text/Localization.h"

namespace game {

namespace {

GlobalContext g_context;
int g_scaleFactor = 2;

} // namespace

void setGlobalContext(const GlobalContext& context) { g_context = context; }

Game* contextGame() { return g_context.game; }
GUI* contextGUI() { return g_context.gui; }
Party* contextParty() { return g_context.party; }
Logic* contextLogic() { return g_context.logic; }
Localization* contextLocalization() { return g_context.localization; }

std::string translate(const std::string& key) {
    if (!g_context.localization) return std::string();
    return g_context.localization->translate(key);
}

int32_t hash(const char* name) {
    uint32_t h = 0;
    for (const char* p = name; *p; ++p)
        h = (h << 1) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return static_cast<int32_t>(h);
}

int32_t hash(const std::string& name) { return hash(name.c_str()); }

void setScaleFactor(int scale) { g_scaleFactor = scale; }
int scaleFactor() { return g_scaleFactor; }

std::string resourcePath() { return std::string(); }

bool fileExists(const std::string& path) {
    std::error_code ec;
    // True for a directory as well as for a file.
    return std::filesystem::exists(std::filesystem::status(path, ec));
}

bool makeDirectory(const std::string& path) {
    std::error_code ec;
    // Also false when the directory already exists; a missing parent is not created.
    return std::filesystem::create_directory(path, ec) && !ec;
}

std::vector<std::string> listDirectory(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return names;
    const std::string wanted = "." + extension;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (name == "." || name == ".." || name == ".DS_Store") continue;
        if (name.find(wanted) == std::string::npos) continue;
        names.push_back(name);
    }
    // Directory iteration has no specified order, so the sort makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> splitQuoted(const std::string& line, char delimiter) {
    std::string work = line;
    size_t first = work.find('"');
    size_t last = work.rfind('"');
    // Hides quoted blanks from the split: cut at blanks, a "b c" d becomes a "b#c" d and yields a,
    // b c and d.
    if (first != std::string::npos)
        for (size_t i = first; i <= last; ++i)
            if (work[i] == ' ') work[i] = '#';

    std::vector<std::string> tokens;
    size_t start = 0;
    // Adjacent delimiters give an empty token, a trailing one adds none: a,,b, cut at commas
    // yields a, an empty token and b.
    while (start < work.size()) {
        size_t cut = work.find(delimiter, start);
        if (cut == std::string::npos) {
            tokens.push_back(work.substr(start));
            break;
        }
        tokens.push_back(work.substr(start, cut - start));
        start = cut + 1;
    }
    for (std::string& token : tokens) {
        token.erase(std::remove(token.begin(), token.end(), '"'), token.end());
        std::replace(token.begin(), token.end(), '#', ' ');
    }
    return tokens;
}

bool readPngSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first so that no read passes the buffer: the height ends at byte 23. On
    // false, width and height stay unwritten.
    if (size < 24 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    auto bigEndian = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
               uint32_t(bytes[at + 3]);
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

} // namespace game
