#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class NavPathFinder;
struct NavPath;
}  // namespace engine

namespace control {

/// A way for a bot to move: follows a path over the walkable area waypoint by waypoint (every other one)
/// and turns it into the bot's steering, in the joystick's convention (pointing from the goal back to the
/// bot; zero keeps the heading). Says through `OnCompleted` when it is done: true to go on with a fresh
/// choice, false when it cannot go on.
class BotMovingBehavior : public engine::Component {
public:
    /// Runs of a path longer than this are split before following, so that approaching only every other
    /// waypoint still passes close to each corner of the area.
    static constexpr float kWaypointSpacing = 0.5f;
    /// A waypoint closer than this counts as reached.
    static constexpr float kReachDistance = 0.1f;
    /// How far ahead of the bot the point lies that it heads for in the frame a waypoint is reached.
    static constexpr float kLookAhead = 2.0f;
    /// Seconds of following a path without coming closer to the waypoint after which the bot counts as
    /// stuck (a turning fence, a corner, another body in the way, or circling the waypoint).
    static constexpr float kStuckSeconds = 1.0f;
    /// How much closer to the waypoint counts as progress.
    static constexpr float kProgressDistance = 0.2f;
    /// How far around itself a bot off the walkable area looks for the way back to it.
    static constexpr float kWayBackSearchDistance = 10.0f;

    engine::Event<bool> OnCompleted;

    /// The waypoints in world space, point 0 being the start; none while no usable path is at hand.
    std::optional<std::vector<engine::Vec3>> path;
    /// The waypoint being approached.
    int waypointIndex = 0;
    /// The bot's path finder, on the same object.
    engine::NavPathFinder* pathFinder = nullptr;

    /// Starts the behaviour afresh; the base drops the path.
    virtual void Clear() { DropPath(); }
    /// Called right before and right after each direction query.
    virtual void BeforeMove() {}
    virtual void AfterMove() {}
    /// This frame's steering: along the path; without one, back toward the walkable area when the bot is
    /// off it (no path would come from there), else zero while the path is on its way.
    engine::Vec3 GetPathDirection();
    /// `BeforeMove`, `GetPathDirection` and `AfterMove` in turn.
    engine::Vec3 DoMove();

    /// Follows `points` from waypoint 1. A one-point list reports `OnCompleted(false)` and keeps the current
    /// path; none or an empty list (a failed search) keeps it silently.
    void SetPath(const std::optional<std::vector<engine::Vec3>>& points);
    void DropPath() {
        path.reset();
        waypointIndex = 0;
        ResetProgress();
    }

    /// The waypoints to follow along a path the path finder found: its corners, split into short runs.
    static std::vector<engine::Vec3> Waypoints(const engine::NavPath& result);

protected:
    void Awake() override;
    /// The end of the path was reached.
    virtual void OnPathFinished() = 0;
    /// No progress along the path for `kStuckSeconds`: the behaviour takes a new path. Called from inside
    /// `GetPathDirection`, which then steers nowhere for the frame.
    virtual void OnStuck() = 0;
    void RaiseCompleted(bool result) { OnCompleted.Raise(result); }

private:
    engine::Vec3 FollowPath();
    engine::Vec3 TowardWalkableArea() const;
    engine::Vec3 AdvanceWaypoint();
    /// Counts the frame's time without progress towards the waypoint at `distance`; true when stuck.
    bool Stalled(float distance);
    void ResetProgress();

    /// The waypoint whose approach is being watched, the closest the bot came to it, and the time since it
    /// last came closer.
    int watchedWaypoint_ = -1;
    float closestDistance_ = 0.0f;
    float secondsWithoutProgress_ = 0.0f;
};

}  // namespace control
