#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "traffic/CarQueue.h"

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

    // The cars on the road, oldest first, and their moving state.
    const std::vector<Car*>& ActiveCars() const { return carListActive.cars(); }
    const CarQueue& Queue() const { return carListActive; }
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
    void EnterToll(std::size_t at);
    void SetTollCar();
    void SetTollNose();
    void StartSpawnRun();
    void ContinueChain();
    bool RunPending() const;
    void StepCars();

    CarQueue carListActive;
    std::vector<Car*> carListNotActive;
    SceneData* sceneData = nullptr;
    float waitTime = 0;
    Car* _currentTollCar = nullptr;
    const Transform* tollNose_ = nullptr;  // its Front marker, kept here: the lane peeks at it every frame
    std::optional<float> tollNoseOffset_;  // how far ahead of the car's origin, if it can be said so
    LaneManager* laneManager = nullptr;
    bool isInited = false;
    float carSpeed = 0.2f;
    float carSpawnRate = 3.0f;

    // One spawn chain per lane: the run that is waiting, and whether a spawn is happening inside it.
    RoutineHandle spawnRun_;
    bool spawningFromRun_ = false;
    bool firstSpawnPending_ = false;
    bool waitingForRoom_ = false;  // the run is parked until a car leaves
};

}  // namespace tk
