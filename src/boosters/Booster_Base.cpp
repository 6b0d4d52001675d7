#include "boosters/Booster_Base.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

namespace tk {

void Booster_Base::Init() {
    button = gameObject().GetComponent<Button>();
    SetButtonAction();
    // Must be read before the first animation, which sets the scale to zero; later pops grow back
    // to this size.
    defaultScaleCache = transform().localScale();
    gameObject().SetActive(false);
    SetParticleActive(false);
}

void Booster_Base::SetButtonAction() {
    if (!button) return;
    // Keeps a second Init from making one tap ask for two adverts.
    button->RemoveAllListeners();
    button->AddListener([this] { OnClick(); });
}

void Booster_Base::SetParticleActive(bool active) {
    if (particle) particle->SetActive(active);
}

void Booster_Base::ShowBooster() {
    Invoke([this] { HideBooster(); }, kShownSeconds);
    PopOnAnimation();
    SetParticleActive(true);
    gameObject().SetActive(true);
}

void Booster_Base::HideBooster() {
    PopOffAnimation();
}

void Booster_Base::PopOnAnimation() {
    if (button) button->interactable = true;
    TweenManager& tweens = world().tweens();
    Transform& t = transform();
    tweens.KillAll(&t);
    t.SetLocalScale(glm::vec3(0.0f));
    // Callbacks capture only `this`: small enough to be kept without a heap allocation.
    tweens.Scale(t, defaultScaleCache, kPopSeconds).SetEase(Ease::InCubic).OnComplete([this] {
        if (world().reduceMotion) return;
        world()
            .tweens()
            .Scale(transform(), defaultScaleCache + glm::vec3(0.03f), 0.5f)
            .SetEase(Ease::InCubic)
            .SetLoops(-1, LoopType::Yoyo);
    });
}

void Booster_Base::PopOffAnimation() {
    // On its way out it takes no tap: a taken offer would play a second advert for a second reward,
    // and one timed out would be caught as it vanishes.
    if (button) button->interactable = false;
    TweenManager& tweens = world().tweens();
    Transform& t = transform();
    tweens.KillAll(&t);
    t.SetLocalScale(defaultScaleCache);
    tweens.Scale(t, glm::vec3(0.03f), kPopSeconds).SetEase(Ease::OutCubic).OnComplete([this] {
        transform().SetLocalScale(glm::vec3(0.0f));
        world().tweens().KillAll(&transform());
        gameObject().SetActive(false);
        SetParticleActive(false);
    });
}

void Booster_Base::OnClick() {
    // Stays on screen now until its advert is watched.
    CancelInvoke();
    EventManager::WatchRewarded(rewardedAdType, [this] { AdFinished(); });
}

void Booster_Base::AdFinished() {
    GiveBoost();
    PopOffAnimation();
}

}  // namespace tk
