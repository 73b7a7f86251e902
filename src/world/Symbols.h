#pragma once
// The island's map symbols: 255 records, each given a glyph image the first time the party
// meets it (by examining a guardian eye, or through a script), and a definition text that
// scripts fill in as the player learns what the symbol means. The discovery order is kept;
// the whole is saved as the section file symbols.sav.
#include <cstdint>
#include <string>
#include <vector>

#include "core/persistence/Serializable.h"

namespace game {

class WorldHosts;

struct SymbolRecord {
    uint8_t discovered = 0; // 1 once the symbol has a glyph
    int32_t values[2] = {0, 0}; // carry nothing; saved and read back as they are
    int16_t sprite = -1;        // index into the glyph group, -1 while unset
    std::string definition;
};

class Symbols : public Serializable {
public:
    static constexpr int kSymbolCount = 255;
    // The glyph images data/glyphs/1.png ... 24.png; a glyph index is below this.
    static constexpr int kGlyphCount = 24;
    // A definition is saved with a 16-bit length.
    static constexpr size_t kMaxDefinitionLength = 0xFFFF;
    // Bytes of one saved entry before its definition text.
    static constexpr int kEntryHeadSize = 4 + 1 + 4 + 4 + 2 + 2;

    explicit Symbols(WorldHosts* game);
    ~Symbols() override;

    // Forgets every discovery and definition (return to the main menu, a save without symbols).
    virtual void clear();

    static bool isValidNumber(int number) { return number >= 0 && number < kSymbolCount; }
    // Whether any symbol already shows this glyph.
    bool isSpriteUsed(int sprite) const;
    // How many glyph images the sprite manager has loaded (at most kGlyphCount).
    int loadedGlyphCount() const;
    // The symbol's glyph; a symbol without one draws a free glyph at random and becomes
    // discovered (isNew true). A number outside 0-254, or no glyph left free, gives -1 and
    // leaves the symbol as it was.
    int spriteIndexForSymbol(int number, bool* isNew = nullptr);
    // Sets the definition of a discovered symbol; an undiscovered or invalid one is left alone.
    void defineSymbol(int number, const std::string& text);
    // The definition, empty for an undefined or invalid symbol.
    const std::string& definitionForSymbol(int number) const;
    int countDiscoveredSymbols() const { return static_cast<int>(discovered.size()); }
    // The i-th discovered symbol number, -1 outside the list.
    int getDiscoveredSymbol(int index) const;
    const SymbolRecord& record(int number) const { return symbols[number]; }
    const std::vector<int32_t>& discoveryOrder() const { return discovered; }

    void registerFields(bool saving, int version) override;
    // Tag, count, then one entry per discovered symbol in discovery order.
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag. Replaces the contents; a value the file cannot hold ends the
    // read with one diagnostic line, keeping the entries read before it.
    void deserialize(SaveStream& stream, int version) override;

    WorldHosts* game;

private:
    void resetRecords();
    bool readEntry(SaveStream& stream);

    SymbolRecord symbols[kSymbolCount];
    std::vector<int32_t> discovered;
    int32_t discoveredCount = 0;
};

} // namespace game
