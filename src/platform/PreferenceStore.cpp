#include "platform/PreferenceStore.h"

namespace tk {

StoreTransaction::StoreTransaction(PreferenceStore& store) : store_(store) {
    store_.BeginTransaction();
}

StoreTransaction::~StoreTransaction() {
    store_.CommitTransaction();
}

}  // namespace tk
