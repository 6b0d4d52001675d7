#pragma once

namespace tk {

class Button;
class CurrencyUI;
class DudUpgradeButtonManager;
class DudUpgradeUIManager;
class GameObject;
class OfflineGainsPopUp;
class PlayerLevelUI;
class UpgradeUI;
class World;

// The interface components the rest of the scene is wired to.
struct Interface {
    GameObject* canvas = nullptr;
    GameObject* laneLabels = nullptr;  // each lane's income label and gate slider go here
    UpgradeUI* upgradeUI = nullptr;
    PlayerLevelUI* playerLevelUI = nullptr;
    CurrencyUI* currencyUI = nullptr;
    OfflineGainsPopUp* offlineGainsPopUp = nullptr;
    DudUpgradeButtonManager* dudUpgradeButtonManager = nullptr;
    DudUpgradeUIManager* dudUpgradeUIManager = nullptr;
    Button* clickerButton = nullptr;
};

// Builds the whole interface under a new, inactive canvas root laid out on the 720 x 1280 screen.
Interface BuildInterface(World& world);

}  // namespace tk
