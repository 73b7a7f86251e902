#pragma once
// Text tables: every text the player reads is looked up by key in the table of the chosen
// language, read from data/localization/<code>/strings.dat; meta.dat names the language
// and its translator. The game owns one instance; scripts may make more for their own tables.
#include <map>
#include <memory>
#include <string>

#include "core/LiveObjects.h"

namespace game {

class Game;

struct LocalizationMeta {
    char name[64] = {};
    char translator[64] = {};
};

class Localization {
public:
    explicit Localization(Game* game);
    virtual ~Localization();

    virtual std::string getLanguage() const;
    // Switches to a language; a table that cannot be read falls back to "en".
    virtual void setLanguage(const std::string& code);
    // Reads a string table. A path not ending in ".dat" together with a code names a folder
    // holding <code>/strings.dat. False when the file cannot be opened or is not text (the
    // table stays); either is reported in one line naming the file.
    virtual bool loadFile(const std::string& path, const char* code);
    // The text of a key; a missing key is added with the empty text.
    virtual std::string getTranslation(const std::string& key);

    std::string translate(const std::string& key) { return getTranslation(key); }
    const LocalizationMeta* getMeta() const { return meta.get(); }
    const std::map<std::string, std::string>& table() const { return strings; }

    Game* game;

private:
    void readMeta(const std::string& code);
    void storeLanguage(const std::string& code);

    char language[4] = {};
    std::map<std::string, std::string> strings;
    std::unique_ptr<LocalizationMeta> meta;
    // Scripts hold extra tables as plain pointers (LuaGame.readLocalizationFile).
    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Localization};
};

// Reads the key/text lines of a table file into a map: the key is everything before the
// first ':', the text everything after it without leading blanks and tabs; "//" lines and
// empty lines are skipped; "\n" in a line becomes a line break; the first of two equal keys
// counts. False, with nothing read, when the file cannot be opened or holds bytes that are
// not text; the refusal, when asked for, then says which ("is not text (byte 0x8F on line 3)").
bool readKeyTextFile(const std::string& path, std::map<std::string, std::string>& out,
                     std::string* refusal = nullptr);

} // namespace game
