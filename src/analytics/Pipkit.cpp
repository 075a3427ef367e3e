/*
 * Turns room starts and finishes into JSON lines, stamps them with the device's UTC time and
 * stores them in memory and, when there is a path, in a file. Open supplies the clock and the
 * path, so it belongs before the first event. Both event methods fill a record and hand its JSON
 * to Append, the one place that stores lines.
 */
#include "analytics/Pipkit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/RecordJson.h"

namespace OrvekGames::Analytics {

std::string Pipkit::DataFolderOf(const Engine::PrefStore& prefs) {
    if (prefs.FilePath().empty()) return "";
    return std::filesystem::path(prefs.FilePath()).parent_path().string();
}

void Pipkit::Open(const std::string& dataFolder, const Engine::Device& clockDevice) {
    device = &clockDevice;
    journalPath = dataFolder.empty() ? "" : (std::filesystem::path(dataFolder) / kJournalFileName).string();
    // Open restarts only the list in memory; lines already in the file stay, because Append adds
    // at its end.
    lines.clear();
    writeFailed = false;
}

void Pipkit::OnGameStarted(const std::string& levelNumber) {
    PipkitGameStarted line;
    line.utc = UtcStamp();
    line.levelNumber = levelNumber;
    Append(Engine::RecordJson::Write(line));
}

void Pipkit::OnGameFinished(bool isUserCompleteLevel, float score, const std::string& levelNumber) {
    PipkitGameFinished line;
    line.utc = UtcStamp();
    line.isUserCompleteLevel = isUserCompleteLevel;
    line.score = score;
    line.levelNumber = levelNumber;
    Append(Engine::RecordJson::Write(line));
}

std::string Pipkit::UtcStamp() const {
    // Before Open there is no clock, so the line is journalled with an empty time.
    if (!device) return "";
    const Engine::UtcDateTime now = device->UtcNow();
    char text[32];
    // Zero padding fixes the width of each part, as in 2024-03-05T07:08:09Z, so stamps sort as
    // text in time order.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

void Pipkit::Append(const std::string& line) {
    // Stored before the file is tried, so Lines() has the entry even when the write fails.
    lines.push_back(line);
    if (journalPath.empty()) return;
    // Opened per line and flushed at once: a killed app keeps every room reported before it died.
    std::ofstream file(journalPath, std::ios::app | std::ios::binary);
    if (file) file << line << '\n';
    file.flush();
    // Checked after the flush, so one test covers a failed open, write or flush.
    if (!file && !writeFailed) {
        writeFailed = true;
        Engine::Log::Warning("Pipkit journal cannot be written: " + journalPath);
    }
}

}  // namespace OrvekGames::Analytics
