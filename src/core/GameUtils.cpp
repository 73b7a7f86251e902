#include "core/GameUtils.h"

#include <SFML/Window/Keyboard.hpp>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/Helpers.h"
#include "core/SharedTables.h"
#include "core/random/Random.h"
#include "core/text/Localization.h"
#include "core/text/StringUtils.h"

namespace game {

namespace {

// Truncation toward zero that stays defined for positions far off the map.
int truncToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

float normalizeAngle(float degrees) {
    // What "add 360 while below 0, subtract 360 while above 360" gives, without looping
    // for ever on huge or infinite values.
    if (degrees > 360.0f) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees == 0.0f) degrees = 360.0f;
    } else if (degrees < 0.0f) {
        degrees = std::fmod(degrees, 360.0f);
        if (degrees < 0.0f)
            degrees += 360.0f;
        else
            degrees = 0.0f; // -0 from a whole number of turns
    }
    return degrees;
}

void turnTowards(float& angle, float target, float step) {
    const float current = normalizeAngle(angle);
    const float goal = normalizeAngle(target);
    if (std::fabs(current - goal) <= 0.25f) {
        angle = target;
        return;
    }
    const int d = truncToInt(current - goal + 360.0f) % 360;
    if (d <= 180)
        angle -= step;
    else
        angle += step;
}

sf::Vector2i pixelToTile(float x, float y) {
    return {truncToInt(x * 0.03125), truncToInt(y * 0.03125)};
}

sf::Vector2i pixelToTileInt(int x, int y) { return {x / 32, y / 32}; }

void makeEven(int& value) { value -= value % 2; }

int oppositeDirection(int direction) {
    static const int opposite[8] = {1, 0, 3, 2, 7, 6, 5, 4};
    return direction >= 0 && direction < 8 ? opposite[direction] : -1;
}

namespace {

uint32_t g_nameSeedCounter = 0; // kept unsigned so that growing past 2^31 wraps, as int32 does in the file

void raiseNameSeedCounter() { g_nameSeedCounter += 64; }

uint32_t clockSeed() { return static_cast<uint32_t>(std::time(nullptr)) + g_nameSeedCounter; }

// A settler's name: the surname is drawn first, then the first name, again
// from the current state until the name fits.
std::string drawPersonName(MTRand_int32& random) {
    std::string name;
    do {
        const char* surname = SettlerSurnames[random() % SETTLER_NAME_COUNT];
        const char* first = SettlerFirstNames[random() % SETTLER_NAME_COUNT];
        name = std::string(first) + " " + surname;
    } while (name.size() > kMaxPersonNameLength);
    return name;
}

} // namespace

int32_t nameSeedCounter() { return static_cast<int32_t>(g_nameSeedCounter); }

std::string randomPersonName() {
    MTRand_int32 random;
    random.seed(clockSeed());
    random.seed(random() % 40000);
    raiseNameSeedCounter();
    return drawPersonName(random);
}

std::string randomPersonNameSeeded(int seed) {
    MTRand_int32 random;
    random.seed(static_cast<uint32_t>(seed));
    raiseNameSeedCounter();
    return drawPersonName(random);
}

std::string randomShipName() {
    struct WordList {
        const char* const* words;
        uint32_t count;
    };
    static const char* const jewel[] = {"Jewel Of The", "Spirit Of The", "Queen Of The", "Tale Of The", "Wings Of The"};
    static const char* const sky[] = {"Sea", "Wind", "Mist", "Morning", "Night", "Sky", "Moon", "Ancient", "Spirit"};
    static const char* const mystic[] = {"Mystic", "Nautical", "August"};
    static const char* const gems[] = {"Blue", "Green", "Silver", "Red", "Gold", "White", "Emerald", "Ruby", "Sapphire"};
    static const char* const noble[] = {"Seagoing", "Seabound", "Royal", "Noble", "Majestic", "Winged"};
    static const char* const tale[] = {"Adventure", "Lady", "Madman", "Fable", "Tale"};
    static const char* const olden[] = {"Ye Ole", "Majestic", "Solemn"};
    static const char* const lofty[] = {"Lofty", "Gallant", "Misty", "Knot", "Jewel"};
    static const char* const size[] = {"Big", "Vast"};
    static const char* const spirit[] = {"Spirit", "Knot"};
    // The word lists of each pattern from the first word to the last; a pattern with two
    // words leaves the third empty. The colours are the first six gems.
    static const WordList patterns[5][3] = {
        {{jewel, 5}, {sky, 9}, {nullptr, 0}},
        {{mystic, 3}, {gems, 9}, {nullptr, 0}},
        {{noble, 6}, {tale, 5}, {nullptr, 0}},
        {{olden, 3}, {lofty, 5}, {nullptr, 0}},
        {{gems, 6}, {size, 2}, {spirit, 2}},
    };

    MTRand_int32 random;
    random.seed(clockSeed());
    raiseNameSeedCounter();
    const WordList* pattern = patterns[random() % 5];
    // The last word is drawn first and the first word last. For the two-word lists the
    // remainder by 2 is the lowest bit.
    std::string name;
    for (int i = 2; i >= 0; --i) {
        if (!pattern[i].words) continue;
        const char* word = pattern[i].words[random() % pattern[i].count];
        name = name.empty() ? std::string(word) : std::string(word) + " " + name;
    }
    return name;
}

bool keyToCharacter(int keyCode, bool shift, char out[2]) {
    out[0] = 0;
    out[1] = 0;
    if (keyCode == sf::Keyboard::Space) {
        out[0] = ' ';
        return false;
    }
    if (keyCode >= sf::Keyboard::Num0 && keyCode <= sf::Keyboard::Num9) {
        out[0] = static_cast<char>('0' + (keyCode - sf::Keyboard::Num0));
        return false;
    }
    Localization* localization = contextLocalization();
    const std::string language = localization ? localization->getLanguage() : "en";
    const bool letterKey = keyCode >= sf::Keyboard::A && keyCode <= sf::Keyboard::Z;
    if (language == "en") {
        if (letterKey) out[0] = static_cast<char>((shift ? 'A' : 'a') + keyCode);
        return false;
    }
    if (language == "ru") {
        static const char upper[] = "ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ";
        static const char lower[] = "фисвуапршолдьтщзйкыегмцчня";
        // The keys right of the letters: [ ] ; , . and the quote key, which carries the
        // one letter of the layout the others leave out.
        static const char upperExtra[] = "ХЪЖБЮЭ";
        static const char lowerExtra[] = "хъжбюэ";
        const char* source = nullptr;
        if (letterKey)
            source = (shift ? upper : lower) + 2 * keyCode;
        else if (keyCode >= sf::Keyboard::LBracket && keyCode <= sf::Keyboard::Quote)
            source = (shift ? upperExtra : lowerExtra) + 2 * (keyCode - sf::Keyboard::LBracket);
        if (!source) return false;
        out[0] = source[0];
        out[1] = source[1];
        return true;
    }
    return false;
}

char* copyCString(const std::string& text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void carveRays(sf::Image& image, int centreX, int centreY, int maxLength) {
    const sf::Vector2u size = image.getSize();
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const int draw = std::rand();
        // A maximum below 2 leaves no room for a random length; such rays are one pixel.
        const int length = maxLength > 1 ? draw % (maxLength - 1) + 1 : 1;
        const double a = degrees * 0.0174532925;
        for (int i = 0; i <= length; ++i) {
            const int px = truncToInt(centreX + i * std::sin(a));
            const int py = truncToInt(centreY + i * std::cos(a));
            if (px >= 0 && py >= 0 && static_cast<unsigned>(px) < size.x && static_cast<unsigned>(py) < size.y)
                image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py), sf::Color(0, 0, 0, 0));
        }
    }
}

} // namespace game
