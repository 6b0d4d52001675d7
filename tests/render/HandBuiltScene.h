#pragma once

#include <glm/glm.hpp>

#include "content/UiBuilder.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace tk::testing {

// A few boxes under a camera framed like the game's (looking down the road at 50°, screen up along
// world +x), and a small interface: a panel with a label, a usable and an unusable button, a bar.
struct HandBuiltScene {
    static constexpr Color kRed = Color::FromHex(0xE63946);
    static constexpr Color kBlue = Color::FromHex(0x3A86FF);
    static constexpr Color kGround = Color::FromHex(0x7CC35A);
    static constexpr Color kPanel = Color::FromHex(0x1E2533);
    static constexpr Color kOrange = Color::FromHex(0xFFB627);

    World world{1};
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    MeshRenderer* redBox = nullptr;
    Text* label = nullptr;
    Button* usable = nullptr;
    Button* unusable = nullptr;

    HandBuiltScene() {
        GameObject* eye = world.CreateObject("Camera");
        const glm::quat rotation = QuatFromEuler({50.0f, 90.0f, 0.0f});
        eye->transform.SetLocalRotation(rotation);
        eye->transform.SetLocalPosition(-(rotation * glm::vec3(0, 0, 1)) * 100.0f);
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 20.0f;

        redBox = AddBox("Red", {0, 1, 0}, {4, 2, 4}, kRed);
        AddBox("Blue", {0, 1, -7}, {4, 2, 4}, kBlue);
        // Up the road, beyond the middle of the ground: a centre-depth sort would bury it.
        AddBox("Up the road", {12, 1, 0}, {4, 2, 4}, kOrange);
        // The ground comes last on purpose: painted in creation order it would cover everything.
        AddBox("Ground", {0, -0.1f, 0}, {400, 0.2f, 400}, kGround);

        canvas = world.CreateObject("Canvas");
        auto* root = canvas->AddComponent<RectTransform>();
        root->size = {Camera::kScreenWidth, Camera::kScreenHeight};
        root->pivot = {0, 0};
        UiBuilder ui(world);
        GameObject* panel = ui.Panel(canvas, "MoneyPanel", {0.5f, 1}, {0, -80}, {400, 100}, kPanel);
        label = ui.Label(panel, "moneyLabel", {0.5f, 0.5f}, {0, 0}, {360, 80}, "12,345", 48,
                         Color{1, 1, 1, 1}, TextAlign::Center, true);
        usable = ui.ButtonObject(canvas, "buyButton", {0.5f, 0}, {-160, 200}, {200, 120}, kOrange);
        unusable = ui.ButtonObject(canvas, "lockedButton", {0.5f, 0}, {160, 200}, {200, 120}, kOrange);
        unusable->interactable = false;
        ui.Bar(canvas, "progress", {0.5f, 0}, {0, 60}, {500, 30}, Color::FromHex(0x4CD964))->SetValue(0.5f);
    }

    MeshRenderer* AddBox(const char* name, glm::vec3 position, glm::vec3 size, Color color) {
        GameObject* o = world.CreateObject(name);
        o->transform.SetLocalPosition(position);
        o->transform.SetLocalScale(size);
        auto* mesh = o->AddComponent<MeshRenderer>();
        mesh->material.color = color;
        return mesh;
    }

    // Where a world point lands in a 720 × 1280 picture (pixels from the top left).
    glm::ivec2 PixelOf(glm::vec3 worldPoint) const {
        const glm::vec3 s = camera->WorldToScreenPoint(worldPoint);
        return {static_cast<int>(s.x), static_cast<int>(Camera::kScreenHeight - s.y)};
    }
    static glm::ivec2 PixelOf(glm::vec2 reference) {
        return {static_cast<int>(reference.x), static_cast<int>(Camera::kScreenHeight - reference.y)};
    }
    static glm::vec2 Centre(const GameObject& o) {
        const glm::vec4 r = o.GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }
};

}  // namespace tk::testing
