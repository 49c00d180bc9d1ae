#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "screens/RankStar.h"
#include "screens/RanksStarsAnimator.h"

namespace screens {

/// The rank badge: a star per rank with its level, an animator with a trigger per rank name and per
/// change of rank ("Old" + "New"), and the star-burst effect for changes.
class RankInfoPanel : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RankInfoPanel";

    std::vector<RankStar> stars;
    engine::Ref<RanksStarsAnimator> starsAnimators;

    /// Shows `rank` and `level`, animating the change from the ones shown last (empty / "0": none).
    void ShowFor(const std::string& previousRank, const std::string& previousLevel, const std::string& rank,
                 const std::string& level);

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;

private:
    /// The first star named `rankName`, else the first star; null without stars.
    RankStar* StarFor(const std::string& rankName);
    void ShowRankState(const std::string& trigger);

    engine::Ref<engine::Animator> animator_;
};

}  // namespace screens
