#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace tk {

class Car;
class GameObject;
class LaneManager;
class SceneData;
class Transform;

// The stream of cars of one lane: spawns them, queues them, stops the toll car at the gate,
// releases it when the gate has opened and parks cars that leave the lane for reuse.
class LaneCarManager : public Component {
  public:
    static constexpr int kMaxActiveCars = 25;  // spawning waits while more than this many are on the road

    // Set by the scene.
    Transform* carDestroyer = nullptr;
    Transform* toll = nullptr;
    Transform* spawnPos = nullptr;

    void Awake() override;
    void Update() override;

    void Init(SceneData& sceneData);
    void ExitToll();

    float CarSpeed() const { return carSpeed; }
    void SetCarSpeed(float v) { carSpeed = v; }
    float CarSpawnRate() const { return carSpawnRate; }
    void SetCarSpawnRate(float v) { carSpawnRate = v; }

    const std::vector<Car*>& ActiveCars() const { return carListActive; }
    const std::vector<Car*>& PooledCars() const { return carListNotActive; }
    Car* CurrentTollCar() const { return _currentTollCar; }
    float WaitTime() const { return waitTime; }
    bool IsInited() const { return isInited; }

  private:
    Routine CarSpawn();
    void SpawnCar();
    void InstantiateCar();
    void RespawnCar();
    void SetSpawnedCarValues(Car* car);
    void DeActivateCar(Car* car);
    void CheckPos();
    void CheckIfAtToll();
    void EnterToll();
    void SetTollCar();
    void StartSpawnRun();
    void ContinueChain();
    bool RunPending() const;
    void StepCars();
    // Steps the cars [begin, end) of the list, asking for those ahead as it goes.
    void StepRange(std::size_t begin, std::size_t end, float step, const Transform* flatLane);

    std::vector<Car*> carListActive;
    // The transforms of carListActive, in its order: the pass asks for those of the cars ahead
    // without reading the cars first.
    std::vector<const Transform*> activeTransforms_;
    std::vector<Car*> carListNotActive;
    SceneData* sceneData = nullptr;
    float waitTime = 0;
    Car* _currentTollCar = nullptr;
    const Transform* tollNose_ = nullptr;  // its Front marker, kept here: the lane peeks at it every frame
    LaneManager* laneManager = nullptr;
    bool isInited = false;
    float carSpeed = 0.2f;
    float carSpawnRate = 3.0f;

    // The standing tail of the queue, as the last pass of the cars left it: every car from `from`
    // on stood waiting, each behind the car before it in the list. While nothing has touched the
    // lane's cars since (its childrenVersion, and `valid`, which every change this class makes to
    // its cars or its list clears) and the car before the tail has not moved, none of them can.
    struct StandingTail {
        bool valid = false;
        std::size_t from = 0;
        std::size_t count = 0;
        uint32_t headVersion = 0;  // the localVersion of the car before the tail
        uint32_t laneVersion = 0;  // the childrenVersion of the cars' parent
    };
    StandingTail standing_;

    // One spawn chain per lane: the run that is waiting, and whether a spawn is happening inside it.
    RoutineHandle spawnRun_;
    bool spawningFromRun_ = false;
    bool firstSpawnPending_ = false;
};

}  // namespace tk
