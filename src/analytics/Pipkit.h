#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace Engine {
class Device;
class PrefStore;
}  // namespace Engine

namespace OrvekGames::Analytics {

/// One journal line for a room start.
struct PipkitGameStarted {
    std::string utc;
    std::string event = "OnGameStarted";
    std::string levelNumber;

    static void DescribeFields(Engine::TypeBuilder<PipkitGameStarted>& t) {
        t.Field("utc", &PipkitGameStarted::utc)
            .Field("event", &PipkitGameStarted::event)
            .Field("levelNumber", &PipkitGameStarted::levelNumber);
    }
};

/// One journal line for a room finish.
struct PipkitGameFinished {
    std::string utc;
    std::string event = "OnGameFinished";
    bool isUserCompleteLevel = false;
    float score = 0.0f;
    std::string levelNumber;

    static void DescribeFields(Engine::TypeBuilder<PipkitGameFinished>& t) {
        t.Field("utc", &PipkitGameFinished::utc)
            .Field("event", &PipkitGameFinished::event)
            .Field("isUserCompleteLevel", &PipkitGameFinished::isUserCompleteLevel)
            .Field("score", &PipkitGameFinished::score)
            .Field("levelNumber", &PipkitGameFinished::levelNumber);
    }
};

/// The publisher's analytics, kept on the device: every room start and finish is appended, with its
/// arguments and the UTC time, as one JSON line to pipkit-events.jsonl in the data folder (the folder
/// of the save file). Without a data folder (a store kept in memory) the lines are only kept here.
class Pipkit {
public:
    static constexpr const char* kJournalFileName = "pipkit-events.jsonl";

    /// The folder of the save file, or "" when the store lives in memory.
    static std::string DataFolderOf(const Engine::PrefStore& prefs);

    /// Points the journal at `dataFolder` ("" keeps it in memory) and the clock it stamps lines with.
    void Open(const std::string& dataFolder, const Engine::Device& device);

    /// Journals a room start.
    void OnGameStarted(const std::string& levelNumber);
    /// Journals a room finish.
    void OnGameFinished(bool isUserCompleteLevel, float score, const std::string& levelNumber);

    /// The journal file, or "" when the journal is kept in memory.
    const std::string& JournalPath() const { return journalPath; }
    /// Every line journalled since Open, oldest first.
    const std::vector<std::string>& Lines() const { return lines; }

private:
    std::string UtcStamp() const;
    void Append(const std::string& line);

    const Engine::Device* device = nullptr;
    std::string journalPath;
    std::vector<std::string> lines;
    bool writeFailed = false;  // report an unwritable journal once, not at every room
};

}  // namespace OrvekGames::Analytics
