#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The saved-progress store: int, float and string values by string key, in one SQLite file.
///
/// A set outside a `Transaction` is its own commit and is on disk when it returns; inside one, the sets
/// are committed together, in one disk sync, when the outermost scope ends, so a kill leaves either all of
/// them or none. A commit that fails (full disk, read-only folder) keeps its values in memory: reads see
/// them, play goes on, and every later commit tries to write them again. A commit that finds no room first
/// folds the write-ahead log into the main file, cuts the log to nothing and tries once more at once. A get
/// of an absent key, or of a key that holds another type, returns the caller's default.
///
/// The file is data, never code: triggers and views in it are not run, and a file whose table is not the
/// store's (its definition, constraints included) is moved aside like a broken one (its values copied over
/// where they can be read). Only regular files are opened: a pipe, a device or a folder in the file's place
/// is moved aside too, never waited on.
/// Single-threaded; not copyable; the database closes in the destructor.
class KeyValueStore {
public:
    enum class OpenStatus {
        Opened,     ///< an existing database was opened
        Created,    ///< no database (or an empty file) was there: a new empty one was made
        Recovered,  ///< the file was not a usable database: moved aside, a new one was made
        ReadOnly,   ///< the file could only be read: its values load (its write-ahead log's too, also
                    ///< without the log's index beside it), new ones stay unsaved until writable
        InMemory,   ///< no file could be used at all: values last until the store closes
    };

    /// Groups the sets made while it lives into one commit (scopes nest: the outermost one commits).
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        /// Commits unless `Commit` already ran.
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// Ends the scope now; true when everything is on disk (a nested scope answers for its outer one
        /// only once that one commits, and returns true here).
        bool Commit();

    private:
        KeyValueStore* store_;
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

    /// Each setter returns true once the value is durably stored (inside a transaction: once it is staged
    /// for the commit); false when it could not be written: the value is then kept unsaved (see above).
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

    /// Writes any values a failed commit kept (folding the write-ahead log in first, for the room it holds),
    /// then folds the log into the main file (a tidy point to call it is on quitting or pausing). False
    /// while values stay unsaved.
    bool Save();

    /// The last SQLite error text, empty after a successful call.
    const std::string& lastError() const { return lastErrorText; }
    /// Values set but not yet on disk because a commit failed (or the file cannot be written).
    std::size_t unsavedCount() const { return unsaved_.size(); }
    /// Whether commits can reach a file at all (false while read-only or in memory).
    bool writable() const { return writable_; }
    /// The saved values were loaded from a file that could only be read, and it has not become writable
    /// since: the progress is there, new progress does not reach the disk.
    bool loadedReadOnly() const { return loadedReadOnly_ && !writable_; }
    /// Set by whoever told the player that progress is not being saved, so it is told once a run.
    bool problemNoticed = false;
    /// Commits that failed since the store opened.
    int failedCommits() const { return failedCommits_; }
    /// Disk syncs made by commits since the store opened (one per commit that wrote something).
    int commitCount() const { return commitCount_; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    /// A staged or unsaved value; monostate marks a deleted key.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    explicit KeyValueStore(Database openedDb);

    /// Opens, configures and checks one database; returns an SQLite result code (SQLITE_OK and a store, or
    /// the failure with its text). `readOnly` opens without writing anything to the file or its folder.
    static int TryOpen(const std::string& location, bool readOnly, std::unique_ptr<KeyValueStore>& outStore,
                       std::string& outError);
    /// Opens the file for reading only, for a folder or disk that takes no writes.
    static bool TryOpenReadOnly(const std::filesystem::path& path, std::unique_ptr<KeyValueStore>& outStore,
                                std::string& outError);
    /// Loads a private copy of the file and its write-ahead log into memory (a read-only folder that lacks
    /// the log's index).
    static bool TryOpenCopy(const std::filesystem::path& path, std::unique_ptr<KeyValueStore>& outStore,
                            std::string& outError);
    /// Replaces everything in `target` with this database's contents.
    bool CopyInto(KeyValueStore& target, std::string& outError);
    int PrepareStatements();
    /// Stages `value` for `key` and commits unless a transaction is open.
    bool Put(std::string_view key, Value value);
    /// Writes every staged and unsaved value in one transaction; on failure they are all kept unsaved.
    bool CommitPending();
    /// One transaction of `values`; an SQLite result code.
    int WriteAll(const Values& values, bool clearFirst);
    /// Writes the unsaved values; a write that finds no room checkpoints and tries once more.
    bool WriteUnsaved();
    /// Folds the write-ahead log into the main file (`mode`: an SQLITE_CHECKPOINT_* value).
    bool Checkpoint(int mode);
    bool WriteOne(const std::string& key, const Value& value);
    /// Reopens the file for writing after an open that could only read it.
    bool TryBecomeWritable();
    /// The value a staged or unsaved write holds for `key`, or null.
    const Value* PendingValue(std::string_view key) const;
    bool FinishWrite(sqlite3_stmt* statement);
    /// Steps the lookup for `key`; true when a row is there (its value is column 0 until the reset).
    bool FindValue(std::string_view key);
    void NoteError();
    void AdoptDatabase(KeyValueStore& other);

    // Statements are declared after the database so they are finalized before it closes.
    Database db;
    Statement setStatement;
    Statement lookupStatement;
    Statement hasStatement;
    Statement deleteStatement;
    Statement deleteAllStatement;
    std::string lastErrorText;

    std::filesystem::path path_;  ///< the file, when one was meant to be used
    bool loadedReadOnly_ = false;
    bool writable_ = true;
    int transactionDepth_ = 0;
    bool clearPending_ = false;  ///< DeleteAll waits for the commit
    Values staged_;              ///< sets of the open transaction
    Values unsaved_;             ///< sets a failed commit kept
    int failedCommits_ = 0;
    int commitCount_ = 0;
};

}  // namespace engine
