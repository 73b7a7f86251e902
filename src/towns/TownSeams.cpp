// Operations of the town's harbour, docks and shipwright windows that the event routing calls.
// They do nothing until those windows are built.
#include "towns/Town.h"

namespace game {

void Town::updateScheduleTable() {}
void Town::applySailUpgrade() {}
void Town::upgradeShip(int) {}
void Town::showDocksWindow() {}
void Town::showScheduleAndCharterWindow() {}
void Town::showShipwrightWindow() {}
void Town::toggleDepartureBooking() {}
void Town::updateShipwrightWindow(int) {}
void Town::startShipConstruction() {}
void Town::fillRandomShipName(int) {}
void Town::applyShipName() {}
void Town::startTownTravel() {}
void Town::embarkSelectedMember() {}
void Town::disembarkSelectedMember() {}
void Town::showCargoTransferWindow(bool) {}
void Town::transferAllToShip(int) {}
void Town::transferAllFromShip(int) {}
void Town::changeCargoAmount(bool) {}
void Town::setCargoAmountToMaximum(gui::Widget*) {}
void Town::transferCargo(bool) {}

} // namespace game
