/*
 * Passes the revive answer on with the place saved at the fall, unless the loop is gone.
 */
#include "game/UserFallContext.h"

#include "game/CoreGameLoop.h"

namespace game {

UserFallContext::UserFallContext(CoreGameLoop& loop, int place) : loop_(&loop), place_(place) {}

void UserFallContext::OnReviveResult(bool revived) {
    if (CoreGameLoop* loop = loop_.get())
        loop->FinishUserFall(revived, place_);
}

}  // namespace game
