#pragma once
// The game's small rules shared by many screens: angles, tiles and directions, and the
// random settler and ship names (the item rules are map/items/ItemRules.h).
// Main thread only: the name generators reseed the shared random sequence.
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

// Brought into 0-360 (a positive multiple of 360 gives 360, as repeated subtraction would).
float normalizeAngle(float degrees);
// Turns `angle` by `step` toward `target` the short way round; within 0.25 degrees it
// becomes `target`. The angle is not normalized afterwards (359 toward 1 gives 364).
void turnTowards(float& angle, float target, float step);

// Tile of a pixel position: each coordinate divided by 32, truncated toward zero.
sf::Vector2i pixelToTile(float x, float y);
sf::Vector2i pixelToTileInt(int x, int y);

// An odd value moves one step toward zero: 7 gives 6, -7 gives -6.
void makeEven(int& value);
// 0<->1, 2<->3, 4<->7, 5<->6; anything else gives -1.
int oppositeDirection(int direction);

// Settler names: "<first name> <surname>" from the shared name tables, never longer than
// 17 bytes. Every call raises the name seed counter by 64, so two names asked for within
// the same second still differ.
constexpr size_t kMaxPersonNameLength = 17;
std::string randomPersonName();
std::string randomPersonNameSeeded(int seed);
std::string randomShipName();
// The counter the clock-seeded generators add to the time (0 at start).
int32_t nameSeedCounter();

// The character a key types in the current language: letters for "en" (and two UTF-8
// bytes of Cyrillic for "ru", the result then being true), digits and the blank in every
// language, the byte 0 for anything else. Key codes are sf::Keyboard's.
bool keyToCharacter(int keyCode, bool shift, char out[2]);

// A heap copy of the text with its NUL; the caller releases it with delete[].
char* copyCString(const std::string& text);

// Clears twelve rays (every 30 degrees) of random length 1..maxLength-1 around a point to
// transparent black. Draws from the C library's generator.
void carveRays(sf::Image& image, int centreX, int centreY, int maxLength);

} // namespace game
