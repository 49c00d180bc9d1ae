/*
 * Checks what an event does when handlers are added or removed, both while it is being raised and
 * by key.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace {

TEST(EventTest, HandlersRemovedDuringARaiseAreNotCalledLater) {
    engine::Event<int> event;
    std::vector<int> calls;
    engine::Subscription second = 0;
    event.Add([&](int v) {
        calls.push_back(v);
        event.Remove(second);
    });
    second = event.Add([&](int v) { calls.push_back(v * 10); });
    event.Raise(1);
    event.Raise(2);
    // Raise(1) drops the second handler before its turn, so 10 is missing.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(EventTest, HandlersAddedDuringARaiseWaitForTheNext) {
    engine::Event<> event;
    int late = 0;
    event.Add([&] { event.Add([&] { ++late; }); });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    // The second raise adds another handler as well, which hasn't run yet, so late is 1.
    EXPECT_EQ(late, 1);
}

TEST(EventTest, KeyedRemovalTakesTheLatestOrAll) {
    engine::Event<> event;
    int a = 0;
    int b = 0;
    // The keys hold equal values and differ only by address.
    const int keyA = 0;
    const int keyB = 0;
    event.Add(&keyA, [&] { ++a; });
    event.Add(&keyA, [&] { a += 10; });
    event.Add(&keyB, [&] { ++b; });
    EXPECT_TRUE(event.RemoveLatest(&keyA));
    event.Raise();
    EXPECT_EQ(a, 1);
    event.RemoveAll(&keyA);
    event.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(event.RemoveLatest(&keyA));
}

}  // namespace
