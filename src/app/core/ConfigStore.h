#pragma once
// The player's settings: the ordered key/value records of data/conf.dat.
#include <memory>
#include <string>
#include <vector>

struct ConfigEntry {
    char key[32];
    char value[128];
};

class ConfigStore {
public:
    ConfigStore() = default;

    // Appends one record per accepted line; returns false when the file cannot be opened.
    bool load(const std::string& path);
    // Replaces the file with one "%s=%s\n" line per record, in list order. The new file is
    // written beside the old one and renamed over it, so a failed write leaves it as it was.
    bool save(const std::string& path) const;

    std::string getValue(const std::string& key) const;
    void setValue(const std::string& key, const std::string& text);
    void setInt(const std::string& key, int value);
    bool isValue(const std::string& key, const std::string& text) const;
    void toggle(const std::string& key);
    bool hasKey(const std::string& key) const;

    size_t size() const { return entries.size(); }
    const ConfigEntry& entry(size_t i) const { return *entries[i]; }

private:
    std::vector<std::unique_ptr<ConfigEntry>> entries;
};

// Every key the game reads; the shipped data/conf.dat holds all of them.
extern const char* const kConfigKeys[];
extern const size_t kConfigKeyCount;
