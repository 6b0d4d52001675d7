#pragma once

#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class Button;
class GameManager;
class GameObject;
struct PlayerData;

// The map selection panel: one button per map, open from every fifteenth player level. A map
// picked here is shown by the game manager; the warning icon beside the panel's own button draws
// the eye to a map that is open but was never picked.
class SceneButtonsManager : public Component {
  public:
    static constexpr int requiredLevelToUnlock = 15;
    static constexpr const char* kButtonTag = "Scene Button";

    // Set by the scene.
    GameObject* warningIcon = nullptr;

    void Init(PlayerData& playerData, GameManager* gameManager);
    void EnableThis();
    void DisableThis();
    void OnEnable() override;
    void OnLevelUp();
    // A map button was pressed: show that map, remember it was seen, close the panel.
    void SwitchScene(int i);

    int SelectedMapIndex() const { return selectedMapIndex; }
    const std::vector<Button*>& Buttons() const { return buttons; }
    bool IsMapUnlocked(int i) const;
    bool IsMapSeen(int i) const;
    bool AnyUnlockedMapUnseen() const;

    // "mapSeen1" for map 1.
    static std::string SeenKey(int i) { return "mapSeen" + std::to_string(i); }

  private:
    void RefreshButtons();
    void CollectButtons(GameObject& o);

    PlayerData* playerData = nullptr;
    GameManager* gameManager = nullptr;
    int selectedMapIndex = 0;
    std::vector<Button*> buttons;
    // Never removed: the panel follows level-ups while hidden too.
    Subscription levelUpSub_;
};

}  // namespace tk
