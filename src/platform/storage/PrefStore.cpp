/*
 * Keeps preferences as typed values in memory and mirrors them to one SQLite table. Opening runs
 * through OpenConnection, Prepare and LoadAll, and the outcome decides what follows: a damaged
 * file is renamed and a fresh one opened, while a failed open leaves the file alone. Setters and
 * deletes touch memory only and note what changed in changedKeys and clearPending. Flush turns
 * those notes into one transaction and forgets them only after the commit. With a file path but no
 * connection, Flush first tries to open the file again, and the pending notes then shield newer
 * values from the rows being loaded.
 */
#include "platform/storage/PrefStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/device/Log.h"
#include "platform/device/Utf8.h"
#include "platform/storage/DataFolder.h"
#ifdef __EMSCRIPTEN__
#include "platform/device/detail/BrowserDevice.h"
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 200;  // another process briefly reading the file (sqlite3 tool) is waited for
constexpr const char* kMemoryTarget = ":memory:";

// SQLite's extended result codes carry the primary code in their low byte: 267
// (SQLITE_CORRUPT_VTAB) & 0xFF is 11, SQLITE_CORRUPT. Busy, full-disk and I/O codes are not
// damage, so they never cause the file to be moved aside.
bool IsDamageCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Owns one prepared statement and finalizes it on scope exit. `code` holds the result of the
// latest prepare or step, so Prepared() is to be asked before the first Step() and Done() after
// the last. Copying is deleted because two owners would finalize the same handle.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return code == SQLITE_OK; }
    int Code() const { return code; }
    sqlite3_stmt* Get() const { return statement; }

    /// Steps once; true for a row, false when done or failed (Code() tells which).
    bool Step() {
        code = sqlite3_step(statement);
        return code == SQLITE_ROW;
    }
    bool Done() const { return code == SQLITE_DONE; }

    /// Runs the statement to its end, ignoring rows.
    bool Run() {
        while (Step()) {
        }
        return Done();
    }

    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so `text` must stay alive
    // and unchanged until the statement has run. Parameter indexes start at 1, column indexes at
    // 0.
    void BindText(int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }

    std::string ColumnText(int column) const {
        // The text is fetched before its byte count because fetching may convert the value and
        // change its size. Passing the count keeps any zero bytes inside the text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text == nullptr
                   ? std::string()
                   : std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }

private:
    sqlite3_stmt* statement = nullptr;
    int code = SQLITE_OK;
};

/// Something at the save path that no database can be opened on: a folder, or a link to nothing.
bool IsUnopenable(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself and status at its target; comparing the two finds a
    // link that points to nothing. When nothing at all is at the path the answer is false, since
    // SQLite can create the file there.
    const fs::file_status own = fs::symlink_status(path, error);
    if (error || !fs::exists(own)) return false;
    if (fs::is_directory(own)) return true;
    return fs::is_symlink(own) && !fs::exists(fs::status(path, error));
}

// Finds a free name from the current Unix time. At 1700000000 "prefs.sqlite" becomes
// "prefs.sqlite.damaged-1700000000"; if that is taken, "-1" is added, then "-2". The number is
// always added to `base`, so suffixes do not pile up.
std::string DamagedName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code error;
    for (int n = 1; fs::exists(name, error); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

// Defined here so that the header needs no sqlite3.h. A failed sqlite3_open_v2 usually still hands
// back a handle that must be closed, which the destructor does; a null handle is accepted and
// means SQLite could not allocate one.
struct PrefStore::Connection {
    sqlite3* db = nullptr;

    ~Connection() { sqlite3_close_v2(db); }

    std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

PrefStore::PrefStore() = default;

// Has to be defined where Connection is complete, because destroying the unique_ptr needs its
// destructor.
PrefStore::~PrefStore() {
    Close();
}

std::string PrefStore::DefaultDataFolder(const std::string& fromFlag) {
    return ResolveDataFolder(fromFlag);
}

bool PrefStore::Open(const std::string& path) {
    // Runs before filePath changes, so pending changes of the previous store go to the previous
    // file.
    Close();
    filePath = path;
    if (path.empty()) {
        Log::Error("Cannot open the preferences: no file name given");
        return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    std::error_code error;
    // A bare name such as "prefs.sqlite" has an empty parent, and there is no folder to create for
    // it.
    if (!parent.empty()) fs::create_directories(parent, error);
    if (error) {
        Log::Error("Cannot create the folder " + parent.string() +
                   " for the preferences: " + error.message());
        return false;
    }
    // A bare ":memory:" would silently open a throwaway database instead of the file.
    const std::string target = path == kMemoryTarget ? "./" + path : path;
    values.clear();
    unreadableKeys.clear();
    changedKeys.clear();
    clearPending = false;
    if (IsUnopenable(target)) {
        Log::Error("The preferences path " + target + " is not a file");
        return MoveAside(target) && OpenConnection(target) == OpenOutcome::Ok;
    }
    const OpenOutcome outcome = OpenConnection(target);
    // Failed returns at once with the file untouched, since it may be a good save that is merely
    // locked. Only Damaged goes on to the rename.
    if (outcome != OpenOutcome::Damaged) return outcome == OpenOutcome::Ok;
    // The handle must be closed before the rename; an open one would stay tied to the moved file,
    // and some platforms refuse to rename an open file.
    connection.reset();
    return MoveAside(target) && OpenConnection(target) == OpenOutcome::Ok;
}

// Unlike Open, this keeps values, changedKeys and clearPending. If "coins" was set to 5 while the
// file was locked and its row says 3, LoadAll skips the row and the next write stores 5.
bool PrefStore::Reconnect() {
    // The file could not be opened before (locked by another process, a full disk): what it holds is
    // read under the changes made since, which win, and the next write goes to it.
    const std::string target = filePath == kMemoryTarget ? "./" + filePath : filePath;
    if (IsUnopenable(target) && !MoveAside(target)) return false;
    const OpenOutcome outcome = OpenConnection(target);
    if (outcome == OpenOutcome::Damaged) {
        connection.reset();
        return MoveAside(target) && OpenConnection(target) == OpenOutcome::Ok;
    }
    return outcome == OpenOutcome::Ok;
}

bool PrefStore::OpenInMemory() {
    Close();
    // An empty filePath marks the store as memory only: Flush then neither tries to reconnect nor
    // copies anything to the browser.
    filePath.clear();
    values.clear();
    unreadableKeys.clear();
    changedKeys.clear();
    clearPending = false;
    return OpenConnection(kMemoryTarget) == OpenOutcome::Ok;
}

// On Failed the connection is dropped here, after its error text has been read. On Damaged it is
// left set, and the caller must reset it before moving the file.
PrefStore::OpenOutcome PrefStore::OpenConnection(const std::string& target) {
    connection = std::make_unique<Connection>();
    const int openCode =
        sqlite3_open_v2(target.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const OpenOutcome outcome = openCode == SQLITE_OK ? Prepare() : OpenOutcome::Failed;
    if (outcome == OpenOutcome::Failed) {
        Log::Error("Cannot open the preferences file " + target + ": " + connection->LastError() +
                   "; the preferences stay in memory only");
        connection.reset();
    } else if (outcome == OpenOutcome::Damaged) {
        const int code = connection->db != nullptr ? sqlite3_errcode(connection->db) : SQLITE_NOMEM;
        // Damage found by the integrity check or the layout check may leave no SQLite error
        // behind; the library's message would then say nothing useful, so a fixed text is logged.
        const bool sqliteError = code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
        Log::Error("The preferences file " + target + " is damaged (" +
                   (sqliteError ? connection->LastError() : std::string("integrity check failed")) + ")");
        // Keep whatever changes were made in memory; drop only what came from the damaged file.
        for (auto it = values.begin(); it != values.end();) {
            it = changedKeys.count(it->first) ? std::next(it) : values.erase(it);
        }
        unreadableKeys.clear();
    }
    return outcome;
}

// The order matters. The busy timeout comes first so that the later steps wait for a lock, and the
// integrity check precedes CREATE TABLE so that a file failing it gets no new table. The first
// step that fails decides the outcome.
PrefStore::OpenOutcome PrefStore::Prepare() {
    sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
    const auto classify = [](int code) {
        return IsDamageCode(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    };

    // Rollback journal (one file at rest) and a full sync at each commit: a flush is durable once it returns.
    for (const char* pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        Statement statement(connection->db, pragma);
        if (!statement.Prepared()) return classify(statement.Code());
        if (!statement.Run()) return classify(statement.Code());
    }
    {
        // The enclosing block finalizes this statement, ending its read, before the table is
        // created. A sound file gives the single row "ok"; otherwise the rows describe problems,
        // so looking at the first is enough.
        Statement check(connection->db, "PRAGMA quick_check");
        if (!check.Prepared()) return classify(check.Code());
        if (!check.Step()) return classify(check.Code());
        if (check.ColumnText(0) != "ok") return OpenOutcome::Damaged;
    }
    // An existing prefs table is left as it is, whatever its columns, hence the layout check that
    // follows. `value` has no declared type, so SQLite keeps integers, reals and texts as they
    // were bound, and LoadAll can tell them apart.
    const int createCode = connection->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)");
    if (createCode != SQLITE_OK) return classify(createCode);
    if (!HasOurSchema()) return OpenOutcome::Damaged;
    return LoadAll();
}

bool PrefStore::HasOurSchema() {
    // A table made by something else without the key as primary key would take a new row per save,
    // and the next start would read the oldest one.
    Statement columns(connection->db, "PRAGMA table_info(prefs)");
    if (!columns.Prepared()) return false;
    bool keyIsPrimary = false;
    bool hasValue = false;
    while (columns.Step()) {
        const std::string name = columns.ColumnText(1);
        // Column 5 of table_info is the column's place in the primary key, counted from 1, or 0
        // when it is not part of it. A plain `key TEXT` column gives 0 and the table is refused.
        if (name == "key") keyIsPrimary = sqlite3_column_int(columns.Get(), 5) == 1;
        if (name == "value") hasValue = true;
    }
    if (keyIsPrimary && hasValue) return true;
    Log::Error("The preferences file " + filePath + " holds a prefs table of another layout");
    return false;
}

PrefStore::OpenOutcome PrefStore::LoadAll() {
    Statement select(connection->db, "SELECT key, value FROM prefs");
    // A table of ours without a value column is no save of ours either.
    if (!select.Prepared()) return select.Code() == SQLITE_ERROR ? OpenOutcome::Damaged : OpenOutcome::Failed;
    while (select.Step()) {
        sqlite3_stmt* row = select.Get();
        // SQLite allows NULL in a primary key that is not an INTEGER one, so such a row is
        // possible and is skipped.
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) continue;
        const std::string key = select.ColumnText(0);
        // Changed or deleted since the file could not be read: the change wins.
        if (clearPending || changedKeys.count(key)) continue;
        // Inside this switch `continue` means the row was loaded, while `break` falls through to
        // the warning below. 2147483647 is loaded as an int; 2147483648 does not fit and ends up
        // in unreadableKeys.
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 number = sqlite3_column_int64(row, 1);
                if (number >= std::numeric_limits<int32_t>::min() &&
                    number <= std::numeric_limits<int32_t>::max()) {
                    values.emplace(key, static_cast<int32_t>(number));
                    continue;
                }
                break;
            }
            case SQLITE_FLOAT:
                values.emplace(key, static_cast<float>(sqlite3_column_double(row, 1)));
                continue;
            case SQLITE_TEXT: {
                const std::string text = select.ColumnText(1);
                if (!Utf8::IsValid(text)) {
                    Log::Warning("The text saved under \"" + key + "\" in " + filePath +
                                 " is not valid UTF-8; its bad bytes read as U+FFFD");
                }
                values.emplace(key, Utf8::Repaired(text));
                continue;
            }
            default:
                break;
        }
        Log::Warning("Ignoring the value of \"" + key + "\" in " + filePath +
                     ": it is not a 32-bit integer, a number or a text");
        // Remembered so that DeleteKey can still remove the row from the file, although getters
        // return their default and HasKey says false.
        unreadableKeys.insert(key);
    }
    // The loop ends both after the last row and on an error; only SQLITE_DONE means that the whole
    // table was read.
    if (select.Done()) return OpenOutcome::Ok;
    return IsDamageCode(select.Code()) ? OpenOutcome::Damaged : OpenOutcome::Failed;
}

bool PrefStore::MoveAside(const std::string& path) {
    const std::string damaged = DamagedName(path);
    std::error_code error;
    fs::rename(path, damaged, error);
    if (error) {
        Log::Error("Cannot move the damaged preferences file " + path + " aside: " + error.message() +
                   "; the preferences stay in memory only");
        return false;
    }
    // A journal left beside the file belongs to the damaged copy; left here it would be replayed into the
    // new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // The suffix goes after the new name, as in "prefs.sqlite.damaged-1700000000-journal",
        // because SQLite looks for a journal under the database's own name.
        if (fs::exists(path + suffix, error)) fs::rename(path + suffix, damaged + suffix, error);
    }
    Log::Error("Moved the damaged preferences file " + path + " to " + damaged +
               "; starting with empty preferences");
    return true;
}

void PrefStore::Close() {
    if (connection != nullptr && IsDirty()) Flush();
    connection.reset();
}

int PrefStore::GetInt(const std::string& key, int def) const {
    const auto found = values.find(key);
    if (found == values.end()) return def;
    // get_if gives null when another type is held, and nothing is converted: after
    // SetFloat("volume", 1.0f), GetInt("volume", 7) returns 7.
    const int32_t* value = std::get_if<int32_t>(&found->second);
    return value != nullptr ? *value : def;
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    const auto found = values.find(key);
    if (found == values.end()) return def;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : def;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    const auto found = values.find(key);
    if (found == values.end()) return def;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : def;
}

void PrefStore::SetInt(const std::string& key, int value) {
    Put(key, static_cast<int32_t>(value));
}

void PrefStore::SetFloat(const std::string& key, float value) {
    // SQLite stores a bound NaN as NULL, which LoadAll treats as unreadable. Until then the NaN is
    // readable from memory. As NaN never equals itself, saving it again counts as a change each
    // time.
    if (std::isnan(value)) {
        Log::Warning("Saving NaN under \"" + key +
                     "\": the file cannot hold it, so it reads back as missing");
    }
    Put(key, value);
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
    // Invalid bytes are never stored: every reader of the text would have to cope with them.
    Put(key, Utf8::Repaired(value));
}

void PrefStore::Put(const std::string& key, Value value) {
    const auto found = values.find(key);
    // Variants are equal only when both type and value match, so replacing int 1 with float 1.0 is
    // still written.
    if (found != values.end() && found->second == value) return;  // saving unchanged data costs no write
    values.insert_or_assign(key, std::move(value));
    unreadableKeys.erase(key);
    changedKeys.insert(key);
}

bool PrefStore::HasKey(const std::string& key) const {
    return values.find(key) != values.end();
}

void PrefStore::DeleteKey(const std::string& key) {
    const bool known = values.erase(key) > 0;
    const bool unreadable = unreadableKeys.erase(key) > 0;
    // A key in changedKeys without an entry in values is what tells WriteChanges to delete the
    // row.
    if (known || unreadable) changedKeys.insert(key);
}

void PrefStore::DeleteAll() {
    values.clear();
    unreadableKeys.clear();
    // Earlier changes are covered by emptying the table. Keys set afterwards are noted anew: set
    // a, DeleteAll, set b leaves only b in the file after the flush.
    changedKeys.clear();
    clearPending = true;
}

bool PrefStore::Flush() {
    if (!IsDirty()) return true;
    if (connection == nullptr && !filePath.empty()) Reconnect();
    if (connection == nullptr) {
        Log::Error("Cannot save the preferences: no file is open" +
                   (filePath.empty() ? std::string() : " (" + filePath + ")") + "; the changes are kept for the next try");
        return false;
    }
    if (WriteChanges()) {
        changedKeys.clear();
        clearPending = false;
#ifdef __EMSCRIPTEN__
        // The file lives in the page's memory; the browser keeps it only once copied to IndexedDB.
        if (!filePath.empty()) detail::PersistSavesToBrowser();
#endif
        return true;
    }
    Log::Error("Cannot save the preferences to " +
               (filePath.empty() ? std::string(kMemoryTarget) : filePath) + ": " + connection->LastError() +
               "; the changes are kept for the next try");
    // Done after the error text is read, as another call would replace it. SQLite may have rolled
    // back by itself, or BEGIN may have failed; autocommit is then on and there is nothing to
    // undo.
    if (sqlite3_get_autocommit(connection->db) == 0) connection->Exec("ROLLBACK");
    return false;
}

// May return false with the transaction still open; Flush, its caller, rolls it back.
bool PrefStore::WriteChanges() {
    sqlite3* db = connection->db;
    // IMMEDIATE takes the write lock at the start, so a file locked by another writer is noticed
    // before any row is touched.
    if (connection->Exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    // Must come before the upserts, or it would wipe the values set after DeleteAll.
    if (clearPending && connection->Exec("DELETE FROM prefs") != SQLITE_OK) return false;

    Statement upsert(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
    Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Prepared() || !remove.Prepared()) return false;
    for (const std::string& key : changedKeys) {
        const auto found = values.find(key);
        Statement& statement = found == values.end() ? remove : upsert;
        // A statement that has been stepped rejects new bindings until it is reset. Old bindings
        // survive the reset, but each parameter in use is bound again below.
        sqlite3_reset(statement.Get());
        statement.BindText(1, key);
        if (found != values.end()) {
            const Value& value = found->second;
            if (const int32_t* number = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int64(upsert.Get(), 2, *number);
            } else if (const float* real = std::get_if<float>(&value)) {
                // Every float fits a double exactly, so 0.1f is stored as about 0.100000001490116
                // and narrows back to the same float on load.
                sqlite3_bind_double(upsert.Get(), 2, static_cast<double>(*real));
            } else {
                upsert.BindText(2, std::get<std::string>(value));
            }
        }
        if (!statement.Run()) return false;
    }
    return connection->Exec("COMMIT") == SQLITE_OK;
}

}  // namespace Engine
