#include "game/LevelSelector.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "game/GameSettings.h"

namespace game {

namespace {

constexpr std::string_view kSky = "sky";
constexpr std::string_view kWater = "water";

std::vector<std::string> SplitPool(const std::string& text) {
    std::vector<std::string> entries;
    if (text.empty())
        return entries;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(',', begin);
        entries.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            break;
        begin = end + 1;
    }
    return entries;
}

std::string JoinPool(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        if (!text.empty())
            text += ',';
        text += entry;
    }
    return text;
}

/// Position of `level` in the recent list (0 = newest), or -1 when it is not there.
int RecentPosition(const std::deque<int>& recent, int level) {
    const auto it = std::find(recent.begin(), recent.end(), level);
    return it == recent.end() ? -1 : static_cast<int>(it - recent.begin());
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

engine::platform::AnalyticsA* LevelSelector::analytics() const {
    auto* services = world().Find<engine::platform::PlatformServices>();
    return services != nullptr ? &services->analyticsA() : nullptr;
}

int LevelSelector::IndexOfName(std::string_view name) const {
    const auto it = std::find(levelsNames.begin(), levelsNames.end(), name);
    return it == levelsNames.end() ? -1 : static_cast<int>(it - levelsNames.begin());
}

int LevelSelector::CurrentIndex() const {
    const int index = profile ? profile->currentLevelIndex() : 0;
    return (index >= 0 && index < static_cast<int>(levelsNames.size())) ? index : 0;
}

std::string LevelSelector::currentLevelName() const {
    if (levelsNames.empty())
        return {};
    const std::string& scene = levelsNames[static_cast<std::size_t>(CurrentIndex())];
    const std::size_t underscore = scene.find('_');
    return underscore == std::string::npos ? scene : scene.substr(underscore + 1);
}

int LevelSelector::currentLevelNumber() const {
    // The largest int stays: the number shown never wraps to a negative one.
    return Profile::AddOne(profile ? profile->completedLevelsTotal() : 0);
}

void LevelSelector::ReportLevelEvent(std::string_view eventName) {
    engine::platform::AnalyticsA* service = analytics();
    if (service != nullptr)
        service->SendEvents();
    eventParameters.clear();
    const int index = CurrentIndex();
    eventParameters[std::string(kLevelNumberParameter)] = std::to_string(index);
    eventParameters[std::string(kLevelNameParameter)] =
        levelsNames.empty() ? std::string() : levelsNames[static_cast<std::size_t>(index)];
    eventParameters[std::string(kLevelCountParameter)] = std::to_string(profile->completedLevelsTotal());
    if (service != nullptr)
        service->ReportEvent(eventName, eventParameters);
}

void LevelSelector::LoadCurrentLevel() {
    if (!profile) {
        log().Warning("LevelSelector: no profile linked; no level loaded");
        return;
    }
    Profile::Changes save(*profile);
    // An index the list does not hold (an edited store, a shorter list after an update) restarts at the
    // first level rather than loading nothing.
    const int stored = profile->currentLevelIndex();
    if (!levelsNames.empty() && stored != CurrentIndex())
        profile->SetCurrentLevelIndex(CurrentIndex());

    ReportLevelEvent(kLevelStartEvent);

    const GameSettings& settings = GameSettings::instanceOrDefaults();
    const std::string_view debugLevel = GameSettings::LevelNameText(settings.levelName);
    if (!debugLevel.empty() && Lowered(debugLevel) != "none") {
        LoadTargetLevel(debugLevel);
        return;
    }
    if (levelsNames.empty()) {
        log().Warning("LevelSelector: the level list is empty; no level loaded");
        return;
    }
    world().scenes().LoadScene(levelsNames[static_cast<std::size_t>(CurrentIndex())]);
    // Written with the load request, before the new scene's components exist.
    profile->SetActiveEnvironment(kSky);
}

void LevelSelector::LoadTargetLevel(std::string_view text) {
    for (const std::string& name : levelsNames) {
        if (name.find(text) != std::string::npos) {
            world().scenes().LoadScene(name);
            return;
        }
    }
}

void LevelSelector::SelectNextLevel() {
    if (!profile || levelsNames.empty()) {
        log().Warning("LevelSelector: no profile or no levels; the next level is not chosen");
        return;
    }
    Profile& saved = *profile;
    // Every value of the choice lands together: a kill half-way would replay or skip a level for good.
    Profile::Changes save(saved);
    const std::string levelName = currentLevelName();
    saved.SetLevelsTotalAt(levelName, Profile::AddOne(saved.GetLevelsTotalAt(levelName)));

    ReportLevelEvent(kLevelFinishEvent);

    std::deque<int> recent = saved.GetLastLevels();
    const int lastIndex = static_cast<int>(levelsNames.size()) - 1;
    // A negative saved maximum would step to an index before the list.
    const int maxReached = std::max(0, saved.maxLevelIndex());
    if (maxReached < lastIndex) {
        saved.SetMaxLevelIndex(maxReached + 1);
        saved.SetCurrentLevelIndex(maxReached + 1);
        saved.SetLevelsPool("");
    } else {
        saved.SetCurrentLevelIndex(DrawFromPool(recent));
        if (saved.arenasLoop() == 2) {
            saved.SetActiveEnvironment(kSky);
        } else {
            saved.SetActiveEnvironment(random().Range(0.0f, 1.0f) <= 0.5f ? kSky : kWater);
        }
    }

    recent.push_front(saved.currentLevelIndex());
    while (recent.size() > kRecentLevelsKept)
        recent.pop_back();
    const std::vector<int> recentList(recent.begin(), recent.end());
    saved.SetLastLevels(recentList);

    saved.SetCompletedLevelsTotal(Profile::AddOne(saved.completedLevelsTotal()));
}

int LevelSelector::DrawFromPool(const std::deque<int>& recent) {
    Profile& saved = *profile;
    std::string poolText = saved.levelsPool();
    if (poolText.empty()) {
        poolText = JoinPool(levelsNames);
        saved.SetArenasLoop(Profile::AddOne(saved.arenasLoop()));
    }
    std::vector<std::string> entries = SplitPool(poolText);

    // Entries that name a level of the list and were not selected recently. Drawing among them directly
    // gives the same odds as redrawing until one qualifies, and always ends.
    const auto qualifying = [&] {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int level = IndexOfName(entries[i]);
            if (level >= 0 && RecentPosition(recent, level) < 0)
                found.push_back(i);
        }
        return found;
    };
    std::vector<std::size_t> candidates = qualifying();
    if (candidates.empty()) {
        // The saved pool holds only recent levels or names the list no longer has (a pool saved under
        // another list): start a fresh loop over the whole list.
        entries = levelsNames;
        saved.SetArenasLoop(Profile::AddOne(saved.arenasLoop()));
        candidates = qualifying();
    }

    std::size_t drawn = 0;
    if (!candidates.empty()) {
        drawn = candidates[static_cast<std::size_t>(random().Range(0, static_cast<int>(candidates.size())))];
    } else {
        // A list this short is wholly recent: take the level selected longest ago.
        int oldest = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int position = RecentPosition(recent, IndexOfName(entries[i]));
            if (position > oldest) {
                oldest = position;
                drawn = i;
            }
        }
    }

    const int level = IndexOfName(entries[drawn]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(drawn));
    saved.SetLevelsPool(JoinPool(entries));
    return level;
}

void LevelSelector::OnDestroy() {
    if (engine::platform::AnalyticsA* service = analytics())
        service->SendEvents();
}

void LevelSelector::Fields(engine::FieldVisitor& v) {
    v.Field("levelsNames", levelsNames);
    v.Field("profile", profile);
    v.Method("LoadCurrentLevel", [this] { LoadCurrentLevel(); });
    v.Method("SelectNextLevel", [this] { SelectNextLevel(); });
}

}  // namespace game
