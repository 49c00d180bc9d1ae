/*
 * Fills the engine's component registry with the screen component types, each under the name it
 * declares itself. `RegisterScreensComponents` passes the registry to a small template once per
 * type, so a type and its name cannot drift apart in this list. A new component needs its include
 * and one more line here.
 */
#include "screens/ScreensComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "screens/AdBannerView.h"
#include "screens/AdPanelView.h"
#include "screens/BurstOnEnable.h"
#include "screens/Confetti.h"
#include "screens/ContinueScreen.h"
#include "screens/DeveloperAdKeys.h"
#include "screens/GamePlayScreen.h"
#include "screens/GuiFitter.h"
#include "screens/HomeScreen.h"
#include "screens/RankInfoPanel.h"
#include "screens/RankLevelLabel.h"
#include "screens/RanksStarsAnimator.h"
#include "screens/ReviveScreen.h"
#include "screens/ScreenArt.h"
#include "screens/ShadowedText.h"
#include "screens/TutorialScreen.h"
#include "screens/VictimAddedAnimation.h"

namespace screens {

namespace {
// `T` must declare a static `kTypeName`; a type without one fails to compile here.
template <class T>
void Add(engine::ComponentRegistry& registry) {
    // A string view does not convert to a string implicitly, so the copy is spelled out.
    registry.Register<T>(std::string(T::kTypeName));
}
}  // namespace

void RegisterScreensComponents(engine::ComponentRegistry& registry) {
    Add<ShadowedText>(registry);
    Add<GuiFitter>(registry);
    Add<GamePlayScreen>(registry);
    Add<TutorialScreen>(registry);
    Add<ReviveScreen>(registry);
    Add<ContinueScreen>(registry);
    Add<Confetti>(registry);
    Add<RankInfoPanel>(registry);
    Add<RankLevelLabel>(registry);
    Add<RanksStarsAnimator>(registry);
    Add<HomeScreen>(registry);
    Add<VictimAddedAnimation>(registry);
    Add<AdPanelView>(registry);
    Add<ScreenArt>(registry);
    Add<BurstOnEnable>(registry);
    Add<AdBannerView>(registry);
    Add<DeveloperAdKeys>(registry);
}

}  // namespace screens
