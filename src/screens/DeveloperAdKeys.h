#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace screens {

/// Developer keys for trying the ads in a window: `interstitialKey` asks the ads front for an interstitial
/// at `placement`, `rewardedKey` for a rewarded ad. It only reacts to keys, so runs without a keyboard
/// (headless, tests) never meet it. Without an ad ready the front ends the request at once.
class DeveloperAdKeys : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DeveloperAdKeys";

    std::string interstitialKey = "f9";
    std::string rewardedKey = "f10";
    std::string placement = "developer";

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Update() override;
};

}  // namespace screens
