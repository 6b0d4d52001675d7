#pragma once

#include <optional>
#include <vector>

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class GameObject;
class ShipMovement;

// Chooses the ship's look from the shown map's ship level (a flying saucer on the third map) and
// schedules its voyages: the first 30 s after start-up, then 60 s after each return.
class ShipManager : public Component {
  public:
    static constexpr float kFirstVoyageSeconds = 30.0f;
    static constexpr float kBetweenVoyagesSeconds = 60.0f;
    static constexpr int kSaucerMap = 2;

    // Set by the scene.
    ShipMovement* shipMovement = nullptr;
    std::vector<GameObject*> ships;
    std::vector<GameObject*> ufos;

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void StartAd();
    void StartShip();
    void ShipMovementCompleted();
    void OnSceneChanged(SceneData& sceneData, int sceneNumber);
    void UpgradeBought(UpgradeType type);

    // The model on show, or nullptr before the first map.
    const GameObject* ShownModel() const { return shown_; }
    // Game seconds until the ship sets off again; nothing while it is out.
    std::optional<double> SecondsToNextVoyage() const;

  private:
    void DeactivateAllModels();
    void SetShipModel(bool fromUpgrade);

    SceneData* sceneData = nullptr;
    GameObject* shown_ = nullptr;
    std::optional<double> nextVoyageAt_;  // game time
    Subscription upgradeBoughtSub_;
};

}  // namespace tk
