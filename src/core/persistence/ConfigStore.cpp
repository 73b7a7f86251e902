/*
 * Keeps the settings as an ordered list of fixed-size key and value texts, read from and saved as
 * key=value lines. loadOrDefaults fills the list from a file or from the default table, then
 * checks the language. The number and yes/no helpers go through getValue and setValue, which
 * search the list from its front. Setting a value changes entries already present and adds none,
 * so the list has to be filled first.
 */
#include "core/persistence/ConfigStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/persistence/ZipArchive.h"

// A width and height of 0 let start-up pick a size that fits the desktop and write it back.
const ConfigDefault kConfigDefaults[] = {
    {"fullscreen", "no"},     {"width", "0"},          {"height", "0"},          {"scale", "2"},
    {"fpslimit", "yes"},      {"lang", "en"},          {"music", "yes"},         {"sfx", "yes"},
    {"notifications", "yes"}, {"welcomeshown", "no"},  {"viewfollow", "yes"},    {"mousemapscroll", "no"},
    {"mouseinvscroll", "yes"}, {"scrollspeed", "8"},   {"warmcolors", "no"},     {"pal", "0"},
};
const size_t kConfigDefaultCount = sizeof kConfigDefaults / sizeof kConfigDefaults[0];

namespace {

// Text longer than N - 1 characters is cut. Clearing the field first provides the terminating
// zero, which strncpy leaves out when the text fills its limit.
template <size_t N>
void copyField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

} // namespace

// Appends to the entries already held and does not clear them. False means the file could not be
// opened; an empty file still gives true.
bool ConfigStore::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode can leave the carriage return of a Windows line end, which would become part
        // of the value and make "yes" compare unequal.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The shortest line with both a key and a value, such as "a=1", has three characters.
        if (line.size() < 3) continue;
        if (line.compare(0, 2, "//") == 0) continue;
        auto entry = std::make_unique<ConfigEntry>();
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            // A line without '=' serves as its own key and value, so save writes "abc" back as
            // "abc=abc".
            copyField(entry->key, line);
            copyField(entry->value, line);
        } else {
            // The split is at the first '=', so "a=b=c" gives the key "a" and the value "b=c".
            // Spaces are kept on both sides.
            copyField(entry->key, line.substr(0, eq));
            copyField(entry->value, line.substr(eq + 1));
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

void ConfigStore::loadDefaults() {
    entries.clear();
    for (const ConfigDefault& setting : kConfigDefaults) {
        auto entry = std::make_unique<ConfigEntry>();
        copyField(entry->key, setting.key);
        copyField(entry->value, setting.value);
        entries.push_back(std::move(entry));
    }
}

bool ConfigStore::hasKnownKey() const {
    for (const ConfigDefault& setting : kConfigDefaults)
        if (hasKey(setting.key)) return true;
    return false;
}

void ConfigStore::loadOrDefaults(const std::string& path) {
    // load only appends and lookups take the first match, so entries left from an earlier load
    // would hide the new ones.
    entries.clear();
    if (!load(path)) {
        std::printf("(Config) cannot read %s, starting with the default settings\n", path.c_str());
        loadDefaults();
    } else if (!hasKnownKey()) {
        // Nothing in such a file is a setting the game could read back, so it is replaced.
        std::printf("(Config) %s holds no known setting, starting with the default settings\n", path.c_str());
        loadDefaults();
    }
    // The language names a folder under data/localization/: anything that could lead out of
    // it is refused, by the same rule that keeps archive entries inside their folder.
    if (hasKey("lang") && !game::isSafeEntryName(getValue("lang"))) {
        std::printf("(Config) lang=%s is not a language folder name, using en\n", getValue("lang").c_str());
        setValue("lang", "en");
    }
}

bool ConfigStore::isReadOnly(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A file that does not exist, or whose status cannot be read, does not count as read-only, so
    // a first save can create it.
    if (ec || !fs::exists(status)) return false;
    // The write bits are the player's intent even where the system would let us write anyway.
    const fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & writeBits) == fs::perms::none || ::access(path.c_str(), W_OK) != 0;
}

bool ConfigStore::save(const std::string& path) const {
    // Renaming over a read-only file would quietly replace it with a writable one.
    if (isReadOnly(path)) return false;
    // The new text is written beside the target and renamed over it only when complete, so a
    // failure part-way leaves the old settings in place.
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const auto& e : entries)
        if (std::fprintf(f, "%s=%s\n", e->key, e->value) < 0) ok = false;
    // Closing flushes the buffered text, so a full disk may show only here; the rename has to wait
    // for this result.
    if (std::fclose(f) != 0) ok = false;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// An absent key and an empty value both read as an empty string; hasKey tells them apart.
std::string ConfigStore::getValue(const std::string& key) const {
    for (const auto& e : entries)
        if (key == e->key) return e->value;
    return std::string();
}

bool ConfigStore::hasKey(const std::string& key) const {
    for (const auto& e : entries)
        if (key == e->key) return true;
    return false;
}

// Changes every entry with this key, so duplicates end up alike, while an unknown key is ignored.
// Long text is cut as it is on loading.
void ConfigStore::setValue(const std::string& key, const std::string& text) {
    for (auto& e : entries)
        if (key == e->key) copyField(e->value, text);
}

// Parsing stops at the first character that does not belong to the number: "12px" reads as 12, and
// "abc" or an absent key as 0.
int ConfigStore::decimalValue(const std::string& key) const {
    return static_cast<int>(std::strtol(getValue(key).c_str(), nullptr, 10));
}

void ConfigStore::setInt(const std::string& key, int value) { setValue(key, std::to_string(value)); }

bool ConfigStore::isValue(const std::string& key, const std::string& text) const {
    return getValue(key) == text;
}

// Any value other than "yes", even an empty one, becomes "yes".
void ConfigStore::toggle(const std::string& key) {
    setValue(key, isValue(key, "yes") ? "no" : "yes");
}
