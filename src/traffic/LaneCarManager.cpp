#include "traffic/LaneCarManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SceneData.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Log.h"
#include "traffic/Car.h"
#include "traffic/LaneManager.h"
#include "traffic/LaneSpace.h"

namespace tk {

namespace {
constexpr float kFirstSpawnMaxDelay = 2.0f;
constexpr float kSpawnWindow = 2.0f;  // the wait is drawn from the last 2 s of the interval
constexpr float kMinSpawnWait = 0.1f;
constexpr float kBonusCarWait = 0.2f;
constexpr float kParkDistance = 20.0f;  // to the exit point
constexpr float kStopWindow = 2.0f;     // the toll car stops this close to the stop point
// Where a parked car waits, from its lane's spawn point: beyond the top of any view of a map, and
// behind a camera that looks straight down.
constexpr glm::vec3 kParkedOutOfSight{0.0f, 10000.0f, 0.0f};
constexpr int kRareModelRoll = 96;         // rolls of 96..99 out of 0..99 give one of the rare cars
constexpr std::size_t kReservedCars = 32;  // above the most a lane can hold, so a frame never grows a list
}  // namespace

void LaneCarManager::Awake() {
    laneManager = gameObject().GetComponent<LaneManager>();
    carListNotActive.reserve(kReservedCars);
}

void LaneCarManager::Init(SceneData& sceneDataIn) {
    if (!isInited) {
        sceneData = &sceneDataIn;
        firstSpawnPending_ = true;
        Invoke(
            [this] {
                firstSpawnPending_ = false;
                SpawnCar();
            },
            world().random.Range(0.0f, kFirstSpawnMaxDelay));
        isInited = true;
        return;
    }
    // Showing a map again restarts its traffic. A map picked again while it is shown still has its
    // chain waiting, and a second chain would double the lane's traffic.
    if (!RunPending() && !firstSpawnPending_) StartSpawnRun();
}

bool LaneCarManager::RunPending() const {
    return spawnRun_ && world().routines().IsRunning(spawnRun_.id);
}

void LaneCarManager::StartSpawnRun() {
    waitingForRoom_ = false;  // a run stopped while it waited for room never clears it
    spawnRun_ = StartCoroutine(CarSpawn());
}

void LaneCarManager::ContinueChain() {
    // The run that spawns hands over to the next one; the first scheduled spawn only starts the
    // chain when none is waiting yet.
    if (spawningFromRun_ || !RunPending()) StartSpawnRun();
}

Routine LaneCarManager::CarSpawn() {
    float a = carSpawnRate / BonusMultipliers::finalMultiplier;
    if (!std::isfinite(a) || a < 0.0f) {
        Log::Write("LaneCarManager: spawn interval " + std::to_string(a) + " is unusable, using " +
                   std::to_string(kMinSpawnWait) + " s");
        a = kMinSpawnWait;
    }
    waitTime = world().random.Range(std::max(a - kSpawnWindow, kMinSpawnWait), a);
    // Bonus cars are owed to the whole map: whichever lane starts waiting first takes one.
    if (BonusMultipliers::bonusCarAmount >= 1) {
        waitTime = kBonusCarWait;
        --BonusMultipliers::bonusCarAmount;
    }
    co_await WaitForSecondsRealtime{waitTime};
    // Only a car parking makes room: the run sleeps until DeActivateCar wakes it, rather than
    // looking every frame.
    while (carListActive.size() > static_cast<std::size_t>(kMaxActiveCars)) {
        waitingForRoom_ = true;
        co_await WaitForWake{};
        waitingForRoom_ = false;
    }
    spawningFromRun_ = true;
    SpawnCar();
    spawningFromRun_ = false;
}

void LaneCarManager::SpawnCar() {
    if (!carListNotActive.empty())
        RespawnCar();
    else
        InstantiateCar();
}

void LaneCarManager::RespawnCar() {
    // Last parked, first reused: the car keeps the model it was built with.
    Car* car = carListNotActive.back();
    carListNotActive.pop_back();
    SetSpawnedCarValues(car);
}

void LaneCarManager::InstantiateCar() {
    const int r = world().random.Range(0, 100);
    const int model = r >= kRareModelRoll ? world().random.Range(8, 11) : world().random.Range(0, 8);
    const std::string name = "Car " + std::to_string(model);
    GameObject* carObject = world().Instantiate(name);
    Car* car = carObject ? carObject->GetComponent<Car>() : nullptr;
    if (!car) {
        Log::Write("LaneCarManager: template '" + name + (carObject ? "' has no Car" : "' is missing"));
        if (carObject) carObject->SetActive(false);
        ContinueChain();  // the lane keeps trying with the next draw
        return;
    }
    SetSpawnedCarValues(car);
}

void LaneCarManager::SetSpawnedCarValues(Car* car) {
    GameObject* carObject = &car->gameObject();
    if (spawnPos && carObject->transform.parent() == spawnPos) {
        // A parked car: SetPosition's local point, without its walk up the chain.
        carObject->transform.SetLocalPosition(LaneSpace(spawnPos).ToLocal(spawnPos->position()));
    } else if (spawnPos) {
        carObject->transform.SetPosition(spawnPos->position());
        carObject->SetParent(&spawnPos->gameObject(), true);
    }
    carObject->SetActive(true);  // a new car wakes; a parked one never slept
    carListActive.Push(*car);    // behind the car before it, if there is one
    if (!_currentTollCar) SetTollCar();
    ContinueChain();
}

void LaneCarManager::SetTollCar() {
    CarQueue& cars = carListActive;
    if (!_currentTollCar) {
        if (cars.empty()) return;
        _currentTollCar = cars.cars().back();
        SetTollNose();
        cars.SetTollCar(cars.size() - 1, true);
        return;
    }
    // A toll car that has left the list counts from the front, as if it stood before index 0.
    const std::size_t at = cars.IndexOf(*_currentTollCar);
    const std::size_t next = at == cars.size() ? 0 : at + 1;
    if (at < cars.size()) cars.SetTollCar(at, false);
    if (next >= cars.size()) {
        // Nobody behind it: the next car spawned becomes the toll car.
        _currentTollCar = nullptr;
        tollNose_ = nullptr;
        return;
    }
    _currentTollCar = cars.car(next);
    SetTollNose();
    cars.SetTollCar(next, true);
}

void LaneCarManager::SetTollNose() {
    tollNose_ = _currentTollCar->Front();
    tollNoseOffset_ = LaneSpace::MarkerOffsetX(_currentTollCar->transform(), *tollNose_);
}

void LaneCarManager::ExitToll() {
    if (!_currentTollCar) return;
    const std::size_t at = carListActive.IndexOf(*_currentTollCar);
    if (at < carListActive.size()) carListActive.ExitToll(at);
    SetTollCar();
}

void LaneCarManager::Update() {
    if (!isInited) return;
    StepCars();
    CheckPos();
    CheckIfAtToll();
}

void LaneCarManager::StepCars() {
    const float step = BonusMultipliers::finalMultiplier * carSpeed;
    // The cars hang under the spawn point: in its space, unless it is turned or scaled, their x
    // is the world's less one offset, and the lane's plain loop compares them there.
    if (!spawnPos || spawnPos->IsTranslationOnly())
        carListActive.Step(step);
    else
        carListActive.StepInWorld(step);
}

void LaneCarManager::CheckPos() {
    if (carListActive.empty() || !carDestroyer) return;
    // Only the oldest car can have reached the exit; at most one car leaves per frame.
    Car* oldest = carListActive.car(0);
    // Under an unturned, unscaled spawn point a car's world x is the point's plus its own: the
    // sum its transform would work out, without going to it.
    const float x = spawnPos && spawnPos->IsTranslationOnly()
                        ? spawnPos->position().x + carListActive.Position(0).x
                        : oldest->transform().PeekPosition().x;
    if (std::abs(x - carDestroyer->position().x) < kParkDistance) DeActivateCar(oldest);
}

void LaneCarManager::DeActivateCar(Car* car) {
    carListActive.PopFront();  // only the oldest car leaves
    // A parked car stays alive, out of sight far above its lane: parking and waking it move its
    // transform and nothing else, where switching its whole tree off and on again would tell
    // every object and component of it.
    car->transform().SetLocalPosition(kParkedOutOfSight);
    carListNotActive.push_back(car);
    // Most cars leave a lane that is not full: the scheduler's search for the run is then for nothing.
    if (spawnRun_ && waitingForRoom_) world().routines().Wake(spawnRun_.id);
}

void LaneCarManager::CheckIfAtToll() {
    if (!_currentTollCar || !toll) return;
    const std::size_t at = carListActive.IndexOf(*_currentTollCar);
    if (at == carListActive.size() || carListActive.Phase(at) == CarPhase::AtToll) return;
    Transform& carTransform = _currentTollCar->transform();
    const bool underSpawn = carTransform.parent() == spawnPos;
    const LaneSpace space(spawnPos);
    // Where the nose is, from the car's place under an unturned, unscaled spawn point and how far
    // its nose stands from it: what a peek at the marker works out, without going to it. The place
    // is the queue's own, which the transform would only take from it.
    const float noseX = tollNoseOffset_ && underSpawn && (!spawnPos || spawnPos->IsTranslationOnly())
                            ? space.MarkerX(carListActive.Position(at), *tollNoseOffset_)
                            : tollNose_->PeekPosition().x;
    const float stopX = toll->position().x;
    // A fast car can step over the whole stop window in one frame: a nose past the window counts
    // as arrived too, or the gate would never see that car and the lane would stall for good.
    if (std::abs(noseX - stopX) < kStopWindow || noseX > stopX - kStopWindow) {
        if (noseX > stopX) {
            // Back to the stop point, so it visibly stands at the gate: SetPosition of the car's
            // world position moved back, which is the spawn point's own point of its local one.
            if (spawnPos && underSpawn) {
                glm::vec3 p = spawnPos->TransformPoint(carTransform.localPosition());
                p.x -= noseX - stopX;
                carTransform.SetLocalPosition(space.ToLocal(p));
            } else {
                glm::vec3 p = carTransform.position();
                p.x -= noseX - stopX;
                carTransform.SetPosition(p);
            }
            carListActive.Reread(at);
        }
        EnterToll(at);
    }
}

void LaneCarManager::EnterToll(std::size_t at) {
    carListActive.EnterToll(at);
    if (laneManager) laneManager->CarArrivedToToll();
}

}  // namespace tk
