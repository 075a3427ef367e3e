// The saved form of every record, byte for byte: the save files of players in the field depend on it.
#include <gtest/gtest.h>

#include <string>

#include "data/IpApiData.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "data/SettingsData.h"
#include "data/StoreData.h"
#include "data/TimeSpanDataDay.h"
#include "data/TutorialStateData.h"
#include "platform/storage/RecordJson.h"

namespace OrvekGames::Data {
namespace {

using Engine::RecordJson::Read;
using Engine::RecordJson::Write;

// Only coins is set, so the rest of the text pins the defaults, including skin 0 being open from
// the start. Key spellings such as "healt" belong to the format: renaming one would stop existing
// saves from matching.
TEST(RecordJsonForm, NewProfileWritesEveryFieldInOrder) {
    PlayerData profile;
    profile.coins = 150;
    EXPECT_EQ(Write(profile),
              R"({"coins":150,"healt":0.0,"stars":[],"mines":0,"keys":0,"skinNumber":0,"soundIndex":0,)"
              R"("lastUnlockedSkin":0,"openSkins":[0]})");
}

TEST(RecordJsonForm, PlayedProfileWritesListsAndFractionalHealth) {
    PlayerData profile;
    profile.coins = 1250;
    // A half is exact in binary, so the expected text needs no rounding digits.
    profile.healt = 2.5f;
    profile.stars = {3, 2, 0};
    profile.mines = 1;
    profile.keys = 4;
    profile.skinNumber = 2;
    profile.soundIndex = 1;
    profile.lastUnlockedSkin = 2;
    profile.openSkins = {0, 2};
    EXPECT_EQ(Write(profile),
              R"({"coins":1250,"healt":2.5,"stars":[3,2,0],"mines":1,"keys":4,"skinNumber":2,"soundIndex":1,)"
              R"("lastUnlockedSkin":2,"openSkins":[0,2]})");
}

// The level number starts at 1, not 0.
TEST(RecordJsonForm, ProgressRecord) {
    LevelData progress;
    EXPECT_EQ(Write(progress), R"({"number":1,"maxStars":0})");
    progress.number = 12;
    progress.maxStars = 3;
    EXPECT_EQ(Write(progress), R"({"number":12,"maxStars":3})");
}

TEST(RecordJsonForm, SettingsWithDefaultsAndWithEverythingOff) {
    Settings::SettingsData settings;
    settings.nikname = "Player12345";
    EXPECT_EQ(Write(settings),
              R"({"vibrationIsOn":true,"soundIsOn":true,"musicIsOn":true,"nikname":"Player12345",)"
              R"("countryName":"United States"})");
    settings.vibrationIsOn = settings.soundIsOn = settings.musicIsOn = false;
    settings.nikname = "Zoë \"the\" swinger";
    settings.countryName = "Germany";
    EXPECT_EQ(Write(settings),
              R"({"vibrationIsOn":false,"soundIsOn":false,"musicIsOn":false,"nikname":"Zoë \"the\" swinger",)"
              R"("countryName":"Germany"})");
}

// The record has an update event, as a later test shows, but nothing to save, and the event must
// not leak into the text.
TEST(RecordJsonForm, StoreRecordIsAnEmptyObject) {
    StoreData store;
    EXPECT_EQ(Write(store), "{}");
}

TEST(RecordJsonForm, TutorialProgress) {
    TutorialStateData progress;
    // An empty list is still written, as [], rather than left out.
    EXPECT_EQ(Write(progress), R"({"groupIndex":0,"tutorialIndices":[]})");
    progress.groupIndex = 2;
    progress.tutorialIndices = {1, 0};
    EXPECT_EQ(Write(progress), R"({"groupIndex":2,"tutorialIndices":[1,0]})");
}

TEST(RecordJsonForm, TimerReading) {
    // Month, day and minute have one digit here to show that numbers are written without leading
    // zeros: 3, 5 and 7.
    const TimeSpanDataDay reading = TimeSpanDataDay::From(Engine::UtcDateTime{2024, 3, 5, 23, 7, 59});
    EXPECT_EQ(Write(reading), R"({"year":2024,"month":3,"day":5,"hour":23,"minute":7,"second":59})");
}

TEST(RecordJsonForm, CountryReply) {
    IpApiData reply;
    reply.country_name = "Brazil";
    EXPECT_EQ(Write(reply), R"({"country_name":"Brazil"})");
}

TEST(RecordJsonForm, ProfileReadsBackToTheSameText) {
    // The text is already in the writer's own form, with its key order, no spaces and an exact
    // 0.5, so it can match after the round trip. The new profile already holds skin 0, so reading
    // must replace that list: appending would give [0,0,1].
    const std::string text =
        R"({"coins":7,"healt":0.5,"stars":[1],"mines":0,"keys":0,"skinNumber":1,"soundIndex":0,)"
        R"("lastUnlockedSkin":0,"openSkins":[0,1]})";
    PlayerData profile;
    ASSERT_TRUE(Read(text, profile));
    EXPECT_EQ(Write(profile), text);
}

TEST(IpApiDataTest, CreateFromJsonReadsTheCountryAndIgnoresTheRest) {
    EXPECT_EQ(IpApiData::CreateFromJSON(R"({"ip":"1.2.3.4","country_name":"Japan","city":"Osaka"})")->country_name,
              "Japan");
    // A reply that is not JSON still yields a record, with an empty country name, so the result
    // can be dereferenced without a null check.
    EXPECT_EQ(IpApiData::CreateFromJSON("<html>rate limited</html>")->country_name, "");
}

TEST(PlayerDataTest, ScoreIsTheSumOfBestStars) {
    PlayerData profile;
    EXPECT_EQ(profile.GetScore(), 0);
    profile.stars = {3, 2, 0};
    EXPECT_EQ(profile.GetScore(), 5);
}

TEST(PlayerDataTest, UpdateRaisesWithTheRecordItselfAndTheSaveFlag) {
    PlayerData profile;
    profile.Update(true);  // no subscribers: nothing happens
    PlayerData* seen = nullptr;
    bool seenSave = false;
    profile.OnPlayerDataUpdated.Subscribe([&](PlayerData& changed, bool save) {
        seen = &changed;
        seenSave = save;
    });
    profile.Update(true);
    // Comparing addresses shows that handlers get the live record and not a copy, so what they
    // read or change is the profile itself.
    EXPECT_EQ(seen, &profile);
    EXPECT_TRUE(seenSave);
    profile.Update(false);
    EXPECT_FALSE(seenSave);
}

TEST(StoreDataTest, UpdateRaisesWithTheRecord) {
    StoreData store;
    // Raising with no subscribers must be harmless here too.
    store.Update();
    StoreData* seen = nullptr;
    store.OnStoreDataUpdate.Subscribe([&](StoreData& changed) { seen = &changed; });
    store.Update();
    EXPECT_EQ(seen, &store);
}

TEST(TutorialStateDataTest, NextGroupStartsEmptyAndLeavesTheRecordAlone) {
    TutorialStateData progress;
    progress.groupIndex = 2;
    progress.tutorialIndices = {0, 1};
    const TutorialStateData next = progress.GetNext();
    EXPECT_EQ(next.groupIndex, 3);
    EXPECT_TRUE(next.tutorialIndices.empty());
    EXPECT_EQ(progress.groupIndex, 2);
    EXPECT_EQ(progress.tutorialIndices.size(), 2u);
    // A group counts as completed once groupIndex has reached its number: with index 2, group 3 is
    // still open; with index 3, groups 2 and 3 are both done.
    EXPECT_FALSE(progress.IsComplited(3));
    EXPECT_TRUE(next.IsComplited(3));
    EXPECT_TRUE(next.IsComplited(2));
}

}  // namespace
}  // namespace OrvekGames::Data
