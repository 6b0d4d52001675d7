#include "engine/tween/Ease.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace tk {

float Evaluate(Ease ease, float t) {
    // The ends are returned as such: a finished tween must land exactly on its target, and the
    // trigonometric curves are off by an ulp there.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InSine:
            return 1.0f - std::cos(t * glm::half_pi<float>());
        case Ease::OutSine:
            return std::sin(t * glm::half_pi<float>());
        case Ease::OutQuad:
            return 1.0f - u * u;
    }
    return t;  // a value outside the enumeration, from a corrupt cast: linear is the harmless choice
}

}  // namespace tk
