/*
 * Listens to booster events and switches the matching multiplier, panel and countdown label on or
 * off. The list holds pointers to records owned by the sender, which must outlive their entry
 * here: BoostStarted adds one, BoostEnded removes it. Init has to run before stored boosters are
 * restored, or their start events would go unheard. From then on BoostTimer rereads each record's
 * timeLeft once a second; it only displays, and the ending comes from outside by event.
 */
#include "boosters/BoosterManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace tk {

void BoosterManager::OnDisable() {
    boostStartedSub_.Reset();
    boostEndSub_.Reset();
}

void BoosterManager::Init() {
    // From here, not from enabling: the timer restores stored boosters right after this.
    if (!boostStartedSub_.Connected())
        boostStartedSub_ = EventManager::boostStarted.Connect<&BoosterManager::BoostStarted>(this);
    if (!boostEndSub_.Connected())
        boostEndSub_ = EventManager::boostEnd.Connect<&BoosterManager::BoostEnded>(this);
    // Null when the component is missing: boosters then still count down on screen but change no
    // multiplier.
    bonusMultipliers = gameObject().GetComponent<BonusMultipliers>();
    StartCoroutine(BoostTimer());
}

GameObject* BoosterManager::PanelOf(BoosterType type) const {
    switch (type) {
        case BoosterType::Gold2X:
            return moneyBoosterTimer;
        case BoosterType::Speed2X:
            return speedBoosterTimer;
        case BoosterType::GateSpeed2X:
            return gateSpeedBoosterTimer;
        case BoosterType::Exp2X:
            return expBoosterTimer;
        case BoosterType::CarBundle:
            // CarBundle has no panel, so callers get null and must check for it.
            break;
    }
    return nullptr;
}

Text* BoosterManager::LabelOf(BoosterType type) const {
    switch (type) {
        case BoosterType::Gold2X:
            return timer1;
        case BoosterType::Speed2X:
            return timer2;
        case BoosterType::GateSpeed2X:
            return timer3;
        case BoosterType::Exp2X:
            return timer4;
        case BoosterType::CarBundle:
            break;
    }
    return nullptr;
}

void BoosterManager::BoostStarted(BoosterData& data) {
    // Effects are set to fixed values, not multiplied onto the current one, so a renewed speed
    // boost stays at 2 rather than reaching 4.
    switch (data.boosterType) {
        case BoosterType::Gold2X:
            if (bonusMultipliers) bonusMultipliers->SetRewardedMoneyActive(true);
            break;
        case BoosterType::GateSpeed2X:
            if (bonusMultipliers) bonusMultipliers->SetGateSpeedActive(true);
            break;
        case BoosterType::Speed2X:
            if (bonusMultipliers) bonusMultipliers->SetRewardedSpeed(2.0f);
            break;
        case BoosterType::Exp2X:
            // The experience booster was watched for like any other: it doubles experience.
            if (bonusMultipliers) bonusMultipliers->SetRewardedExpMultiplir(2.0f);
            break;
        case BoosterType::CarBundle:
            // Leaves before the list is touched: a car bundle has no countdown here.
            return;
    }
    // A newer booster of a running type takes the older one's place.
    std::erase_if(activeBoosters, [&](const BoosterData* b) { return b->boosterType == data.boosterType; });
    // One entry per type remains, so two records never write to the same label.
    activeBoosters.push_back(&data);
    if (GameObject* panel = PanelOf(data.boosterType)) panel->SetActive(true);
    // Fills the label now rather than up to a second later.
    SetTimer(data);
}

void BoosterManager::SetTimer(const BoosterData& b) {
    if (Text* label = LabelOf(b.boosterType)) label->text = FormatMinutesSeconds(b.timeLeft);
}

void BoosterManager::BoostEnded(BoosterType type) {
    switch (type) {
        case BoosterType::Gold2X:
            if (bonusMultipliers) bonusMultipliers->SetRewardedMoneyActive(false);
            break;
        case BoosterType::GateSpeed2X:
            if (bonusMultipliers) bonusMultipliers->SetGateSpeedActive(false);
            break;
        case BoosterType::Speed2X:
            if (bonusMultipliers) bonusMultipliers->SetRewardedSpeed(1.0f);
            break;
        case BoosterType::Exp2X:
            if (bonusMultipliers) bonusMultipliers->SetRewardedExpMultiplir(1.0f);
            break;
        case BoosterType::CarBundle:
            break;
    }
    if (GameObject* panel = PanelOf(type)) panel->SetActive(false);
    // Must happen before the sender frees the record, or BoostTimer would read a dangling pointer.
    // BoosterTimer keeps the record alive until its BoostEnd returns.
    std::erase_if(activeBoosters, [&](const BoosterData* b) { return b->boosterType == type; });
}

Routine BoosterManager::BoostTimer() {
    for (;;) {
        // SetTimer changes no list, so the list itself is walked: no copy, no allocation each second.
        for (const BoosterData* record : activeBoosters) SetTimer(*record);
        co_await WaitForSecondsRealtime{1.0f};
    }
}

}  // namespace tk
