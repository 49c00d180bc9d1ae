/*
 * Lists an item's fields under their record names for reading a backend answer and for the
 * service's write-and-read copy; the three texture names are absent, so such a copy starts with
 * them empty.
 */
#include "ads/orbello/CrossPromoItem.h"

namespace Orbello {

void CrossPromoItem::Fields(engine::FieldVisitor& v) {
    v.Field("orbAppid", orbAppid);
    v.Field("storeAppId", storeAppId);
    v.Field("placementType", placementType);
    v.Field("imageUrl", imageUrl);
    v.Field("imageEffectUrl", imageEffectUrl);
    v.Field("imageOverlayUrl", imageOverlayUrl);
    v.Field("clickUrl", clickUrl);
    v.Field("creative", creative);
    v.Field("campaign", campaign);
    v.Field("adLabel", adLabel);
    v.Field("instances", instances);
    v.Field("duration", duration);
    v.Field("adDevId", adDevId);
    v.Field("cpm", cpm);
    v.Field("medium", medium);
}

}  // namespace Orbello
