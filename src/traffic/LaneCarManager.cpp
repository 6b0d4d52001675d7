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

namespace tk {

namespace {
constexpr float kFirstSpawnMaxDelay = 2.0f;
constexpr float kSpawnWindow = 2.0f;  // the wait is drawn from the last 2 s of the interval
constexpr float kMinSpawnWait = 0.1f;
constexpr float kBonusCarWait = 0.2f;
constexpr float kParkDistance = 20.0f;     // to the exit point
constexpr float kStopWindow = 2.0f;        // the toll car stops this close to the stop point
constexpr int kRareModelRoll = 96;         // rolls of 96..99 out of 0..99 give one of the rare cars
constexpr std::size_t kReservedCars = 32;  // above the most a lane can hold, so a frame never grows a list
// How many cars ahead of the one it steps the pass asks for the next car's state and transform:
// a step takes a fraction of the time of a fetch from memory.
constexpr std::size_t kPrefetchLead = 8;
}  // namespace

void LaneCarManager::Awake() {
    laneManager = gameObject().GetComponent<LaneManager>();
    carListActive.reserve(kReservedCars);
    activeTransforms_.reserve(kReservedCars);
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
    while (carListActive.size() > static_cast<std::size_t>(kMaxActiveCars)) co_await WaitForWake{};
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
    standing_.valid = false;
    GameObject* carObject = &car->gameObject();
    carListActive.push_back(car);
    activeTransforms_.push_back(&carObject->transform);
    if (spawnPos) {
        carObject->transform.SetPosition(spawnPos->position());
        carObject->SetParent(&spawnPos->gameObject(), true);
    }
    carObject->SetActive(true);
    if (!_currentTollCar) SetTollCar();
    if (carListActive.size() > 1) car->Follow(*carListActive[carListActive.size() - 2]);
    ContinueChain();
}

void LaneCarManager::SetTollCar() {
    standing_.valid = false;
    if (!_currentTollCar) {
        if (carListActive.empty()) return;
        _currentTollCar = carListActive.back();
        tollNose_ = _currentTollCar->Front();
        _currentTollCar->SetIsTollCar(true);
        return;
    }
    // A toll car that has left the list counts from the front, as if it stood before index 0.
    const auto it = std::find(carListActive.begin(), carListActive.end(), _currentTollCar);
    const std::size_t next =
        it == carListActive.end() ? 0 : static_cast<std::size_t>(it - carListActive.begin()) + 1;
    _currentTollCar->SetIsTollCar(false);
    if (next >= carListActive.size()) {
        // Nobody behind it: the next car spawned becomes the toll car.
        _currentTollCar = nullptr;
        tollNose_ = nullptr;
        return;
    }
    _currentTollCar = carListActive[next];
    tollNose_ = _currentTollCar->Front();
    _currentTollCar->SetIsTollCar(true);
}

void LaneCarManager::ExitToll() {
    if (!_currentTollCar) return;
    _currentTollCar->TollExit();
    SetTollCar();  // which forgets the standing tail
}

void LaneCarManager::Update() {
    if (!isInited) return;
    StepCars();
    CheckPos();
    CheckIfAtToll();
}

void LaneCarManager::StepRange(std::size_t begin, std::size_t end, float step, const Transform* flatLane) {
    Car* const* cars = carListActive.data();
    const Transform* const* transforms = activeTransforms_.data();
    for (std::size_t i = begin; i < std::min(begin + kPrefetchLead, end); ++i) {
        cars[i]->PrefetchState();
        __builtin_prefetch(transforms[i]);
    }
    for (std::size_t i = begin; i < end; ++i) {
        if (i + kPrefetchLead < end) {
            cars[i + kPrefetchLead]->PrefetchState();
            __builtin_prefetch(transforms[i + kPrefetchLead]);
        }
        cars[i]->Advance(step, flatLane);
    }
}

void LaneCarManager::StepCars() {
    const float step = BonusMultipliers::finalMultiplier * carSpeed;  // what each car's Tick works out
    // The cars hang under the spawn point: whether it is turned is asked once for all of them.
    const Transform* flatLane = spawnPos && spawnPos->IsTranslationOnly() ? spawnPos : nullptr;
    // A car's step adds no car and removes none.
    Car* const* cars = carListActive.data();
    const Transform* const* transforms = activeTransforms_.data();
    const std::size_t count = carListActive.size();
    const bool tailHolds = standing_.valid && flatLane && standing_.count == count &&
                           flatLane->childrenVersion() == standing_.laneVersion;
    const std::size_t tailFrom = tailHolds ? standing_.from : count;
    StepRange(0, tailFrom, step, flatLane);
    // When the car before the tail stood too, each car of the tail would find what it found last
    // time and wait again: the pass ends there. When it moved, only the tail's first car looks
    // again: a car that stood waiting takes no step in the pass that finds it room (it takes it in
    // the next), so that car stays where it is, and every car behind it finds what it found last
    // time.
    std::size_t stepped = tailFrom;
    if (tailFrom < count && transforms[tailFrom - 1]->localVersion() != standing_.headVersion) {
        cars[tailFrom]->Advance(step, flatLane);
        stepped = tailFrom + 1;
    }
    // Finding the tail walks back over the standing run at the back of the queue, which the next
    // pass skips all but one car of: the walk pays for itself.
    if (!flatLane) {
        standing_.valid = false;
        return;
    }
    // The run of standing followers that ends with the last car stepped (and goes on through a
    // tail that was not).
    std::size_t runFrom = stepped;
    while (runFrom > 1 && cars[runFrom - 1]->StandsWaiting() &&
           cars[runFrom - 1]->Follows(*transforms[runFrom - 2])) {
        if (runFrom > kPrefetchLead + 1) cars[runFrom - 1 - kPrefetchLead]->PrefetchState();
        --runFrom;
    }
    standing_.valid = runFrom > 0 && runFrom < count;
    if (!standing_.valid) return;
    standing_.from = runFrom;
    standing_.count = count;
    standing_.headVersion = transforms[runFrom - 1]->localVersion();
    standing_.laneVersion = flatLane->childrenVersion();
}

void LaneCarManager::CheckPos() {
    if (carListActive.empty() || !carDestroyer) return;
    // Only the oldest car can have reached the exit; at most one car leaves per frame.
    const float x = activeTransforms_.front()->PeekPosition().x;
    if (std::abs(x - carDestroyer->position().x) < kParkDistance) DeActivateCar(carListActive.front());
}

void LaneCarManager::DeActivateCar(Car* car) {
    standing_.valid = false;
    car->Pooling();
    car->gameObject().SetActive(false);
    std::erase(carListActive, car);
    std::erase(activeTransforms_, &car->transform());
    carListNotActive.push_back(car);
    if (spawnRun_) world().routines().Wake(spawnRun_.id);
}

void LaneCarManager::CheckIfAtToll() {
    if (!_currentTollCar || _currentTollCar->AtTheToll() || !toll) return;
    const float noseX = tollNose_->PeekPosition().x;
    const float stopX = toll->position().x;
    // A fast car can step over the whole stop window in one frame: a nose past the window counts
    // as arrived too, or the gate would never see that car and the lane would stall for good.
    if (std::abs(noseX - stopX) < kStopWindow || noseX > stopX - kStopWindow) {
        if (noseX > stopX) {
            Transform& carTransform = _currentTollCar->transform();
            glm::vec3 p = carTransform.position();
            p.x -= noseX - stopX;  // back to the stop point, so it visibly stands at the gate
            carTransform.SetPosition(p);
        }
        EnterToll();
    }
}

void LaneCarManager::EnterToll() {
    standing_.valid = false;
    _currentTollCar->TollEnter();
    if (laneManager) laneManager->CarArrivedToToll();
}

}  // namespace tk
