#include "render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "render/ScreenFit.h"
#include "render/UnitShapes.h"

namespace tk {

namespace {

// 0 = x, 1 = y, 2 = z: the axis whose length stands out most from the other two.
int CylinderAxis(const glm::mat4& m) {
    const glm::vec3 len{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                        glm::length(glm::vec3(m[2]))};
    int best = 1;
    float bestOdd = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float mine = len[axis];
        const float a = len[(axis + 1) % 3];
        const float b = len[(axis + 2) % 3];
        if (std::abs(a - b) > 1e-3f * std::max(a, b)) continue;  // the other two must match
        const float odd = std::abs(mine - a);
        if (odd > bestOdd + 1e-6f) {
            bestOdd = odd;
            best = axis;
        }
    }
    return best;
}

}  // namespace

void WorldRenderer::Draw(const World& world, const ScreenFit& box, DrawList& out, const GameObject* skip) {
    stats_ = {};
    sparks_.clear();
    const Camera* camera = world.mainCamera;
    if (!camera || !camera->isActiveAndEnabled()) return;

    const Transform& eye = camera->transform();
    view_ = glm::mat4_cast(glm::inverse(eye.rotation())) * glm::translate(glm::mat4(1.0f), -eye.position());
    // Framed for the screen the window shows, whatever the game was last told.
    const glm::vec2 half =
        glm::max(Camera::HalfExtentFor(camera->orthographicSize, box.units()), glm::vec2(1e-4f));
    const float halfWidth = half.x;
    const float halfHeight = half.y;
    // Camera space straight to window pixels.
    const float halfW = box.units().x * 0.5f;
    const float halfH = box.units().y * 0.5f;
    ax_ = box.scale() * halfW / halfWidth;
    bx_ = box.scale() * halfW;
    ay_ = -box.scale() * halfH / halfHeight;
    by_ = box.scale() * halfH;
    pixelsPerUnit_ = box.scale();
    // Faces grow by up to half a pixel times √6 at their sharpest corners (see FaceList): a
    // shape that close to the edge may still colour it.
    constexpr float kMarginPixels = 1.25f;
    screenHalf_ = {halfWidth + kMarginPixels / std::abs(ax_), halfHeight + kMarginPixels / std::abs(ay_)};
    skip_ = skip;
    faces_.Begin(ax_, bx_, ay_, by_);
    shapes_ = &UnitShapes::Get();

    for (const auto& object : world.objects()) {
        if (object->parent() == nullptr) Visit(*object);
    }

    faces_.WriteTo(out);
    stats_.faces = faces_.size();
    DrawSparks(out);
}

void WorldRenderer::Visit(const GameObject& object) {
    if (!object.activeSelf() || &object == skip_) return;
    const std::vector<GameObject*>& children = object.children();
    const auto& components = object.components();
    // Only objects that draw something or hold children need their matrix.
    if (children.empty() && components.empty()) return;
    // The transform's cached world matrix: only what moved since the last frame is multiplied again.
    const glm::mat4& worldMatrix = object.transform.WorldMatrix();
    const UnitShapes& shapes = *shapes_;
    for (const auto& component : components) {
        if (!component->enabled()) continue;
        switch (kinds_.Of(*component)) {
            case Drawable::Mesh: {
                const auto& mesh = static_cast<const MeshRenderer&>(*component);
                if (!mesh.visible || mesh.material.color.a <= 0.0f) break;
                const glm::mat4 toCamera = view_ * worldMatrix;
                if (Cull(toCamera)) break;
                const UnitShape* shape = &shapes.quad;
                if (mesh.shape == MeshShape::Box) shape = &shapes.box;
                if (mesh.shape == MeshShape::Wedge) shape = &shapes.wedge;
                if (mesh.shape == MeshShape::Cylinder) shape = &shapes.cylinder[CylinderAxis(toCamera)];
                faces_.AddShape(toCamera, *shape, mesh.material.color, mesh.glow);
                break;
            }
            case Drawable::Sprite: {
                const auto& sprite = static_cast<const SpriteRenderer&>(*component);
                if (sprite.color.a <= 0.0f) break;
                const glm::mat4 toCamera = view_ * worldMatrix;
                if (Cull(toCamera)) break;
                const std::string& name = sprite.sprite;
                const bool round =
                    name.find("disc") != std::string::npos || name.find("circle") != std::string::npos ||
                    name.find("glow") != std::string::npos || name.find("dot") != std::string::npos;
                faces_.AddShape(toCamera, round ? shapes.disc : shapes.quad, sprite.color, 0.0f);
                break;
            }
            case Drawable::Particles:
                AddSparks(static_cast<const ParticleSystem&>(*component));
                break;
            case Drawable::None:
                break;
        }
    }
    for (const GameObject* child : children) Visit(*child);
}

// Counts a drawn object, and tells whether it lies wholly off screen (or behind the camera). Every
// unit shape fits in the unit cube, whose extent along a camera axis is half the sum of the
// matrix columns' sizes on that axis; the camera is orthographic, so its x and y extents are the
// object's bounds on screen. Many cars, trees and buildings of a busy map lie beyond the screen.
bool WorldRenderer::Cull(const glm::mat4& m) {
    ++stats_.objects;
    const glm::vec3 centre(m[3]);
    const glm::vec3 extent =
        0.5f * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2])));
    const bool onScreen = std::abs(centre.x) - extent.x <= screenHalf_.x &&
                          std::abs(centre.y) - extent.y <= screenHalf_.y && centre.z + extent.z >= 0.0f;
    if (!onScreen) ++stats_.culled;
    return !onScreen;
}

void WorldRenderer::AddSparks(const ParticleSystem& particles) {
    const ParticlePool& pool = particles.particles();
    for (int i = 0; i < pool.size(); ++i) {
        const glm::vec3 c = glm::vec3(view_ * glm::vec4(pool.PositionAt(i), 1.0f));
        const float life = particles.LifeAt(i);
        const float radius = particles.SizeAtLife(i, life) * 0.5f;
        if (std::abs(c.x) - radius > screenHalf_.x || std::abs(c.y) - radius > screenHalf_.y) continue;
        const Rgba8 color = ToRgba8(particles.ColorAtLife(life));
        if (color.a == 0) continue;
        sparks_.push_back({ToPixel(c), std::max(1.0f, radius * std::abs(ax_)), color});
    }
}

void WorldRenderer::DrawSparks(DrawList& out) {
    for (const Spark& spark : sparks_) {
        const glm::vec2 p = spark.pixel;
        const float s = spark.radius;
        const std::array<glm::vec2, 4> diamond{
            {{p.x, p.y - s}, {p.x + s * 0.7f, p.y}, {p.x, p.y + s}, {p.x - s * 0.7f, p.y}}};
        out.AddConvex(diamond.data(), 4, spark.color);
    }
}

}  // namespace tk
