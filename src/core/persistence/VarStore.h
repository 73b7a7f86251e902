#pragma once
// Named variables shared by scripts and the game: four separate maps (bool, int, double,
// text), so one name may hold a value of each type. Reading a name that is not there creates
// it with the type's default. The store is saved as the section file vars.sav.
#include <cstdint>
#include <map>
#include <string>

#include "core/persistence/Serializable.h"

namespace game {

class Game;

class VarStore : public Serializable {
public:
    // A saved name fills a 128-byte block with its NUL, and a text value has a 16-bit length.
    static constexpr size_t kNameBlock = 128;
    static constexpr size_t kMaxNameLength = kNameBlock - 1;
    static constexpr size_t kMaxTextLength = 0xFFFF;

    explicit VarStore(Game* game);
    ~VarStore() override;

    void registerFields(bool saving, int version) override;
    // Tag, the four counts, then the bool, int, double and text entries, each group in
    // name order.
    void serialize(SaveStream& stream, int version) override;
    // Entered after the tag. Replaces the contents; a count or length the rest of the file
    // cannot hold ends the read with one diagnostic line, keeping the entries read so far.
    void deserialize(SaveStream& stream, int version) override;

    // Names are cut at the first NUL and after 127 bytes, as they would be in the file, so
    // the store always holds what a save and load gives back.
    bool getBool(const std::string& name);
    int32_t getInt(const std::string& name);
    double getDouble(const std::string& name);
    std::string getString(const std::string& name);
    void setBool(const std::string& name, bool value);
    void setInt(const std::string& name, int32_t value);
    void setDouble(const std::string& name, double value);
    // Texts longer than 65535 bytes are cut to that length.
    void setString(const std::string& name, const std::string& value);
    virtual void clear();

    const std::map<std::string, bool>& bools() const { return boolVars; }
    const std::map<std::string, int32_t>& ints() const { return intVars; }
    const std::map<std::string, double>& doubles() const { return doubleVars; }
    const std::map<std::string, std::string>& strings() const { return stringVars; }

    Game* game;

private:
    void clearMaps();

    // std::string compares bytes as unsigned chars: a prefix sorts before longer names.
    std::map<std::string, bool> boolVars;
    std::map<std::string, int32_t> intVars;
    std::map<std::string, double> doubleVars;
    std::map<std::string, std::string> stringVars;
    // bool, int, double, text: filled from the map sizes before saving, read first on loading.
    int32_t counts[4] = {0, 0, 0, 0};
};

} // namespace game
