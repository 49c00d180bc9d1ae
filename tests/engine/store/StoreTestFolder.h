#pragma once

#include "support/TestFolder.h"

namespace engine::testing {

/// A fresh folder for a store, removed with everything in it when the object goes.
class StoreTestFolder : public test_support::TestFolder {
public:
    StoreTestFolder() : TestFolder("ti-store") {}
};

}  // namespace engine::testing
