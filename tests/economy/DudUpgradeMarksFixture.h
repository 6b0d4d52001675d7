/*
 * Adds the side button and the side panel to the ledger world, for the tests of both mark
 * managers. The base constructor runs first, so the shop and the bound ledger already exist.
 * Neither manager is initialised here: a test first sets money and levels, then calls Init on one
 * manager or on both, since Init evaluates the marks straight away.
 */
#pragma once

#include "LedgerFixture.h"
#include "economy/DudUpgradeButtonManager.h"
#include "economy/DudUpgradeUIManager.h"

namespace tk::testing {

// The side button with its mark and the side panel with one mark per city upgrade, all shown at first.
class DudUpgradeMarksFixture : public LedgerFixture {
  protected:
    DudUpgradeMarksFixture() {
        GameObject* sideButton = world.CreateObject("DudUpgradeButton");
        buttonManager = sideButton->AddComponent<DudUpgradeButtonManager>();
        buttonManager->NotificationIndicator = world.CreateObject("NotificationIndicator", sideButton);

        GameObject* panel = world.CreateObject("DudUpgradePanel");
        panelManager = panel->AddComponent<DudUpgradeUIManager>();
        panelManager->NotificationIndicatorForCityGrowth = world.CreateObject("CityGrowthMark", panel);
        panelManager->NotificationIndicatorForCityBuildings = world.CreateObject("CityBuildingsMark", panel);
        panelManager->NotificationIndicatorForShip = world.CreateObject("ShipMark", panel);
    }

    void Init() {
        buttonManager->Init(shop, map);
        panelManager->Init(shop, map);
    }

    // These four read the mark objects rather than the managers, so a test sees what a check
    // really switched.
    bool SideMark() const { return buttonManager->NotificationIndicator->activeSelf(); }
    bool GrowthMark() const { return panelManager->NotificationIndicatorForCityGrowth->activeSelf(); }
    bool BuildingsMark() const { return panelManager->NotificationIndicatorForCityBuildings->activeSelf(); }
    bool ShipMark() const { return panelManager->NotificationIndicatorForShip->activeSelf(); }

    // Plain pointers to components created through `world`; the fixture deletes neither.
    DudUpgradeButtonManager* buttonManager = nullptr;
    DudUpgradeUIManager* panelManager = nullptr;
};

}  // namespace tk::testing
