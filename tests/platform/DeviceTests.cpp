/*
 * Exercises Device on a test machine without a window: screen and safe area, platform identity,
 * URL opening, vibration, the clock and the user's country. A Device starts headless and keeps
 * records of the URLs and vibrations it was asked for, so most checks make a request and then read
 * the record back. The clock and the haptics are replaced by callbacks, and the log is watched
 * through LogCapture. The country checks first cover parsing a locale name alone, then the lookup
 * through environment variables, which a scoped helper restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/LogCapture.h"
#include "support/CaseNames.h"

namespace Engine {
namespace {

TEST(Device, StartsHeadlessWithAPortraitScreenAndAFullSafeArea) {
    Device device;
    EXPECT_TRUE(device.IsHeadless());
    EXPECT_EQ(device.ScreenWidth(), 1080);
    EXPECT_EQ(device.ScreenHeight(), 1920);
    // The extra parentheses keep the preprocessor from splitting the braced rectangle at its
    // commas into several macro arguments.
    EXPECT_EQ(device.SafeArea(), (PixelRect{0, 0, 1080, 1920}));
}

TEST(Device, ANewScreenSizeResetsTheSafeArea) {
    Device device;
    device.SetSafeArea({0, 90, 1080, 1740});
    // Set after the safe area on purpose: the old rectangle was measured on a 1080 wide screen and
    // would not fit one 720 wide. A caller that knows both must therefore give the size first and
    // the safe area second.
    device.SetScreenSize(720, 1280);
    EXPECT_EQ(device.ScreenWidth(), 720);
    EXPECT_EQ(device.SafeArea(), (PixelRect{0, 0, 720, 1280}));
    device.SetSafeArea({0, 60, 720, 1160});
    EXPECT_EQ(device.SafeArea(), (PixelRect{0, 60, 720, 1160}));
}

TEST(Device, IdentifiesThePlatformAndTheBuild) {
    // Android also defines __linux__, so the check on the name has to exclude it explicitly. The
    // version is compared with the macro the build passes in, and must not be empty.
    Device device;
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(device.PlatformName(), "Linux");
#endif
    EXPECT_EQ(device.AppVersion(), JELLY_VERSION);
    EXPECT_FALSE(device.AppVersion().empty());
}

TEST(Device, HeadlessOpenUrlRecordsWithoutOpening) {
    LogCapture log;
    Device device;
    EXPECT_TRUE(device.OpenUrl("https://example.com/privacy"));
    // An upper-case scheme counts the same as a lower-case one, and the query characters do not
    // get the address refused.
    EXPECT_TRUE(device.OpenUrl("HTTP://example.com/a?b=c&d=e"));
    EXPECT_TRUE(device.OpenUrl("mailto:help@example.com"));
    ASSERT_EQ(device.OpenedUrls().size(), 3u);
    EXPECT_EQ(device.OpenedUrls()[0], "https://example.com/privacy");
    EXPECT_TRUE(log.Lines().empty());
}

class RefusedUrl : public ::testing::TestWithParam<std::string> {};

// A refused address still lands in OpenedUrls, unchanged, so the record shows what was asked for
// and only the return value and the log tell that it was refused.
TEST_P(RefusedUrl, IsRecordedRefusedAndLogged) {
    LogCapture log;
    Device device;
    device.SetHeadless(false);  // refused before anything would be opened
    EXPECT_FALSE(device.OpenUrl(GetParam()));
    ASSERT_EQ(device.OpenedUrls().size(), 1u);
    EXPECT_EQ(device.OpenedUrls()[0], GetParam());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Refusing to open"));
}

// The cases cover an empty address, one without a scheme, one shaped like a command-line option,
// schemes other than web and mail, and web addresses holding a space, a line break or the delete
// character.
INSTANTIATE_TEST_SUITE_P(Addresses, RefusedUrl,
                         ::testing::Values("", "example.com", "--help", "file:///etc/passwd",
                                           "javascript:alert(1)", "https://example.com/a b",
                                           "https://example.com/\n--x", "https://example.com/\x7f"),
                         [](const auto& info) { return TestSupport::CaseName(info.param); });

TEST(Device, VibrationsAreRecordedAndHandedToTheBackend) {
    Device device;
    device.Vibrate(40);  // no backend bound yet: recorded only
    std::vector<int> played;
    device.SetVibrationBackend([&played](int milliseconds) { played.push_back(milliseconds); });
    device.Vibrate(100);
    device.Vibrate(0);
    // The record keeps all three requests in order, 40, 100 and 0, while the backend hears only
    // 100: 40 came before it was bound and is not played later, and 0 is filtered out.
    EXPECT_EQ(device.Vibrations(), (std::vector<int>{40, 100, 0}));
    EXPECT_EQ(played, (std::vector<int>{100})) << "a zero-length request does not reach the haptics";
    device.ClearRecords();
    EXPECT_TRUE(device.Vibrations().empty());
    EXPECT_TRUE(device.OpenedUrls().empty());
}

TEST(Device, TestsCanFixAndAdvanceNow) {
    Device device;
    UtcDateTime fixed{2024, 2, 29, 23, 59, 59};
    // The lambda holds a reference to fixed, so changing the variable moves the device's clock
    // without setting the source again. Passing nullptr later removes the source.
    device.SetUtcNowSource([&fixed] { return fixed; });
    EXPECT_EQ(device.UtcNow(), fixed);
    fixed.second = 58;
    EXPECT_EQ(device.UtcNow().second, 58);
    device.SetUtcNowSource(nullptr);
    EXPECT_GE(device.UtcNow().year, 2024) << "back on the system clock";
}

struct LocaleCase {
    const char* locale;
    const char* country;
};

class LocaleCountry : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleCountry, ParsesTheTerritory) {
    EXPECT_EQ(Device::CountryFromLocaleName(GetParam().locale), GetParam().country) << GetParam().locale;
}

// Encoding and modifier are dropped, so sr_RS.UTF-8@latin gives RS. A hyphen works as separator,
// lower case is raised (pt-br gives BR), a script part is passed over (zh_Hans_CN gives CN) and a
// three-digit region is kept. Names without a territory give an empty string, and so does en_U1,
// which mixes a letter with a digit.
INSTANTIATE_TEST_SUITE_P(Names, LocaleCountry,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", "US"}, LocaleCase{"de_DE@euro", "DE"},
                                           LocaleCase{"pt_BR", "BR"}, LocaleCase{"pt-br", "BR"},
                                           LocaleCase{"es_419.UTF-8", "419"},
                                           LocaleCase{"sr_RS.UTF-8@latin", "RS"},
                                           LocaleCase{"zh_Hans_CN", "CN"}, LocaleCase{"en", ""},
                                           LocaleCase{"C", ""}, LocaleCase{"C.UTF-8", ""},
                                           LocaleCase{"POSIX", ""}, LocaleCase{"", ""}, LocaleCase{"en_", ""},
                                           LocaleCase{"en_U1", ""}),
                         [](const auto& info) { return TestSupport::CaseName(info.param.locale); });

// Sets or unsets environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the change, because the pointer from getenv
        // may not survive setenv. nullopt records that the variable was unset, which differs from
        // set but empty.
        saved.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Undone newest first, since one name may be saved several times. If LANG was X and is
        // then set to A and B, the saved values are X and A; restoring A and then X ends on the
        // original.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(Device, PreferredCountryFollowsTheUsersLocale) {
    ScopedEnvironment env;
    // Cleared first, because these variables can outrank LANG and the machine running the test may
    // have them set.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.Set(name, nullptr);
    env.Set("LANG", "fr_CA.UTF-8");
    Device device;
    EXPECT_EQ(device.PreferredCountryCode(), "CA");
    // The same device answers differently after each change, so the environment is read on every
    // call and not kept from construction.
    env.Set("LANG", "C");
    EXPECT_EQ(device.PreferredCountryCode(), "");
    env.Set("LANG", nullptr);
    env.Set("LC_ALL", "nl_BE.UTF-8");
    EXPECT_EQ(device.PreferredCountryCode(), "BE");
}

}  // namespace
}  // namespace Engine
