#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace tk {

// A burst effect: the renderer draws sparks for `duration` seconds after Play.
class ParticleSystem : public Component {
public:
    Color color{1.0f, 0.85f, 0.2f, 1.0f};
    float duration = 0.6f;

    void Play() {
        playing_ = true;
        age_ = 0.0f;
        ++plays_;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float age() const { return age_; }
    int playCount() const { return plays_; }

    void Update() override;

private:
    bool playing_ = false;
    float age_ = 0.0f;
    int plays_ = 0;
};

}  // namespace tk
