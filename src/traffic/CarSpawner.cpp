#include "traffic/CarSpawner.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace tk {

// The whole pool is made at once, so that a spawn never builds anything while the game runs.
void CarSpawner::Awake() {
    random_.Seed(seed);
    pool_.reserve(kMaxCars);
    alive_.reserve(kMaxCars);
    if (!world().HasTemplate("Car")) return;
    for (int i = 0; i < kMaxCars; ++i) {
        GameObject* made = world().Instantiate("Car");
        made->SetParent(&gameObject(), false);
        made->SetActive(false);
        pool_.push_back(made);
    }
}

// Started again whenever the spawner's map is shown again: a routine ends when its object is
// hidden, and a side road that stays empty after the first map switch would look broken.
void CarSpawner::OnEnable() {
    StartCoroutine(Spawning());
}

Routine CarSpawner::Spawning() {
    for (;;) {
        waitTime = random_.Range(0.1f, 2.0f);
        co_await WaitForSecondsRealtime{waitTime};
        SpawnCar();
    }
}

void CarSpawner::SpawnCar() {
    GameObject* next = nullptr;
    for (GameObject* parked : pool_)
        if (!parked->activeSelf()) {
            next = parked;
            break;
        }
    if (!next) {  // every car is on the road
        ++skipped_;
        return;
    }
    next->transform.SetLocalPosition(glm::vec3(0.0f));
    next->SetActive(true);
    alive_.push_back(next);
    car = next;
    ++spawns_;
}

void CarSpawner::Update() {
    const float step = speed * world().time.deltaTime;
    for (std::size_t i = 0; i < alive_.size();) {
        GameObject* o = alive_[i];
        o->transform.SetLocalPosition(o->transform.localPosition() + glm::vec3(0, 0, step));
        if (o->transform.localPosition().z >= roadLength) {
            o->SetActive(false);  // back to the pool
            alive_[i] = alive_.back();
            alive_.pop_back();
            continue;
        }
        ++i;
    }
}

}  // namespace tk
