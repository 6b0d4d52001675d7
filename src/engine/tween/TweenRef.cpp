/*
 * Carries out calls on a tween handle by looking the tween up afresh in its manager each time, so
 * a handle whose tween is gone does nothing or answers false or 0. Changes to the curve, the loops
 * or the relative end first settle the deferred value, which belongs to the old settings. Kill,
 * Restart and Complete hold a Busy guard while the manager works on the slot, whereas pausing,
 * resuming and changing pace just set fields.
 */
#include "engine/tween/TweenRef.h"

#include <cmath>
#include <cstdio>

#include <fmt/core.h>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace tk {

Tween* TweenRef::Resolve() const {
    // The generation must match as well as the slot, so an old handle does not reach a later tween
    // in the same slot.
    return manager_ ? manager_->Find(slot_, generation_) : nullptr;
}

TweenRef TweenRef::SetEase(Ease ease) const {
    if (Tween* t = Resolve()) {
        manager_->Settle(*t);  // the curve changes what its last step wrote
        t->ease = ease;
    }
    return *this;
}

TweenRef TweenRef::SetLoops(int loops, LoopType type) const {
    Tween* t = Resolve();
    if (!t) return *this;
    if (loops == 0) loops = 1;
    if (loops < -1) {
        // Endless is spelled -1; anything lower is more likely a bug than a wish to loop for ever.
        fmt::print(stderr, "tween: {} loops makes no sense; playing once\n", loops);
        loops = 1;
    }
    manager_->Settle(*t);  // a yoyo's leg reads the loops
    t->loops = loops;
    t->loopType = type;
    return *this;
}

TweenRef TweenRef::SetAutoKill(bool autoKill) const {
    if (Tween* t = Resolve()) t->autoKill = autoKill;
    return *this;
}

TweenRef TweenRef::SetRelative(bool relative) const {
    if (Tween* t = Resolve()) {
        manager_->Settle(*t);
        t->relative = relative;
        // Before the first update there is no start value to offset from, so only a started tween
        // has its end worked out again here.
        if (t->started) t->ResolveEnd(manager_->eulerTurns_);
    }
    return *this;
}

TweenRef TweenRef::SetUpdate(bool ignoreTimeScale) const {
    if (Tween* t = Resolve()) t->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

TweenRef TweenRef::SetTimeScale(float timeScale) const {
    Tween* t = Resolve();
    if (!t) return *this;
    // Negating the comparison also catches NaN, for which an ordering test is false; isfinite
    // stops infinity. So -2, NaN and infinity all become 0, while 0 itself passes without a
    // message.
    if (!(timeScale >= 0.0f) || !std::isfinite(timeScale)) {
        fmt::print(stderr, "tween: time scale {} is not a pace; holding the tween still\n", timeScale);
        timeScale = 0.0f;
    }
    t->timeScale = timeScale;
    return *this;
}

TweenRef TweenRef::OnUpdate(std::function<void()> step) const {
    if (Tween* t = Resolve()) manager_->SetCallback(*t, TweenCallback::Update, std::move(step));
    return *this;
}

TweenRef TweenRef::OnComplete(std::function<void()> step) const {
    if (Tween* t = Resolve()) manager_->SetCallback(*t, TweenCallback::Complete, std::move(step));
    return *this;
}

void TweenRef::Kill(bool complete) const {
    if (!Resolve()) return;
    // Completing may run callbacks that kill this or other tweens; the guard keeps freed slots
    // from being reused until the outermost one ends.
    TweenManager::Busy busy(*manager_);
    manager_->KillSlot(slot_, complete);
}

void TweenRef::Pause() const {
    if (Tween* t = Resolve()) t->playing = false;
}

void TweenRef::Play() const {
    Tween* t = Resolve();
    if (t && !t->complete) t->playing = true;
}

void TweenRef::Restart() const {
    if (!Resolve()) return;
    TweenManager::Busy busy(*manager_);
    manager_->RestartSlot(slot_);
}

void TweenRef::Complete() const {
    if (!Resolve()) return;
    TweenManager::Busy busy(*manager_);
    manager_->CompleteSlot(slot_);
}

bool TweenRef::IsActive() const {
    return Resolve() != nullptr;
}

bool TweenRef::IsPlaying() const {
    const Tween* t = Resolve();
    return t && t->playing && !t->complete;
}

bool TweenRef::IsComplete() const {
    const Tween* t = Resolve();
    return t && t->complete;
}

float TweenRef::ElapsedPercentage(bool includeLoops) const {
    const Tween* t = Resolve();
    return t ? t->ElapsedPercentage(includeLoops) : 0.0f;
}

float TweenRef::timeScale() const {
    const Tween* t = Resolve();
    return t ? t->timeScale : 0.0f;
}

}  // namespace tk
