#pragma once

namespace OrvekGames::Data::PrefKeys {

// Every key the game keeps in the preference store, so the saved format reads in one place.
// Records are JSON text; the others hold a plain text or an integer.
inline constexpr const char* kPlayerData = "PlayerData";                        // PlayerData JSON
inline constexpr const char* kLevel = "LevelKey";                               // LevelData JSON
inline constexpr const char* kSettings = "SettingsKey";                         // SettingsData JSON
inline constexpr const char* kStoreData = "StoreData";                          // StoreData JSON
inline constexpr const char* kTutorialState = "TutorialState";                  // TutorialStateData JSON
inline constexpr const char* kTimerPrefix = "DateTime_";                        // + timer name: TimeSpanDataDay JSON
inline constexpr const char* kCountryName = "CountryName";                      // text: the country of the leaderboard flag
inline constexpr const char* kOldScore = "OldScore";                            // integer: score at the last leaderboard showing
inline constexpr const char* kLeaderboardPlayerRank = "LeaderboardPlayerRank";  // integer
inline constexpr const char* kUserId = "UserID";                                // text of eight digits
inline constexpr const char* kUserCreated = "UserCreated2";                     // JSON {year, month, day}
inline constexpr const char* kSpinCount = "SpinCount";                          // integer: rooms counted by the ad pacing
inline constexpr const char* kHelp = "HelpKey";                                 // HelpData JSON
inline constexpr const char* kGhost = "GhostKey";                               // GhostData JSON
inline constexpr const char* kBestRunPrefix = "BestRun_";                       // + room number: BestRunData JSON

}  // namespace OrvekGames::Data::PrefKeys
