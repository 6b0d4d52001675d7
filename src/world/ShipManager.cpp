/*
 * Runs the ship's voyages as a loop of delayed calls and keeps at most one ship model active. Init
 * books the first departure, StartShip hands over to ShipMovement, and ShipMovementCompleted books
 * the next departure, so the loop goes on only when that last method is called. Separately, a
 * scene change or a ship purchase hides all models and shows one, which needs the SceneData stored
 * by OnSceneChanged.
 */
#include "world/ShipManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "world/ShipMovement.h"

namespace tk {

void ShipManager::OnEnable() {
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&ShipManager::UpgradeBought>(this);
}

void ShipManager::OnDisable() {
    upgradeBoughtSub_.Reset();
}

void ShipManager::Init() {
    if (shipMovement) shipMovement->Init(this);
    // Feeds only SecondsToNextVoyage; the Invoke below does the starting, so both must use the
    // same delay.
    nextVoyageAt_ = world().time.time + kFirstVoyageSeconds;
    Invoke([this] { StartAd(); }, kFirstVoyageSeconds);
}

void ShipManager::StartAd() {
    StartShip();
}

void ShipManager::StartShip() {
    nextVoyageAt_.reset();
    if (shipMovement) shipMovement->StartShipMove();
}

void ShipManager::ShipMovementCompleted() {
    nextVoyageAt_ = world().time.time + kBetweenVoyagesSeconds;
    Invoke([this] { StartShip(); }, kBetweenVoyagesSeconds);
}

std::optional<double> ShipManager::SecondsToNextVoyage() const {
    if (!nextVoyageAt_) return std::nullopt;
    // A late frame can pass the due time: due at 30, asked at 30.02, this gives 0.
    return std::max(0.0, *nextVoyageAt_ - world().time.time);
}

void ShipManager::OnSceneChanged(SceneData& data, int) {
    sceneData = &data;
    DeactivateAllModels();
    SetShipModel(false);
}

void ShipManager::UpgradeBought(UpgradeType type) {
    if (type != UpgradeType::Ship) return;
    DeactivateAllModels();
    // The purchase is announced before the new level is written.
    SetShipModel(true);
}

void ShipManager::DeactivateAllModels() {
    for (GameObject* model : ships)
        if (model) model->SetActive(false);
    for (GameObject* model : ufos)
        if (model) model->SetActive(false);
    // Cleared here because SetShipModel can return early and would otherwise leave a hidden model
    // reported as shown.
    shown_ = nullptr;
}

void ShipManager::SetShipModel(bool fromUpgrade) {
    if (!sceneData) return;
    const std::vector<GameObject*>& models = sceneData->sceneNumber == kSaucerMap ? ufos : ships;
    if (models.empty()) return;
    // With three models, a purchase at recorded level 1 shows index 2; at level 2 it gives 3,
    // which is cut back to 2.
    int64_t i = static_cast<int64_t>(sceneData->shipLevel) + (fromUpgrade ? 1 : 0);
    // Never beyond the last model, nor before the first (a damaged record may hold anything).
    if (i >= static_cast<int64_t>(models.size())) i = static_cast<int64_t>(models.size()) - 1;
    if (i < 0) i = 0;
    shown_ = models[static_cast<std::size_t>(i)];
    if (shown_) shown_->SetActive(true);
}

}  // namespace tk
