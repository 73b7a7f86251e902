// The town's section of game.sav: the tag, the registered values (6319 bytes), the departure
// records and the four supplies inventories.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "towns/Town.h"
#include "world/WorldInstance.h"

namespace game {

namespace {

// Candidates for hire index a block of 16 seeds, but a town never deals more than 8.
constexpr int kMostHires = 8;
// A merchant's stock is a count of goods (99999 the unlimited one): never negative, and far
// enough below the int range that what a sale adds cannot overflow it.
constexpr int32_t kMostStock = 1000000000;

// What is wrong with a price or a fare read, or null: it is gold, a number never below 0.
const char* goldProblem(double value) {
    if (!std::isfinite(value)) return "is not a number";
    if (value < 0.0) return "is below zero";
    return nullptr;
}

// Reads the registered values into a record of their own.
class TownFieldsReader : public Serializable {
public:
    explicit TownFieldsReader(TownSavedFields& fields) : fields(fields) {}
    void registerFields(bool, int) override {
        fieldList.clear();
        registerTownFields(*this, fields);
    }
    void serialize(SaveStream&, int) override {}
    void deserialize(SaveStream& stream, int version) override {
        registerFields(false, version);
        readFields(stream);
    }

private:
    TownSavedFields& fields;
};

// What is wrong with the values read, or empty when the town can use them.
std::string checkFields(const TownSavedFields& fields) {
    if (fields.hireCount > kMostHires) return "more characters for hire than a town deals";
    if (fields.townIndex >= kTownCount && fields.townIndex != kOutsideTown) return "its town index names no town";
    for (const auto& row : fields.prices)
        for (double price : row)
            if (const char* problem = goldProblem(price)) return std::string("a price ") + problem;
    for (const auto& row : fields.stock)
        for (int32_t count : row)
            if (count < 0 || count > kMostStock) return "a stock is no count of goods";
    return {};
}

// Moves the items of `from` into `to`, which is emptied first; the order, the stacks and the
// selection stay as they were read.
void takeItems(Inventory& to, Inventory& from) {
    to.clear();
    to.items = std::move(from.items);
    from.items.clear();
    for (InventoryItem* item : to.items) item->owner = &to;
    // An empty list reads back a selection of -1; it saves as the 0 a list starts with.
    to.selectedIndex = to.items.empty() ? 0 : from.selectedIndex;
}

} // namespace

void registerTownFields(Serializable& owner, TownSavedFields& fields) {
    owner.addField(&fields.departureCount, 1);
    owner.addField(fields.hireSeeds, 64);
    owner.addField(&fields.hireCount, 1);
    owner.addField(fields.hireReserved, 3);
    owner.addField(&fields.shownTips, 4);
    owner.addField(fields.storeSelectedRows, 16);
    owner.addField(fields.stock, 4 * 4 * kTownItemTypes);
    owner.addField(&fields.storeCategory, 2);
    owner.addField(&fields.docksVesselIndex, 2);
    owner.addField(fields.prices, 8 * 4 * kTownItemTypes);
    owner.addField(&fields.townIndex, 2);
    owner.addField(fields.unlockedLocations, 16);
    owner.addField(&fields.ratsCountdown, 2);
    owner.addField(fields.ratsReserved, 62);
}

void Town::registerFields(bool, int) {
    fieldList.clear();
    registerTownFields(*this, *this);
}

void Town::serialize(SaveStream& stream, int version) {
    stream.writeInt32(SERIALIZE_TOWN);
    departureCount = uint8_t(departures.size());
    std::memset(hireReserved, 0, sizeof(hireReserved));
    std::memset(ratsReserved, 0, sizeof(ratsReserved));
    registerFields(true, version);
    writeFields(stream);
    for (SDeparture& departure : departures) {
        // The padding is not interpreted; zeros keep two saves of one state equal.
        std::memset(departure.padding0, 0, sizeof(departure.padding0));
        std::memset(departure.padding1, 0, sizeof(departure.padding1));
        stream.write(&departure, int(sizeof(SDeparture)));
    }
    for (Inventory& inventory : supplies) inventory.serialize(stream, version);
}

void Town::deserialize(SaveStream& stream, int version) {
    if (!deserializeChecked(stream, version)) stream.fail();
}

bool Town::deserializeChecked(SaveStream& stream, int version) {
    TownSavedFields read;
    TownFieldsReader reader(read);
    reader.deserialize(stream, version);
    if (!stream.good()) {
        std::printf("Town section: the file ends inside the town's values\n");
        return false;
    }
    if (const std::string problem = checkFields(read); !problem.empty()) {
        std::printf("Town section refused: %s\n", problem.c_str());
        return false;
    }
    const int count = read.departureCount;
    if (count * int(sizeof(SDeparture)) > stream.remaining()) {
        std::printf("Town section refused: %d departures do not fit the %d bytes left\n", count, stream.remaining());
        return false;
    }
    std::vector<SDeparture> readDepartures(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SDeparture& departure = readDepartures[size_t(i)];
        stream.read(&departure, int(sizeof(SDeparture)));
        if (departure.destination >= kTownCount) {
            std::printf("Town section refused: departure %d leads to town %d\n", i, departure.destination);
            return false;
        }
        for (double fare : {departure.farePerMember, departure.cargoFare})
            if (const char* problem = goldProblem(fare)) {
                std::printf("Town section refused: a fare of departure %d %s\n", i, problem);
                return false;
            }
    }
    Inventory readSupplies[4];
    for (int k = 0; k < 4; ++k) {
        const int32_t tag = stream.readInt32(0);
        if (!stream.good() || tag != SERIALIZE_INVENTORY) {
            std::printf("Town section refused: supplies %d begin with %d, not an inventory\n", k, tag);
            return false;
        }
        readSupplies[k].deserialize(stream, version);
        if (!stream.good()) {
            std::printf("Town section refused: supplies %d cannot be read\n", k);
            return false;
        }
    }

    // The whole section is sound: it becomes the town's.
    static_cast<TownSavedFields&>(*this) = read;
    // Pinned location menus belong to the game before.
    if (host && model->worldInstance()) model->worldInstance()->clearPinnedWidgets();
    departures = std::move(readDepartures);
    for (int k = 0; k < 4; ++k) takeItems(supplies[k], readSupplies[k]);
    return true;
}

} // namespace game
