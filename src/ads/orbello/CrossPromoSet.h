#pragma once

#include <string>
#include <vector>

#include "ads/orbello/CrossPromoItem.h"
#include "engine/core/FieldVisitor.h"

namespace Orbello {

/// The app's cross-promotion set, the answer to the set request.
struct CrossPromoSet {
    std::string appid;
    std::string refresh;
    std::string order;
    std::vector<CrossPromoItem> items;

    void Fields(engine::FieldVisitor& v) {
        v.Field("appid", appid);
        v.Field("refresh", refresh);
        v.Field("order", order);
        v.Field("items", items);
    }
};

}  // namespace Orbello
