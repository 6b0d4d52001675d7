#include "world/UpgradeAnimation_Traffic.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"

namespace tk {

void UpgradeAnimation_Traffic::UpgradeBought(UpgradeType type) {
    if (type == activeUpgradeType) StartAnim();
}

// The renderer draws the material that the mesh renderer holds, so the overlay's own material is
// that one: there is nothing to hand back to the renderer late in the frame.
void UpgradeAnimation_Traffic::StartAnim() {
    animStartedTime = world().time.time;
    targetRenderer = gameObject().GetComponent<MeshRenderer>();
    if (!targetRenderer) return;
    targetMaterial = &targetRenderer->material;
    const Color clear{1, 1, 1, 0};
    targetMaterial->SetColor("_BaseColor", clear);
    targetMaterial->color = clear;
    Fade(kShownAlpha);
    isStarted = true;
    SetReceivesUpdates(true);
}

void UpgradeAnimation_Traffic::Fade(float alpha) {
    fade_.Kill();
    Material* material = targetMaterial;
    fade_ = world().tweens().Fade(material->color, alpha, kFadeSeconds).OnUpdate([material] {
        material->SetColor("_BaseColor", material->color);
    });
}

void UpgradeAnimation_Traffic::Update() {
    // Nothing to do until an animation starts: every lane has one of these, and it sleeps.
    if (!isStarted || !targetMaterial) {
        SetReceivesUpdates(false);
        return;
    }
    if (world().time.time - animStartedTime < static_cast<double>(animTimeInSeconds)) {
        // The fixed step, not the frame time: the same scroll per drawn frame at any frame rate.
        // With less motion the tint alone says the traffic was bought; its stripes stand still.
        if (!world().reduceMotion) offset += glm::vec2(0.0f, -5.0f * Time::fixedDeltaTime);
        targetMaterial->SetTextureOffset("_BaseMap", offset);
    } else {
        isStarted = false;
        Fade(0.0f);
    }
}

float UpgradeAnimation_Traffic::Alpha() const {
    return targetMaterial ? targetMaterial->color.a : 0.0f;
}

}  // namespace tk
