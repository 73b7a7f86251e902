#pragma once
// The town screen's state: one object for the whole run, entered with a town index and left by
// setting the index to kOutsideTown. It keeps what outlives a visit (stock and prices of every
// town, the goods kept in each town, unlocked locations, characters for hire, the departure
// schedule) and saves all of it in its section of game.sav.
//
// The screen itself (entering, the frame, drawing, the windows) is still a seam: enterTown,
// reset and showCharacterWindow keep the callers' contracts and do only what the data needs.
// The town draws, updates and handles events in its own code; only onInit and onClear go to
// the script table "Town".
#include <cstdint>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "core/LiveObjects.h"
#include "app/states/GameState.h"
#include "map/items/Inventory.h"
#include "gui/Event.h"
#include "gui/WidgetRef.h"
#include "map/MapDelegates.h"
#include "towns/TownHost.h"
#include "world/MapDrawDelegate.h"

namespace gui {
class Text;
class Widget;
}
namespace sf {
class RenderTarget;
}

namespace game {

class ParticleEmitter;
class Player;
class SPlayerParameters;

constexpr int kTownCount = 3;
// The GUI root of the town screen.
constexpr int kTownRoot = 2;
// The town index while the party is in no town (at sea, on a trip between towns).
constexpr uint16_t kOutsideTown = 9999;
constexpr int kTownItemTypes = 128;
// What Town::enterTown does besides arriving in a town (0-2): the codes below 0.
enum TownEnterCode {
    TOWN_ENTER_AFTER_LOAD = -1,           // the town of a game just loaded
    TOWN_ENTER_NEW_GAME = -2,             // a new game beginning in town 2
    TOWN_ENTER_AFTER_CONVERSATION = -3,   // back from a conversation: the chat list and travel button
    TOWN_ENTER_REBUILD_INTERFACE = -4,    // the screen's own interface again, after the HUD was rebuilt
};
// The locations each town starts a game with (0x4 is the store).
constexpr uint32_t kTownStartLocations[kTownCount] = {3, 11, 7};

// One departure of a harbour's schedule: the same 32 bytes in memory and in the save.
struct SDeparture {
    uint8_t destination = 0;           // town index 0-2
    uint8_t seasonsUntilDeparture = 0; // 0 = this season
    uint8_t padding0[6] = {};
    double farePerMember = 0.0;
    double cargoFare = 0.0;
    uint8_t booked = 0; // nonzero: the departure a trip takes
    uint8_t padding1[7] = {};
};
static_assert(sizeof(SDeparture) == 32, "a departure record is 32 bytes in the save");

// The town's fixed-size saved values, in the order they are saved. A load reads them into a
// record of its own first, so that a damaged section leaves the town as it was.
struct TownSavedFields {
    uint8_t departureCount = 0;
    int32_t hireSeeds[16] = {};
    uint8_t hireCount = 0;
    uint8_t hireReserved[3] = {}; // pads the hire block to 68 bytes; zeros
    uint32_t shownTips = 0;
    int32_t storeSelectedRows[4] = {1, 1, 0, 0};
    int32_t stock[4][kTownItemTypes] = {};
    uint16_t storeCategory = 1; // tools
    uint16_t docksVesselIndex = 0;
    double prices[4][kTownItemTypes] = {};
    uint16_t townIndex = 0;
    uint32_t unlockedLocations[4] = {};
    int16_t ratsCountdown = 0;
    uint8_t ratsReserved[62] = {}; // saved with the countdown as one 64-byte block; zeros
};

// Registers the saved values of `fields` with `owner` in the section's order: 6319 bytes.
void registerTownFields(Serializable& owner, TownSavedFields& fields);
constexpr int kTownFieldBytes = 1 + 68 + 4 + 16 + 2048 + 2 + 2 + 4096 + 2 + 16 + 64;
static_assert(kTownFieldBytes == 6319, "the town's registered fields are 6319 bytes");

// The static tables of the three towns, indexed by town index.
struct TownPicture {
    const char* path;
    int width;
    int height;
};
struct TownPoint {
    int x;
    int y;
};
extern const TownPicture kTownPictures[kTownCount];
extern const TownPoint kTownHarbourViews[kTownCount];
extern const TownPoint kTownTavernViews[kTownCount];
extern const TownPoint kTownStoreViews[kTownCount];
// Eight effect points per town; the first kTownEffectPointsUsed are used, the rest are (0, 0).
constexpr int kTownEffectPoints = 8;
constexpr int kTownEffectPointsUsed = 4;
extern const float kTownEffectPositions[kTownCount][kTownEffectPoints][2];

class Town : public GameState,
             public TownSavedFields,
             public MapDrawDelegate,
             public PathMovementDelegate,
             public ViewportAnimationDelegate,
             public gui::TextSource {
public:
    // Made by the game that runs it: its hosts, and the owner of the state's script hooks.
    template <class Owner>
    explicit Town(Owner* owner) : Town(static_cast<TownHost*>(owner)) {
        game = owner;
    }
    // A town on its hosts alone (null: a blank town that reads a save), without script hooks.
    explicit Town(TownHost* host);
    ~Town() override;
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    // Return clicks the character window's Done button while it is open; then the script.
    bool onEventSystem(const sf::Event& event) override;
    // The town's routing of the GUI events of its windows, then the script handler; three
    // routes consume their event (TownEvents.cpp).
    bool onEventGUI(const gui::Event& event) override;
    void onButtonClicked(gui::Widget& button);
    // Weather every 2 s, keyboard scrolling, ambience, the two HUD texts, then the script.
    void onUpdate(float dt) override;
    // The town picture, the members (not in winter) and vessels in the harbour, the weather,
    // pinned menus, the script, and the border strips.
    int onDraw() override;
    // Closes the town's windows, clears the party and closes all windows; the HUD texts go
    // with the roots the main menu empties.
    virtual void reset();
    // 0-2 arrives in that town; the codes of TownEnterCode do what they name, -4 without
    // arriving. Below -4 as -1.
    virtual void enterTown(int index);
    // Kind 0: the character window (id 9001) for the newest member.
    virtual void showCharacterWindow(int kind);
    // Where the character window stands on the title screen and in the intro story: at the
    // screen's left, halfway down.
    static sf::IntRect titleCharacterWindowPlace(sf::Vector2u screen, int scale);
    // The member the character window edits: the party's selected one.
    Player* creationMember() const;
    // A typed name cut to the 31 bytes the member's name holds, at a whole UTF-8 character.
    static std::string cutName(const std::string& name);
    // The particle system's layer 0 on pass 1 and its layer 2 on pass 100.
    void drawMapLayer(int pass) override;
    // The texts of the town's windows by their id: party figures, the selected member's values
    // and skill slots, the docks' vessel, trade rows, the town's name (TownTexts.cpp).
    void updateText(gui::Text* text) override;
    void updateSkillSlotText(gui::Text& text, const SPlayerParameters* params, int slot);
    // Attribute points each profession adds to a completed member, by attribute.
    static const int kProfessionBonus[5][5];
    // Eight lists of the two emitters of a chimney-smoke preset, made on the first entry and
    // reused; each town shows the first four at its effect points.
    static constexpr int kEffectLists = 8;
    std::vector<ParticleEmitter*> townEffects[kEffectLists];

    // Builds the two HUD texts once (until -4 or a reset asks for them again).
    void createTownUI();
    // The banners come down over the town's name and date: while one stands on the screen
    // both give way, and they show again once it has gone.
    void giveWayToBanners();
    // The town's name and date over the picture, whichever of them is missing.
    void buildTitleTexts();
    // Draws the screen into a target (onDraw uses the window).
    void drawOn(sf::RenderTarget& target);
    // Where the party's members and vessels stand in the harbour (i past the tables: a row
    // further along).
    static sf::Vector2i memberPlace(int town, int i);
    static sf::Vector2i vesselPlace(int town, int i);

    // Camera moves between the town's locations (16 pixels a step, a step every 0.002 s); each closes the
    // location windows. The viewport reports the end with the move's id.
    static constexpr int kCameraToTavern = 2;
    static constexpr int kCameraToStore = 3;
    static constexpr int kCameraToHarbour = 4;
    // The docks' cargo window, which the docks make and the town's button routing closes.
    static constexpr int32_t kCargoWindowId = 9048;
    // Buttons and lists the town's windows make and its button routing answers; scripts and
    // outside drivers read them from the table GuiId.
    static constexpr int32_t kCharacterDoneId = 9034;
    static constexpr int32_t kDocksDoneId = 9036;
    static constexpr int32_t kDocksAboardId = 9044;
    static constexpr int32_t kDocksAshoreId = 9045;
    static constexpr int32_t kDocksCargoId = 9046;
    static constexpr int32_t kDocksSuppliesId = 9047;
    static constexpr int32_t kDocksEmbarkId = 9049;
    static constexpr int32_t kDocksDisembarkId = 9050;
    static constexpr int32_t kDocksFromShipId = 9053;
    static constexpr int32_t kNewMemberButtonId = 9068;
    static constexpr int32_t kAddSkillButtonId = 9071;
    void moveCamera(int x, int y, int id);
    void moveToTavern();
    void moveToStore();
    void moveToHarbour();
    // Closes the store, tavern, harbour, shipwright, schedule, chat and hire windows, the
    // journal and the pinned menus.
    virtual void closeTownWindows();
    // Sails out of this town to the sea. While a world asked for is still being made the party
    // waits on the generation screen (sailOutWaiting), which calls this again once it is there.
    void leaveTown();
    bool sailOutWaiting = false;

    // A season passes in town: the calendar moves on (when the transition covers the screen),
    // then what a season does in town (when it has finished).
    void passSeason();
    void onSeasonPassed();
    // Rats may spoil the fresh water kept in town, or in the first vessel holding some.
    void ratsEvent();

    // Seams for the harbour, the tavern, the shipwright and the conversations, which come with
    // their windows. updateTravelButton gives the button's mode (2: a booked ship leaves this
    // season); advanceConstruction moves every vessel in the yard on by a season and tells
    // whether one was completed.
    virtual void updateSchedule();
    // Deals the characters for hire from the shared generator seeded with the clock: a count
    // below the reputation's bound (none when that bound is below 1), their seeds the time + k.
    virtual void rollHires();
    virtual int updateTravelButton();
    virtual bool advanceConstruction();
    virtual void populateDialogList();
    // Character creation and the party window (TownCharacters.cpp, TownParty.cpp).
    virtual void newRandomName();
    virtual void rerollAttributes();
    virtual void nextProfession();
    virtual void removeSkill(int slot);
    virtual void changeAttribute(int attribute, int delta);
    virtual void confirmCharacter();
    virtual void cancelCharacterCreation();
    virtual void completeCharacter();
    // The yes/no box asking whether to finish with empty skill slots, while it is open.
    gui::Widget* openCompletionQuestion() const;
    void closeCompletionQuestion();
    virtual void setAppearance(gui::Widget* button);
    virtual void showPartyWindow();
    virtual void createPartyMember();
    virtual void askDismissSelectedMember();
    virtual void dismissSelectedMember();
    virtual void showPartyAddSkillWindow();
    virtual void refreshPartyList(gui::Widget* list);


    // Closes all windows, rebuilds the HUD and, once a game, shows the arrival notice.
    virtual void showArrivalText();

    // --- The tavern, the town chat and the merchant (TownTavern.cpp, TownChat.cpp, TownStore.cpp).

    // The tavern menu pinned at the tavern's view point.
    virtual void showTavernMenu();
    // The hire window (layout "hire") with the first candidate on view.
    virtual void showHireWindow();
    // Fills the open hire window; nothing when it is not open.
    virtual void refreshHireWindow();
    // Hires the candidate on view: it joins the party with its wage; no gold changes hands.
    // Nothing when the cursor is outside the list.
    virtual void hireCandidate();
    // The town chat window (layout "townchat") unless it is open; the script fills its list.
    virtual void showTownChatWindow();
    // The conversation of the chat list's selected row: the dialog key, the "init_dialog"
    // transition, the window closed. A row outside the list does nothing.
    virtual void startTownConversation();
    // The store table of the current category; nothing without the table.
    void updateStoreTable();
    // The transaction window for the store table's selected row; refusals as notices.
    void showTransactionWindow(bool buy);
    virtual void closeTransactionWindow();
    // Amount up or down by the window's step, then capped by what may be traded.
    virtual void changeTransactionAmount(bool up);
    // Buys or sells the window's amount.
    virtual void confirmTransaction();
    // Bought goods into the current town's supplies; stops at the slots a save keeps and
    // returns how many pieces or units went in.
    int addBoughtGoods(int type, int amount);
    // Every town's initial stock and prices.
    void setInitialStoreStock();
    // The store window's category tabs: the mask of one group, the table refilled.
    void setStoreCategory(uint16_t mask);
    // The store's own buttons: "storeBtn" on the HUD moves the camera to the store, the tabs
    // "storeTab1"-"storeTab5" choose tools, weapons, food and drink, equipment or armour, and
    // "storeBuyBtn"/"storeSellBtn" open the transaction window. False for any other button.
    bool routeStoreButton(int32_t id);
    // The clock the hires are seeded from (seconds); tests replace it.
    int64_t (*hireClock)() = nullptr;

    // A new game, of either kind: every town's data as the start of a game in town 2 sets it,
    // but the town index, without entering. The party starts with no goods kept anywhere.
    void resetForNewGame();

    // Whether the party is in one of the three towns.
    bool inTown() const { return townIndex < kTownCount; }
    // The supplies of the town the party is in, or null outside one.
    Inventory* currentSupplies() { return inTown() ? &supplies[townIndex] : nullptr; }

    // The current town's locations: true when the mask shares a bit with them; false between
    // towns.
    bool isLocationAvailable(uint32_t mask) const;
    // When the mask shares no bit with the current town's locations, adds it and announces it
    // (showLocationUnlockedWindow); otherwise nothing. Between towns nothing, with one line.
    void unlockLocation(uint32_t mask);
    // The window that announces a location newly open; the store (mask 4) shows its picture.
    virtual void showLocationUnlockedWindow(uint32_t mask);

    // The goods of an item code, or of a category mask, kept in the current town (none between
    // towns) plus the cargo of every party vessel, each step truncated to a whole number. What
    // the members carry does not count.
    int countSupplyTypeTotal(int32_t itemCode) const;
    int countSupplyCategoryTotal(int categoryMask) const;

    // --- The harbour: schedule, travel, shipwright, docks and menu (TownSchedule.cpp,
    // TownShipwright.cpp, TownDocks.cpp, TownHarbour.cpp).
    bool hasDepartureTo(int town) const;
    // The first booked departure, or null.
    SDeparture* getSelectedDeparture();
    // What the whole party and the goods kept here pay for a departure.
    double tripCost(const SDeparture& departure) const;
    bool checkTravelCost();
    virtual void updateScheduleTable();
    virtual void toggleDepartureBooking();
    virtual void startTownTravel();
    // Fills the travel screen for a trip to a town (the cost is taken on arrival).
    void prepareTravel(int destination, int departure, double cost);
    // After a passage paid for the goods kept in the departure town, they join the
    // destination's (as many as it can keep).
    void carryGoodsAfterPassage(int from, int to);
    virtual void showScheduleAndCharterWindow();
    virtual void showShipwrightWindow();
    virtual void updateShipwrightWindow(int tab);
    virtual void upgradeShip(int kind);
    // The yes of the sail upgrade's box (tag 200): the newest such box.
    virtual void applySailUpgrade();
    virtual void startShipConstruction();
    virtual void showShipConstructionCompleteWindow();
    virtual void fillRandomShipName(int set);
    // Names the vessel of a build-complete window (the newest one when none is given).
    void applyShipName(gui::Widget* window = nullptr);
    // The done button of a build-complete window: the name, the window goes, and the rats the
    // season held back run once the last of that season's windows is closed.
    void closeShipConstructionCompleteWindow(gui::Widget* button);
    virtual void showDocksWindow();
    void updateDocksWindow();
    void selectDocksVessel(int step);
    virtual void transferAllToShip(int32_t code);
    virtual void transferAllFromShip(int32_t code);
    // 9052 and 9054: the whole stack of the selected supplies (cargo) row.
    void transferSelectedToShip();
    void transferSelectedFromShip();
    virtual void showCargoTransferWindow(bool toShip);
    // The cargo window's amount: a step up or down, or (for the window holding `row`) all.
    virtual void changeCargoAmount(bool up);
    virtual void setCargoAmountToMaximum(gui::Widget* row);
    // +1 a step up, -1 a step down, 0 to the maximum.
    void changeTransferAmount(int direction);
    virtual void transferCargo(bool toShip);
    virtual void embarkSelectedMember();
    virtual void disembarkSelectedMember();
    void viewportAnimationFinished(int id) override;
    virtual void showHarbourMenu();
    // A season completed a ship: its rats event waits until the naming windows are closed.
    bool ratsAfterNaming = false;

    // Goods kept in towns 0-2; the fourth inventory is spare and saved like the others.
    Inventory supplies[4];
    // The harbour's departure schedule of the current town, in the order it was made.
    std::vector<SDeparture> departures;
    int32_t hireCursor = 0;
    bool characterWindowOpen = false;
    bool townSetUp = false;
    bool townUIBuilt = false;
    float weatherTimer = 0.0f;
    // The town's name and date over the picture; null once gone (a script may empty the root).
    gui::WidgetRef<gui::Text> townNameText;
    gui::WidgetRef<gui::Text> dateText;

    void registerFields(bool saving, int version) override;
    void serialize(SaveStream& stream, int version) override;
    // Fails the stream when the section cannot be taken (see deserializeChecked).
    void deserialize(SaveStream& stream, int version) override;
    // Reads the section after its tag into a record of its own and checks it; only a section
    // that reads whole and holds values the town can use replaces the town's data. Otherwise
    // one line, false, and the town as it was.
    bool deserializeChecked(SaveStream& stream, int version);

    // What the town asks of the game, and the model it works on; null in a blank town.
    TownHost* host = nullptr;
    WorldHosts* model = nullptr;

    ScriptObjectRegistration scriptObject{this, ScriptObjectKind::Town};
};

} // namespace game
