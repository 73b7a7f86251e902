#pragma once
// Text tables of one language. Start-up only needs the lookup so far; reading strings.dat
// and meta.dat grows here.
#include <map>
#include <string>

namespace game {

class Game;

class Localization {
public:
    explicit Localization(Game* game) : game(game) {}
    virtual ~Localization() = default;

    // Chooses the language whose tables later lookups use.
    bool setLanguage(const std::string& code) {
        language = code;
        return true;
    }

    // A key the table lacks is held with an empty text and gives "".
    std::string translate(const std::string& key) { return strings[key]; }

    Game* game;
    std::string language = "en";
    std::map<std::string, std::string> strings;
};

} // namespace game
