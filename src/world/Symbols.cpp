/*
 * Hands out glyph images to numbered symbols and keeps their definitions, saving and restoring
 * both. The records array holds the state of each symbol, while the discovered list holds the
 * numbers in the order they were met; lookups go to the array, and saving walks the list. A symbol
 * enters the list either when spriteIndexForSymbol draws its glyph or when readEntry accepts it
 * from a save. Both paths refuse a glyph that another record holds, so no two symbols share an
 * image.
 */
#include "world/Symbols.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/media/SpriteManager.h"
#include "world/WorldHost.h"

namespace game {

namespace {

// definitionForSymbol returns a reference, so the empty answer for an invalid number must outlive
// the call.
const std::string kNoDefinition;

} // namespace

Symbols::Symbols(WorldHosts* game) : game(game) { resetRecords(); }

Symbols::~Symbols() = default;

void Symbols::clear() { resetRecords(); }

// The list and the array are reset together, since a number left in the list would be saved with a
// blank record.
void Symbols::resetRecords() {
    discovered.clear();
    discoveredCount = 0;
    for (SymbolRecord& symbol : symbols) symbol = SymbolRecord();
}

bool Symbols::isSpriteUsed(int sprite) const {
    return std::any_of(std::begin(symbols), std::end(symbols),
                       [sprite](const SymbolRecord& symbol) { return symbol.sprite == sprite; });
}

int Symbols::loadedGlyphCount() const {
    // Without a host or sprite manager the count is 0, which spriteIndexForSymbol treats as no
    // free glyph.
    if (!game || !game->sprites()) return 0;
    // Capped because readEntry rejects a glyph index of kGlyphCount or more: an extra loaded image
    // could be drawn but not read back.
    const size_t loaded = game->sprites()->groupSprites(SPRITES_GLYPHS).size();
    return static_cast<int>(std::min<size_t>(loaded, kGlyphCount));
}

int Symbols::spriteIndexForSymbol(int number, bool* isNew) {
    if (isNew) *isNew = false;
    if (!isValidNumber(number)) {
        std::printf("(Symbols) no symbol %d: symbols are numbered 0-%d\n", number, kSymbolCount - 1);
        return -1;
    }
    SymbolRecord& symbol = symbols[number];
    // A glyph stays with its symbol once given, so repeated calls return the same index and leave
    // isNew false.
    if (symbol.sprite >= 0) return symbol.sprite;

    std::printf("Sprite unset for symbol %d\n", number);
    std::printf("\tFinding an unused sprite ..\n");
    // The random draw below only ends once it hits a free glyph: with none left it would
    // never end, so the symbol then stays undiscovered until a glyph comes free.
    const int glyphs = loadedGlyphCount();
    int freeGlyphs = 0;
    for (int glyph = 0; glyph < glyphs; ++glyph)
        if (!isSpriteUsed(glyph)) ++freeGlyphs;
    // This also covers zero loaded glyphs, where the modulo below would divide by zero.
    if (freeGlyphs == 0) {
        std::printf("\tNo free glyph among %d: symbol %d stays undiscovered\n", glyphs, number);
        return -1;
    }
    int sprite = std::rand() % glyphs;
    while (isSpriteUsed(sprite)) sprite = std::rand() % glyphs;
    symbol.discovered = 1;
    if (isNew) *isNew = true;
    std::printf("\nNew sprite index: %d\n", sprite);
    // A damaged save may list a number without giving it a glyph: it is listed once.
    if (std::find(discovered.begin(), discovered.end(), number) == discovered.end()) discovered.push_back(number);
    symbol.sprite = static_cast<int16_t>(sprite);
    return sprite;
}

void Symbols::defineSymbol(int number, const std::string& text) {
    if (!isValidNumber(number)) {
        std::printf("(Symbols) no symbol %d to define\n", number);
        return;
    }
    SymbolRecord& symbol = symbols[number];
    // The text is dropped, not kept for later: a script must define the symbol again after its
    // discovery.
    if (!symbol.discovered) return;
    std::printf("sym %d def = %s\n", number, text.c_str());
    // Cut to what the save file can hold, so a save and load gives the same text back.
    symbol.definition = text.substr(0, kMaxDefinitionLength);
}

const std::string& Symbols::definitionForSymbol(int number) const {
    return isValidNumber(number) ? symbols[number].definition : kNoDefinition;
}

int Symbols::getDiscoveredSymbol(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= discovered.size()) return -1;
    return discovered[static_cast<size_t>(index)];
}

// Only the count goes through the field list; the entries vary in length and are written and read
// by hand.
void Symbols::registerFields(bool saving, int version) {
    fieldList.clear();
    addField(&discoveredCount, 4);
}

void Symbols::serialize(SaveStream& stream, int version) {
    // Discoveries grow only the list, so the saved count is refreshed from it here.
    discoveredCount = static_cast<int32_t>(discovered.size());
    stream.writeInt32(SERIALIZE_SYMBOLS);
    registerFields(true, version);
    writeFields(stream);
    // The order and sizes must match readEntry: 17 bytes of head, then the text, so a 5-character
    // definition makes a 22-byte entry.
    for (int32_t number : discovered) {
        const SymbolRecord& symbol = symbols[number];
        stream.writeInt32(number);
        stream.write(&symbol.discovered, 1);
        stream.write(&symbol.values[0], 4);
        stream.write(&symbol.values[1], 4);
        stream.write(&symbol.sprite, 2);
        const uint16_t length = static_cast<uint16_t>(std::min(symbol.definition.size(), kMaxDefinitionLength));
        stream.write(&length, 2);
        stream.write(symbol.definition.data(), length);
    }
}

void Symbols::deserialize(SaveStream& stream, int version) {
    // Only the records: clear() is what the loader calls when the section is missing.
    resetRecords();
    // A file that ends after its tag holds no symbols.
    if (stream.remaining() == 0) return;
    registerFields(false, version);
    readFields(stream);
    // The member is zeroed until all entries are in, so it never shows a count that the list does
    // not back.
    const int32_t count = discoveredCount;
    discoveredCount = 0;
    if (!stream.good()) {
        std::printf("(Symbols) the symbol count is cut off\n");
        return;
    }
    if (count < 0 || count > kSymbolCount) {
        std::printf("(Symbols) %d symbols cannot be: there are %d\n", count, kSymbolCount);
        stream.fail();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!readEntry(stream)) {
            stream.fail();
            return;
        }
    }
    discoveredCount = static_cast<int32_t>(discovered.size());
}

bool Symbols::readEntry(SaveStream& stream) {
    if (stream.remaining() < kEntryHeadSize) {
        std::printf("(Symbols) entry %zu is cut off\n", discovered.size());
        return false;
    }
    int32_t number = 0;
    // Filled as a local and stored only after the checks, so a rejected entry leaves the array and
    // list untouched.
    SymbolRecord read;
    uint16_t length = 0;
    stream.read(&number, 4);
    stream.read(&read.discovered, 1);
    stream.read(&read.values[0], 4);
    stream.read(&read.values[1], 4);
    stream.read(&read.sprite, 2);
    stream.read(&length, 2);
    if (!isValidNumber(number)) {
        std::printf("(Symbols) no symbol %d: symbols are numbered 0-%d\n", number, kSymbolCount - 1);
        return false;
    }
    if (std::find(discovered.begin(), discovered.end(), number) != discovered.end()) {
        std::printf("(Symbols) symbol %d is listed twice\n", number);
        return false;
    }
    // A glyph of -1 is accepted; spriteIndexForSymbol draws one when the symbol is next asked for.
    if (read.sprite < -1 || read.sprite >= kGlyphCount) {
        std::printf("(Symbols) symbol %d has no glyph %d\n", number, read.sprite);
        return false;
    }
    if (read.sprite >= 0 && isSpriteUsed(read.sprite)) {
        std::printf("(Symbols) glyph %d of symbol %d is already taken\n", read.sprite, number);
        return false;
    }
    // Compared before the string is sized, so a length of 500 with 20 bytes left is refused
    // without reading any text.
    if (length > stream.remaining()) {
        std::printf("(Symbols) the definition of symbol %d is cut off\n", number);
        return false;
    }
    if (length != 0) {
        read.definition.assign(length, '\0');
        stream.read(read.definition.data(), length);
        std::printf("READ SYM: %s\n", read.definition.c_str());
    }
    symbols[number] = std::move(read);
    discovered.push_back(number);
    return true;
}

} // namespace game
