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
    // A read-only file is left as it is and gives false.
    bool save(const std::string& path) const;
    // The file exists and has no write permission for anyone, or none for us.
    static bool isReadOnly(const std::string& path);

    std::string getValue(const std::string& key) const;
    // The decimal value of a setting; 0 when it holds no number.
    int decimalValue(const std::string& key) const;
    void setValue(const std::string& key, const std::string& text);
    void setInt(const std::string& key, int value);
    bool isValue(const std::string& key, const std::string& text) const;
    void toggle(const std::string& key);
    bool hasKey(const std::string& key) const;

    // Replaces every record with the shipped defaults, one record per known key.
    void loadDefaults();
    // Loads the player's file; a file that cannot be read, or holds none of the known keys,
    // gives the shipped defaults instead (with one diagnostic line), so that the options can
    // change every setting and the defaults reach the file at exit. A "lang" that is not a
    // plain folder name becomes "en", with one diagnostic line.
    void loadOrDefaults(const std::string& path);
    // Some record has one of the keys the game reads.
    bool hasKnownKey() const;

    size_t size() const { return entries.size(); }
    const ConfigEntry& entry(size_t i) const { return *entries[i]; }

private:
    std::vector<std::unique_ptr<ConfigEntry>> entries;
};

// Every key the game reads, with the value a first run starts from.
struct ConfigDefault {
    const char* key;
    const char* value;
};
extern const ConfigDefault kConfigDefaults[];
extern const size_t kConfigDefaultCount;
