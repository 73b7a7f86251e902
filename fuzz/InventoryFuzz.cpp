// Feeds arbitrary bytes to the inventory record reader as a section file, then works the goods
// it read: weights, counts, taking amounts and moving everything onto a ship with capacities.
// Besides crashes, hangs and undefined conversions of odd amounts, it checks that an accepted
// record keeps its promises (at most 128 items, a selection inside the list) and that writing
// it again gives back every byte of the items it holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSandbox.h"
#include "core/persistence/Serializable.h"
#include "map/items/Inventory.h"
#include "map/objects/Ship.h"

namespace fs = std::filesystem;

namespace {

fs::path sandbox;

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sandbox = fuzzsupport::openSandbox("derorariv-inventory-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path input = sandbox / "in.sav";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::Inventory inventory;
    inventory.addItem(game::createInventoryItem(35, 0, 0, 12.0, 100.0)); // replaced by a good record
    bool accepted = false;
    {
        std::fstream file(input, std::ios::in | std::ios::binary);
        game::SaveStream stream = game::SaveStream::create(file);
        stream.seek(0);
        if (stream.readInt32() != game::SERIALIZE_INVENTORY) return 0;
        inventory.deserialize(stream, game::SAVE_VERSION);
        accepted = stream.good();
    }
    if (!accepted) {
        check(inventory.items.size() == 1 && inventory.items[0]->type == 35, "a refused record changed the inventory");
        return 0;
    }
    const int32_t count = static_cast<int32_t>(inventory.items.size());
    check(count <= game::Inventory::kSlotCount, "more items than slots");
    check(count == 0 ? inventory.selectedIndex == -1 : inventory.selectedIndex >= 0 && inventory.selectedIndex < count,
          "selection outside the list");

    // Written again, the count and every slot of an item come back byte for byte.
    const fs::path output = sandbox / "out.sav";
    {
        std::fstream file(output, std::ios::out | std::ios::trunc | std::ios::binary);
        game::SaveStream stream = game::SaveStream::create(file);
        stream.seek(0);
        inventory.serialize(stream, game::SAVE_VERSION);
    }
    const std::string written = readAll(output);
    check(written.size() == static_cast<size_t>(game::Inventory::kRecordSize), "record of the wrong size");
    const size_t kept = 12 + static_cast<size_t>(count) * game::Inventory::kSlotSize;
    check(std::memcmp(written.data() + 8, data + 8, kept - 8) == 0, "items changed on their way through");

    // Work the goods: nothing here may crash or convert out of range.
    (void)inventory.getTotalWeight();
    (void)inventory.countItemsWithCategory(0xC0);
    (void)inventory.getSelectedItem();
    if (count > 0) {
        const InventoryItem& last = *inventory.items.back();
        const int32_t code = last.type | last.param1 << 8;
        (void)inventory.countItemOfType(code);
        game::Ship ship(1);
        ship.vesselType = 0;
        game::Inventory::transfer(code, last.param3, &inventory, &ship.inventory, &ship);
        (void)inventory.removeAmount(code, 3.5);
        inventory.transferAll(&ship.inventory);
        check(inventory.items.empty(), "transferAll left items behind");
        (void)ship.inventory.getTotalWeight();
    }
    return 0;
}
