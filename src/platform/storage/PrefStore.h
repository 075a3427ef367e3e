#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace Engine {

/// The persistent key-value store the game saves into: 32-bit ints, floats and strings, one value per key.
///
/// All reads and writes work on an in-memory copy; Flush writes every change since the last flush to one
/// SQLite file (table `prefs(key TEXT PRIMARY KEY, value)`, inspectable with the sqlite3 tool) in a single
/// transaction, so after a crash the file holds exactly the state of the last successful flush. The
/// destructor flushes; the runtime also flushes when the app goes to the background. Main thread only.
class PrefStore {
public:
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Flushes and closes any open file, then opens (creating folders and file as needed) `filePath` and
    /// loads every row, replacing the in-memory contents. A file that is not a valid save (also a folder, a
    /// link to nothing or a prefs table of another layout at that path) is moved aside as
    /// `<name>.damaged-<unix time>` (never deleted) and the store starts empty. Returns false, with an
    /// empty store that keeps its changes in memory, when the file cannot be used now (locked by another
    /// process): each flush tries it again, reading its rows under the changes made meanwhile.
    bool Open(const std::string& filePath);

    /// Opens an empty store backed by a private in-memory database (tests); FilePath() is empty.
    bool OpenInMemory();

    /// The value stored under `key`, or `def` when the key is missing or holds another type.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    /// Stores the value under `key`, replacing whatever value or type was there.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    /// Removes `key`; nothing happens when it is missing.
    void DeleteKey(const std::string& key);
    /// Removes every key (from the file too, at the next flush).
    void DeleteAll();

    /// Writes every change since the last successful flush in one transaction. On failure logs an error,
    /// leaves the file as it was and keeps the changes for the next try; returns false.
    bool Flush();

    /// True while some change has not reached the file.
    bool IsDirty() const { return clearPending || !changedKeys.empty(); }

    /// The file given to Open (empty when in memory or not open).
    const std::string& FilePath() const { return filePath; }

    /// The default data folder (see ResolveDataFolder in DataFolder.h): `fromFlag` when given, else the
    /// environment's rule.
    static std::string DefaultDataFolder(const std::string& fromFlag = "");

private:
    using Value = std::variant<int32_t, float, std::string>;
    struct Connection;
    /// Only a file that is not a valid save is moved aside; a locked or unreadable one is left alone.
    enum class OpenOutcome { Ok,
                             Damaged,
                             Failed };

    OpenOutcome OpenConnection(const std::string& target);
    bool Reconnect();
    OpenOutcome Prepare();
    bool HasOurSchema();
    OpenOutcome LoadAll();
    bool MoveAside(const std::string& path);
    void Close();
    void Put(const std::string& key, Value value);
    bool WriteChanges();

    std::unique_ptr<Connection> connection;
    std::string filePath;
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string> unreadableKeys;  // rows of the file whose value is of no type of ours
    std::unordered_set<std::string> changedKeys;
    bool clearPending = false;
};

}  // namespace Engine
