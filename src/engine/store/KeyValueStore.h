#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The saved-progress store: int, float and string values by string key, in one SQLite file.
///
/// Every set is its own transaction and is on disk when it returns, so a crash or a kill right after a set
/// loses nothing. A get of an absent key, or of a key that holds another type, returns the caller's default.
/// Single-threaded; not copyable; the database closes in the destructor.
class KeyValueStore {
public:
    enum class OpenStatus {
        Opened,     ///< an existing database was opened
        Created,    ///< no database (or an empty file) was there: a new empty one was made
        Recovered,  ///< the file was not a usable database: moved aside, a new empty one was made
        InMemory,   ///< no file could be used at all: values last until the store closes
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::InMemory;
        std::unique_ptr<KeyValueStore> store;  ///< never null
        std::string message;                   ///< what happened, for the log; empty when Opened/Created
        std::filesystem::path movedAsidePath;  ///< where a broken file went (Recovered only)
    };

    /// The database's file name inside the data folder (see ResolveDataFolder).
    static constexpr const char* kFileName = "progress.db";

    /// Opens the database at `path`, creating its folders and the file as needed. Never fails outright: a
    /// file that is not a database is renamed to "<name>.corrupt-<UTC timestamp>" (never deleted) and a
    /// fresh store takes its place; when no file can be used, the store lives in memory.
    static OpenResult Open(const std::filesystem::path& path);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    KeyValueStore(KeyValueStore&&) = delete;
    KeyValueStore& operator=(KeyValueStore&&) = delete;

    /// Each setter returns true once the value is durably stored; false (value not stored) on an I/O error.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});

    bool HasKey(std::string_view key);
    /// Returns true when the key is gone afterwards (also when it was never there).
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    /// Sets are already durable; this only folds the write-ahead log into the main file (a tidy point to
    /// call it is on quitting or pausing).
    bool Save();

    /// The last SQLite error text, empty after a successful call.
    const std::string& lastError() const { return lastErrorText; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    explicit KeyValueStore(Database openedDb);

    /// Opens, configures and checks one database; returns an SQLite result code (SQLITE_OK and a store, or
    /// the failure with its text).
    static int TryOpen(const std::string& location, std::unique_ptr<KeyValueStore>& outStore,
                       std::string& outError);
    int PrepareStatements();
    bool RunWithKey(sqlite3_stmt* statement, std::string_view key);
    /// Writes `key` with the value that `bindValue` binds as the statement's second parameter.
    bool SetValue(std::string_view key, const std::function<int(sqlite3_stmt*)>& bindValue);
    bool FinishWrite(sqlite3_stmt* statement);
    /// Steps the lookup for `key`; true when a row is there (its value is column 0 until the reset).
    bool FindValue(std::string_view key);
    void NoteError();

    // Statements are declared after the database so they are finalized before it closes.
    Database db;
    Statement setStatement;
    Statement lookupStatement;
    Statement hasStatement;
    Statement deleteStatement;
    Statement deleteAllStatement;
    std::string lastErrorText;
};

}  // namespace engine
