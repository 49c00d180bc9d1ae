#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "HeadlessSession.h"
#include "app/QuitSignals.h"
#include "engine/platform/LocalAnalyticsA.h"
#include "engine/platform/LocalAnalyticsB.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/PlatformServices.h"

namespace {

using app_testing::ChildProcess;
using app_testing::HeadlessSession;

const std::set<std::string> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                                 "LSAN_OPTIONS"};

/// The environment of a window run on the offscreen driver, plus `added`. In sanitizer builds the GL
/// driver leaves a few bytes that the leak checker reports from an unloaded module, which would turn
/// every window run's exit status into 1; these tests are about the status the game itself gives.
ChildProcess::Environment WindowEnvironment(std::vector<std::string> added) {
    added.push_back("LSAN_OPTIONS=exitcode=0");
    return {kDisplayVariables, std::move(added)};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        from = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

struct WindowCase {
    const char* name;
    std::vector<std::string> added;  ///< on top of an environment without any display variable
    int exitCode;
    bool saysHowToPlayWithout;
};

class WindowWithoutDisplayTest : public ::testing::TestWithParam<WindowCase> {};

// A user on ssh who starts the game: one clear line and an error status at once, no game playing on
// unseen. An asked-for offscreen driver still draws (the screenshots rely on it).
TEST_P(WindowWithoutDisplayTest, TheGameSaysWhatToDoOrDrawsWhereItWasAsked) {
    const WindowCase& c = GetParam();
    HeadlessSession folder(1);  // only for its temporary folder
    const auto data = folder.folder() / "data";
    ChildProcess game({"--frames", "3", "--data-dir", data.string()}, WindowEnvironment(c.added),
                      folder.folder() / "stderr.txt");
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << game.errorText();
    const std::vector<std::string> errors = Lines(game.errorText());
    if (!c.saysHowToPlayWithout) {
        EXPECT_TRUE(std::filesystem::exists(data / engine::KeyValueStore::kFileName));
        return;
    }
    ASSERT_EQ(errors.size(), 1u) << game.errorText();
    EXPECT_TRUE(errors[0].starts_with("tumble-isles: no display")) << errors[0];
    EXPECT_NE(errors[0].find("--headless"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is started before the display is found";
}

INSTANTIATE_TEST_SUITE_P(
    Environments, WindowWithoutDisplayTest,
    ::testing::Values(
        WindowCase{"NoDisplayVariables", {}, 2, true},
        WindowCase{"EmptyDisplayVariables", {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, 2, true},
        WindowCase{"OffscreenAskedFor", {"SDL_VIDEODRIVER=offscreen"}, 0, false}),
    [](const ::testing::TestParamInfo<WindowCase>& param) { return param.param.name; });

/// What a run left on disk, without the times of the records.
struct DiskState {
    std::map<std::string, std::vector<std::string>> journals;
    app_testing::StoreContents store;
};

DiskState ReadDisk(const HeadlessSession& session) {
    DiskState disk;
    for (const char* file :
         {engine::platform::LocalAnalyticsA::kFileName, engine::platform::LocalAnalyticsB::kFileName,
          engine::platform::LocalAttribution::kFileName}) {
        std::size_t badLines = 0;
        for (const auto& record : session.ReadAnalytics(file, &badLines)) {
            std::string text = record.event;
            for (const auto& [name, value] : record.parameters)
                text += " " + name + "=" + value;
            disk.journals[file].push_back(text);
        }
        EXPECT_EQ(badLines, 0u) << file;
    }
    disk.store = session.ReadStore();
    return disk;
}

/// Sends `signal` and waits for the game to quit by itself, as the signal asks: the frames its closing
/// summary ("<summary>N frames…") counts, or -1 when it was killed or printed none.
int QuitBySignal(ChildProcess& game, int signal, std::string_view summary) {
    game.Signal(signal);
    const int status = game.Wait();
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "killed instead of quitting: status " << status;
        return -1;
    }
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    for (const std::string& line : game.lines()) {
        if (line.starts_with(summary))
            return std::atoi(line.c_str() + summary.size());
    }
    ADD_FAILURE() << "no summary: the run did not end by itself";
    return -1;
}

void ExpectStoreClosed(const HeadlessSession& session) {
    // Closing folds the write-ahead log into the file and removes it.
    EXPECT_FALSE(std::filesystem::exists(session.storePath().string() + "-wal"))
        << "the store was not closed";
    const auto reopened = engine::KeyValueStore::Open(session.storePath());
    EXPECT_EQ(reopened.status, engine::KeyValueStore::OpenStatus::Opened) << reopened.message;
}

class QuitBySignalTest : public ::testing::TestWithParam<int> {};

// A signal in the middle of the second match: the frame ends, the journals are written and the store is
// closed, so the disk holds exactly what a clean quit after as many frames leaves.
TEST_P(QuitBySignalTest, HeadlessRunLeavesCompleteJournalsAndAWholeProfile) {
    const int signal = GetParam();
    constexpr std::uint64_t kSeed = 3;
    HeadlessSession signalled(kSeed);
    ChildProcess game({"--headless", "--seed", std::to_string(kSeed), "--matches", "100", "--data-dir",
                       signalled.folder().string()},
                      {}, signalled.folder() / "stderr.txt");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForLine("match 1:")) << game.errorText();
    const int frames = QuitBySignal(game, signal, "headless run: ");
    ASSERT_GT(frames, 0);
    ExpectStoreClosed(signalled);
    const DiskState afterSignal = ReadDisk(signalled);

    HeadlessSession clean(kSeed);
    ASSERT_TRUE(clean.Start());
    for (int i = 0; i < frames; ++i)
        clean.Frame();
    clean.Stop();
    const DiskState afterQuit = ReadDisk(clean);

    ASSERT_FALSE(afterQuit.journals.at(engine::platform::LocalAnalyticsA::kFileName).empty());
    EXPECT_EQ(afterSignal.journals, afterQuit.journals);
    EXPECT_EQ(afterSignal.store, afterQuit.store);
    EXPECT_FALSE(afterSignal.store.empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitBySignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// In a window too (the offscreen driver, the autopilot playing): the frame ends, the logs are written and
// the store is closed.
TEST(QuitBySignalWindowTest, WindowRunEndsItsFrameWritesTheJournalsAndClosesTheStore) {
    HeadlessSession session(5);
    ChildProcess game({"--autopilot", "--seed", "5", "--verbose", "--data-dir", session.folder().string()},
                      WindowEnvironment({"SDL_VIDEODRIVER=offscreen"}), session.folder() / "stderr.txt");
    ASSERT_TRUE(game.started());
    // The attribution log is written as the ads front starts: the signals are caught by then.
    const auto attribution = session.folder() / engine::platform::LocalAttribution::kFileName;
    for (int i = 0; i < 600 && !std::filesystem::exists(attribution); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(std::filesystem::exists(attribution)) << game.errorText();
    const int frames = QuitBySignal(game, SIGTERM, "window run: ");
    ASSERT_GE(frames, 0);
    ExpectStoreClosed(session);
    const DiskState disk = ReadDisk(session);
    if (frames > 0) {
        // The first frame's start-up reports the level's start; it waits in the buffer until written.
        const auto& a = disk.journals.at(engine::platform::LocalAnalyticsA::kFileName);
        EXPECT_TRUE(std::any_of(a.begin(), a.end(),
                                [](const std::string& e) { return e.starts_with("level_start"); }));
    }
}

std::vector<std::string> Texts(const std::deque<engine::platform::EventRecord>& records) {
    std::vector<std::string> texts;
    for (const auto& record : records)
        texts.push_back(record.event);
    return texts;
}
std::vector<std::string> Texts(const std::vector<engine::platform::EventRecord>& records) {
    return Texts(std::deque<engine::platform::EventRecord>(records.begin(), records.end()));
}

// Going to the background writes what the game reported: a phone may end a backgrounded app unasked.
// Coming back, the match goes on from where it stood.
TEST(AppPauseTest, PausingWritesTheJournalsAndTheGameGoesOnAfterwards) {
    HeadlessSession session(4);
    ASSERT_TRUE(session.Start());
    session.RunFor(20.0f);  // into the match: level and progression events wait in the buffers
    auto* services = session.world().Find<engine::platform::PlatformServices>();
    ASSERT_NE(services, nullptr);
    const auto& a = *services->localAnalyticsA();
    const auto& b = *services->localAnalyticsB();
    ASSERT_GT(a.journal().pendingCount() + b.journal().pendingCount(), 0u) << "nothing to write: no test";

    session.world().SetPaused(true);
    EXPECT_EQ(a.journal().pendingCount(), 0u);
    EXPECT_EQ(b.journal().pendingCount(), 0u);
    EXPECT_EQ(Texts(session.ReadAnalytics(engine::platform::LocalAnalyticsA::kFileName)), Texts(a.events()));
    EXPECT_EQ(Texts(session.ReadAnalytics(engine::platform::LocalAnalyticsB::kFileName)),
              Texts(b.journal().records()));

    const auto frames = session.world().time().frameCount;
    session.RunFor(1.0f);  // frames offered while away play nothing
    EXPECT_EQ(session.world().time().frameCount, frames);
    session.world().SetPaused(false);
    EXPECT_TRUE(session.PlayMatches(1));
    session.Stop();
    EXPECT_EQ(session.problems(), std::vector<std::string>{});
}

std::atomic<int> previousHandlerCalls{0};
extern "C" void CountPreviousHandler(int) {
    previousHandlerCalls.fetch_add(1);
}

TEST(QuitSignalsTest, ASignalAsksToQuitAndTheHandlersBeforeComeBackAfter) {
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction counting {};
        counting.sa_handler = CountPreviousHandler;
        sigemptyset(&counting.sa_mask);
        struct sigaction original {};
        sigaction(signal, &counting, &original);
        previousHandlerCalls = 0;
        {
            const app::QuitSignals quit;
            EXPECT_EQ(app::QuitSignals::received(), 0);
            raise(signal);
            EXPECT_EQ(app::QuitSignals::received(), signal);
            EXPECT_EQ(previousHandlerCalls, 0);
            // A second signal would end the process the usual way: a quit that hangs can still be ended.
            struct sigaction now {};
            sigaction(signal, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL);
        }
        raise(signal);
        EXPECT_EQ(previousHandlerCalls, 1);
        {
            const app::QuitSignals again;
            EXPECT_EQ(app::QuitSignals::received(), 0) << "an earlier run's signal does not stop the next";
        }
        sigaction(signal, &original, nullptr);
    }
}

}  // namespace
