/*
 * Runs one voyage as a chain of callbacks. StartShipMove tweens the ship to kDockZ, and that
 * tween's completion docks it and shows the bonus button. The chain then rests until
 * MoneyButtonAnimationFinished hides the button and calls Continue, whose own tween ends in
 * ResetPosition and a report to the manager. Init has to come before the first voyage, because it
 * records the start position and the manager that the last step uses.
 */
#include "world/ShipMovement.h"

#include "boosters/BonusMoney.h"
#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "world/ShipManager.h"

namespace tk {

void ShipMovement::OnEnable() {
    // Kept past disabling, as the ship always was; a second enable only renews it.
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&ShipMovement::UpgradeBought>(this);
}

void ShipMovement::Init(ShipManager* managerIn) {
    manager = managerIn;
    startPos = transform().localPosition();
    if (bonusMoneyButton)
        if (BonusMoney* button = bonusMoneyButton->GetComponent<BonusMoney>()) button->Init(this);
}

// The voyage runs along the harbour's own z axis, which the scene lays along the quay.
void ShipMovement::StartShipMove() {
    state_ = State::Approaching;
    world().tweens().LocalMoveZ(transform(), kDockZ, kSailSeconds).SetEase(Ease::OutSine).OnComplete([this] {
        DockedToPort();
    });
}

void ShipMovement::DockedToPort() {
    state_ = State::Docked;
    if (bonusMoneyButton) bonusMoneyButton->SetActive(true);
}

void ShipMovement::MoneyButtonAnimationFinished() {
    if (bonusMoneyButton) bonusMoneyButton->SetActive(false);
    Continue();
}

void ShipMovement::Continue() {
    state_ = State::Departing;
    world().tweens().LocalMoveZ(transform(), kAwayZ, kSailSeconds).SetEase(Ease::InSine).OnComplete([this] {
        ResetPosition();
    });
}

// Position and state are put back before the manager is told, so a voyage started from inside that
// call would begin at startPos and keep its Approaching state.
void ShipMovement::ResetPosition() {
    transform().SetLocalPosition(startPos);
    state_ = State::Waiting;
    if (manager) manager->ShipMovementCompleted();
}

void ShipMovement::UpgradeBought(UpgradeType) {}

const char* ShipMovement::StateName(State state) {
    switch (state) {
        case State::Waiting:
            return "waiting";
        case State::Approaching:
            return "approaching";
        case State::Docked:
            return "docked";
        case State::Departing:
            return "departing";
    }
    return "waiting";
}

}  // namespace tk
