#include "world/ClickAnimation_Gate.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "traffic/Toll.h"

namespace tk {

void ClickAnimation_Gate::Awake() {
    particle = gameObject().GetComponent<ParticleSystem>();
    toll = gameObject().parent() ? gameObject().parent()->GetComponent<Toll>() : nullptr;
}

void ClickAnimation_Gate::OnDisable() {
    if (particle) particle->Stop();
    // The base step leaves the shared clock and drops the tap subscription, so it must still run.
    ClickAnimation_Base::OnDisable();
}

void ClickAnimation_Gate::OnClick() {
    RestartShowTime();
    // The sparks only decorate the tap: the tap button's glow already shows the quicker pace.
    if (particle && !world().reduceMotion && (!toll || toll->IsGateActive())) particle->Play();
}

void ClickAnimation_Gate::OnClickTimeFinished() {
    if (particle) particle->Stop();
}

}  // namespace tk
