#pragma once
// Free functions every subsystem calls: the global context, text keys, the string hash,
// the UI scale, the data path prefix, a few file-system calls and the text-format tokenizer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Game;
class GUI;
class Party;
class Logic;
class Localization;

// The main objects free code reaches, set once after every subsystem exists (the game sets
// them from itself through its own setGlobalContext(Game*)).
struct GlobalContext {
    Game* game = nullptr;
    GUI* gui = nullptr;
    Party* party = nullptr;
    Logic* logic = nullptr;
    Localization* localization = nullptr;
};
void setGlobalContext(const GlobalContext& context);
Game* contextGame();
GUI* contextGUI();
Party* contextParty();
Logic* contextLogic();
Localization* contextLocalization();

// The localized text of a key; a key the string table lacks gives "".
std::string translate(const std::string& key);

// h = (h << 1) ^ c over the bytes up to the first NUL, each byte signed, 32-bit wrap-around.
int32_t hash(const std::string& name);
int32_t hash(const char* name);

void setScaleFactor(int scale);
int scaleFactor();

// Prefix of every data path: empty, so "data/..." is relative to the working directory.
std::string resourcePath();

bool fileExists(const std::string& path);
bool makeDirectory(const std::string& path);
// Entries of a folder whose name contains "." + extension, sorted by name; ".", ".." and
// ".DS_Store" are skipped. A folder that cannot be opened gives an empty list.
std::vector<std::string> listDirectory(const std::string& folder, const std::string& extension);

// The width and height in the header of a PNG file's first bytes (24 of them at least); false
// when the bytes begin no PNG file.
bool readPngSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height);

// Tokenizer of the font-description and layout files: blanks between the first and the last
// double quote stay inside their token, the quotes go.
std::vector<std::string> splitQuoted(const std::string& line, char delimiter);

} // namespace game
