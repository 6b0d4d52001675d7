#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"

namespace tk {

class GameObject;

// Ambient traffic on a side road: every 0.1 to 2 s of real time a car from the "Car" template
// starts at the spawner and drives along the spawner's forward axis (its own z). A car that has
// left the scenery (roadLength further on) is parked and taken again for a later spawn, so a
// spawner never holds more than kMaxCars cars; while all of them are on the road, a spawn is
// skipped. The cars live under the spawner and hide with its map.
class CarSpawner : public Component {
  public:
    static constexpr int kMaxCars = 12;

    // Set by the scene.
    float speed = 16.0f;       // world units a second
    float roadLength = 80.0f;  // where the road leaves the scenery
    uint64_t seed = 1;         // the waits come from the spawner's own numbers

    GameObject* car = nullptr;  // the car spawned last
    float waitTime = 0.0f;      // the wait drawn last, seconds

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    int AliveCount() const { return static_cast<int>(alive_.size()); }
    int CreatedCount() const { return static_cast<int>(pool_.size()); }
    int SpawnCount() const { return spawns_; }
    int SkippedCount() const { return skipped_; }

  private:
    Routine Spawning();
    void SpawnCar();

    Random random_;
    std::vector<GameObject*> pool_;   // every car this spawner made
    std::vector<GameObject*> alive_;  // those on the road
    int spawns_ = 0;
    int skipped_ = 0;
};

}  // namespace tk
