/*
 * Registers the input and UI components in one registry and creates each by name, so that a type
 * registered under a name other than its own typeName is caught.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/RegisterInputComponents.h"
#include "engine/ui/RegisterUiComponents.h"

namespace {

TEST(RegisterUiComponents, EveryTypeIsMadeUnderItsOwnTypeName) {
    engine::ComponentRegistry registry;
    engine::RegisterInputComponents(registry);
    engine::RegisterUiComponents(registry);
    const std::vector<std::string> names = registry.names();
    // The count covers both registrations and changes with either.
    EXPECT_EQ(names.size(), 9u);
    for (const std::string& name : names) {
        const auto component = registry.Create(name);
        ASSERT_NE(component, nullptr) << name;
        EXPECT_EQ(component->typeName(), name);
    }
}

}  // namespace
