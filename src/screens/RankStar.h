#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "screens/RankLevelLabel.h"

namespace screens {

/// One star of the rank badge: the rank it stands for and its level label.
struct RankStar {
    std::string rankName;
    engine::Ref<RankLevelLabel> rankLevel;

    void Fields(engine::FieldVisitor& v) {
        v.Field("rankName", rankName);
        v.Field("rankLevel", rankLevel);
    }
};

}  // namespace screens
