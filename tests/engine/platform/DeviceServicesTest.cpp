/*
 * Checks the desktop versions of the device services: the system language and device details, the
 * advertising id request, the haptics counter, and the rules for opening web addresses. Each test
 * builds its own objects, and only the last one touches the disk and starts another program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/LocalDeviceInfo.h"
#include "engine/platform/LocalHaptics.h"
#include "engine/platform/PlatformServices.h"

namespace engine::platform {
namespace {

TEST(SystemLanguageTest, LocalesMapToTheirLanguageNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // The language code may be followed by "_" or "-", and the encoding after the dot does not
    // matter. Chinese also needs its region or script: CN gives simplified, TW or Hant
    // traditional. Whatever has no known language, the empty text included, gives "Unknown".
    const Case cases[] = {{"en_US.UTF-8", "English"},
                          {"de_DE", "German"},
                          {"zh_CN.UTF-8", "ChineseSimplified"},
                          {"zh_TW.Big5", "ChineseTraditional"},
                          {"zh-Hant-HK", "ChineseTraditional"},
                          {"pt-BR", "Portuguese"},
                          {"nb_NO", "Norwegian"},
                          {"sr_RS@latin", "SerboCroatian"},
                          {"fr", "French"},
                          {"C", "Unknown"},
                          {"POSIX", "Unknown"},
                          {"", "Unknown"},
                          {"xx_YY", "Unknown"},
                          {"C.UTF-8", "Unknown"}};
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageName(LanguageFromLocale(c.locale)), c.name) << c.locale;
}

TEST(DeviceInfoTest, DesktopAnswersAndTheAdvertisingIdRequest) {
    PlatformSettings settings;
    // Set explicitly, so the answer does not depend on the locale of the machine that runs the
    // test.
    settings.locale = "ja_JP.UTF-8";
    settings.appVersion = "2.3.4";
    LocalDeviceInfo device(settings);
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::Japanese);
    EXPECT_EQ(device.appVersion(), "2.3.4");
    EXPECT_EQ(device.platform(), DevicePlatform::Other);
    EXPECT_FALSE(device.deviceModel().empty());
    EXPECT_FALSE(device.operatingSystem().empty());

    bool called = false;
    // With no advertising id in the settings the request returns false. The frame run afterwards
    // shows that the callback does not come late either.
    EXPECT_FALSE(device.RequestAdvertisingId([&](const AdvertisingIdResult&) { called = true; }));
    device.Update(0.1f);
    EXPECT_FALSE(called);  // refused at once: never called

    settings.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
    settings.platform = DevicePlatform::Android;
    LocalDeviceInfo phone(settings);
    EXPECT_EQ(phone.platform(), DevicePlatform::Android);
    AdvertisingIdResult answer;
    // The callback writes to `answer` by reference on a later Update, so `answer` must still exist
    // then.
    EXPECT_TRUE(phone.RequestAdvertisingId([&](const AdvertisingIdResult& r) { answer = r; }));
    EXPECT_TRUE(answer.advertisingId.empty());  // the answer comes on a later frame
    phone.Update(0.1f);
    EXPECT_EQ(answer.advertisingId, settings.advertisingId);
}

TEST(HapticsTest, PulsesAreCounted) {
    PlatformServices services;
    services.haptics().RigidImpact();
    services.haptics().RigidImpact();
    // localHaptics() shows the same object that haptics() returns, with the counter that the
    // general interface lacks.
    EXPECT_EQ(services.localHaptics()->rigidImpacts(), 2);
}

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {{"https://play.google.com/store/apps/details?id=a.b", true},
                          {"HTTP://example.com", true},
                          {"http://example.com/a;b$(c)`d`", true},
                          {"https://", false},
                          {"http:///path", false},
                          {"ftp://example.com", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"market://details?id=a.b", false},
                          {"https://example.com/a b", false},
                          {"https://example.com/\nrm", false},
                          {"", false}};
    DesktopUrlOpener opener;
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopUrlOpener::IsOpenableUrl(c.url), c.openable) << c.url;
        EXPECT_EQ(opener.OpenUrl(c.url), c.openable) << c.url;
    }
    // 3 opened and 9 refused account for all 12 cases; the empty address counts as a refusal too.
    EXPECT_EQ(opener.openedUrls().size(), 3u);
    EXPECT_EQ(opener.refusedCount(), 9);
}

TEST(UrlOpenerTest, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    const auto folder = std::filesystem::temp_directory_path() / ("ti-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto script = folder / "opener";
    const auto output = folder / "opened.txt";
    {
        // The scope closes the script, so its text is complete before it is run.
        std::ofstream out(script);
        // The script stands in for the system's opener and writes down how many arguments it got,
        // then the first one.
        out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << output.string() << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    DesktopUrlOpener opener(script.string(), true);
    const std::string url = "https://example.com/?q=$(touch pwned);echo`id`&x=1";
    // A blank is refused anyway; take the rest verbatim.
    const std::string noBlank = "https://example.com/?q=$(touch%20pwned);echo`id`&x=1";
    EXPECT_FALSE(opener.OpenUrl(url));
    ASSERT_TRUE(opener.OpenUrl(noBlank));
    // OpenUrl does not wait for the program it starts; without this the output could be missing or
    // incomplete when it is read.
    opener.WaitForLaunched();
    std::ifstream in(output);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One argument, unchanged. A shell would have replaced the $() and backtick parts and split
    // the text at ";" and "&".
    EXPECT_EQ(got, "1|" + noBlank);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::platform
