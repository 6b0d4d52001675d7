#include "engine/PositionDriver.h"

#include "engine/Transform.h"

namespace tk {

void PositionDriver::Drive(Transform& t, uint32_t key) {
    t.Settle(Transform::kDeferredPosition);
    // A transform has one driver: the one it had lets go of it.
    if (t.deferred_ & Transform::kDriven) t.driver_->Forget(t.driverKey_);
    t.driver_ = this;
    t.driverKey_ = key;
    t.deferred_ |= Transform::kDriven;
    // Whatever hangs below learns of the driver on its next refresh, which this makes sure comes.
    t.MarkSubtreeStale();
}

void PositionDriver::Release(Transform& t) {
    if (!(t.deferred_ & Transform::kDriven) || t.driver_ != this) return;
    t.Settle(Transform::kDeferredPosition);
    t.deferred_ &= static_cast<uint8_t>(~Transform::kDriven);
    t.driver_ = nullptr;
    // Those below still ask up the chain until their next refresh, and find nothing to take.
}

}  // namespace tk
