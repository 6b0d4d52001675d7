#pragma once

#include <glm/glm.hpp>

#include "engine/tween/TweenRef.h"
#include "world/UpgradeAnimation_Base.h"

namespace tk {

class MeshRenderer;
struct Material;

// An overlay over the lane at a traffic purchase: it fades in, its texture scrolls toward the
// gate for animTimeInSeconds of game time, then it fades out. The scroll goes on where the last
// run stopped: the offset is never reset.
class UpgradeAnimation_Traffic : public UpgradeAnimation_Base {
  public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kShownAlpha = 0.5f;

    void UpgradeBought(UpgradeType type) override;
    void StartAnim() override;
    void Update() override;

    bool IsStarted() const { return isStarted; }
    glm::vec2 Offset() const { return offset; }
    float Alpha() const;

  private:
    void Fade(float alpha);

    Material* targetMaterial = nullptr;
    MeshRenderer* targetRenderer = nullptr;
    double animStartedTime = 0.0;
    bool isStarted = false;
    glm::vec2 offset{0.0f};
    TweenRef fade_;
};

}  // namespace tk
