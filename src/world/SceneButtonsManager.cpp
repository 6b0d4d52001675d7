/*
 * Runs a panel of map buttons that unlock by player level and pass a press on to the game manager.
 * Init must run while the panel is active, because hidden buttons are not collected, and it ends
 * by hiding the panel. A button's place in the collected list serves as its map number for the
 * unlock level, the seen key and the scene list alike.
 */
#include "world/SceneButtonsManager.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace tk {

void SceneButtonsManager::Init(PlayerData& playerDataIn, GameManager* gameManagerIn) {
    levelUpSub_ = EventManager::levelUp.Connect<&SceneButtonsManager::OnLevelUp>(this);
    playerData = &playerDataIn;
    gameManager = gameManagerIn;

    buttons.clear();
    CollectButtons(gameObject());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        // The index is captured by value, so each listener keeps its own map number after the loop
        // ends.
        buttons[i]->AddListener([this, index] { SwitchScene(index); });
    }
    RefreshButtons();
    selectedMapIndex = 0;
    if (warningIcon && AnyUnlockedMapUnseen()) warningIcon->SetActive(true);
    // Collected while shown; from now on it waits hidden for its button.
    DisableThis();
}

// Only active buttons with the tag take part; the others shift no index.
void SceneButtonsManager::CollectButtons(GameObject& o) {
    // An inactive object cuts off its whole subtree. Parents come before children and siblings
    // keep their order, so rearranging them in the scene changes which map a button opens.
    if (!o.activeInHierarchy()) return;
    if (Button* button = o.GetComponent<Button>(); button && o.tag == kButtonTag) buttons.push_back(button);
    for (GameObject* child : o.children()) CollectButtons(*child);
}

void SceneButtonsManager::EnableThis() {
    gameObject().SetActive(true);
}
void SceneButtonsManager::DisableThis() {
    gameObject().SetActive(false);
}

void SceneButtonsManager::OnEnable() {
    if (!playerData) return;  // before Init there is nothing to refresh
    levelUpSub_ = EventManager::levelUp.Connect<&SceneButtonsManager::OnLevelUp>(this);
    RefreshButtons();
}

void SceneButtonsManager::OnLevelUp() {
    RefreshButtons();
    if (warningIcon && AnyUnlockedMapUnseen()) warningIcon->SetActive(true);
}

bool SceneButtonsManager::IsMapUnlocked(int i) const {
    // Map 0 is open from level 0, map 1 from 15 and map 2 from 30. The product is 64-bit, so a
    // large index cannot overflow it.
    return playerData && i >= 0 &&
           static_cast<long long>(playerData->level) >= static_cast<long long>(i) * requiredLevelToUnlock;
}

bool SceneButtonsManager::IsMapSeen(int i) const {
    const PreferenceStore* store = world().GetService<PreferenceStore>();
    // Without a store every map counts as unseen.
    return store && store->GetInt(SeenKey(i)) == 1;
}

bool SceneButtonsManager::AnyUnlockedMapUnseen() const {
    // Map 0 is skipped: it starts out selected, so never having picked it raises no warning.
    for (int i = 1; i < static_cast<int>(buttons.size()); ++i)
        if (IsMapUnlocked(i) && !IsMapSeen(i)) return true;
    return false;
}

void SceneButtonsManager::RefreshButtons() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool unlocked = IsMapUnlocked(index);
        GameObject& o = buttons[i]->gameObject();
        buttons[i]->interactable = unlocked;
        if (GameObject* lock = o.FindChild("LockImage")) lock->SetActive(!unlocked);
        if (GameObject* frame = o.FindChild("SelectedFrame"))
            frame->SetActive(unlocked && index == selectedMapIndex);
    }
}

void SceneButtonsManager::SwitchScene(int i) {
    // A button beyond the maps (or a script asking for one) would index past the records.
    const int maps = gameManager ? static_cast<int>(gameManager->sceneList.size()) : 0;
    // With no game manager the map count is 0 and every index is refused here, which is why the
    // pointer needs no test below.
    if (i < 0 || i >= maps || i >= static_cast<int>(buttons.size())) {
        Log::Write("SceneButtonsManager: there is no map " + std::to_string(i) + "; the shown map stays");
        return;
    }
    // The selection frame moves at the next refresh, for example when the panel is enabled again.
    selectedMapIndex = i;
    gameManager->SwitchScene(i);
    if (warningIcon) warningIcon->SetActive(false);
    if (PreferenceStore* store = world().GetService<PreferenceStore>()) store->SetInt(SeenKey(i), 1);
    DisableThis();
}

}  // namespace tk
