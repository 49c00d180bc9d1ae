#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cassert>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The table has no declared value type, so SQLite keeps each value's own storage class (INTEGER, REAL,
// TEXT): that is what lets a get tell an int from a float from a string.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSetSql =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kLookupSql = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* kHasSql = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM entries";
constexpr const char* kInMemory = ":memory:";
constexpr int kBusyTimeoutMs = 2000;

// The files SQLite may keep beside the main one; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool IsUnreadableDatabase(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

int Execute(sqlite3* db, const char* sql, std::string& outError) {
    char* errorText = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &errorText);
    if (code != SQLITE_OK) {
        outError = errorText != nullptr ? errorText : sqlite3_errstr(code);
    }
    sqlite3_free(errorText);
    return code;
}

// A damaged page can hide behind a readable header; the saved-progress file is small, so a full quick check
// at start-up is cheap and stops a broken file from failing later in the middle of a game.
int QuickCheck(sqlite3* db, std::string& outError) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        outError = sqlite3_errmsg(db);
        return code;
    }
    code = sqlite3_step(raw);
    if (code == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const std::string text = verdict != nullptr ? verdict : "";
        code = text == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        if (code != SQLITE_OK) {
            outError = "integrity check failed: " + text;
        }
    } else {
        outError = sqlite3_errmsg(db);
    }
    sqlite3_finalize(raw);
    return code;
}

int Configure(sqlite3* db, std::string& outError) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // WAL keeps a commit to one append; FULL syncs it before the set returns, so it survives power loss too,
    // not only a killed process.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
        if (const int code = Execute(db, sql, outError); code != SQLITE_OK) {
            return code;
        }
    }
    if (const int code = QuickCheck(db, outError); code != SQLITE_OK) {
        return code;
    }
    return Execute(db, kSchema, outError);
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Finds "<name>.corrupt-<timestamp>", with a counter when an earlier recovery took that name the same second.
std::filesystem::path FreeAsideName(const std::filesystem::path& path) {
    const std::string base = ".corrupt-" + UtcTimestamp();
    std::filesystem::path candidate = WithSuffix(path, base);
    for (int attempt = 2; std::filesystem::exists(candidate); ++attempt) {
        candidate = WithSuffix(path, base + "-" + std::to_string(attempt));
    }
    return candidate;
}

// Renames the broken file and its companions; a stale write-ahead log left behind would be replayed into
// the fresh database, so failing to move one is failing the whole move.
bool MoveAside(const std::filesystem::path& path, std::filesystem::path& outAside, std::string& outError) {
    outAside = FreeAsideName(path);
    std::error_code error;
    std::filesystem::rename(path, outAside, error);
    if (error) {
        outError = "could not move " + path.string() + " aside: " + error.message();
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(path, suffix);
        if (!std::filesystem::exists(companion, error)) {
            continue;
        }
        std::filesystem::rename(companion, WithSuffix(outAside, suffix), error);
        if (error) {
            outError = "could not move " + companion.string() + " aside: " + error.message();
            return false;
        }
    }
    return true;
}

bool HoldsData(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

// Binds text without copying: every call resets the statement before the caller's view can go away.
// An empty view may carry a null pointer, which SQLite would bind as NULL rather than as empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Puts a statement back for its next use on every way out of a call, and drops the borrowed bindings.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* used) : statement(used) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

}  // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3* db) const {
    [[maybe_unused]] const int code = sqlite3_close(db);
    assert(code == SQLITE_OK && "a statement outlived its store");
}

void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(Database openedDb) : db(std::move(openedDb)) {}

KeyValueStore::~KeyValueStore() = default;

KeyValueStore::OpenResult KeyValueStore::Open(const std::filesystem::path& path) {
    OpenResult result;
    std::string error;

    std::error_code folderError;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), folderError);
    }
    if (folderError) {
        error = "could not create folder " + path.parent_path().string() + ": " + folderError.message();
    } else {
        const bool hadData = HoldsData(path);
        const int code = TryOpen(path.string(), result.store, error);
        if (code == SQLITE_OK) {
            result.status = hadData ? OpenStatus::Opened : OpenStatus::Created;
            return result;
        }
        if (IsUnreadableDatabase(code)) {
            const std::string reason = error;
            if (MoveAside(path, result.movedAsidePath, error) &&
                TryOpen(path.string(), result.store, error) == SQLITE_OK) {
                result.status = OpenStatus::Recovered;
                result.message = "saved data in " + path.string() + " was unreadable (" + reason +
                                 "); moved it to " + result.movedAsidePath.string() + ", starting afresh";
                return result;
            }
            error = "saved data in " + path.string() + " was unreadable (" + reason + ") and " + error;
        } else {
            error = "could not open " + path.string() + ": " + error;
        }
    }

    // Nothing on disk is usable: the game still runs from defaults, it just cannot keep progress.
    std::string memoryError;
    [[maybe_unused]] const int memoryCode = TryOpen(kInMemory, result.store, memoryError);
    assert(memoryCode == SQLITE_OK && "an in-memory database always opens");
    result.status = OpenStatus::InMemory;
    result.message = error + "; progress will not be saved this run";
    return result;
}

int KeyValueStore::TryOpen(const std::string& location, std::unique_ptr<KeyValueStore>& outStore,
                           std::string& outError) {
    outStore.reset();
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(location.c_str(), &raw, flags, nullptr);
    Database opened(raw);  // SQLite hands back a handle even when the open fails; it must be closed
    if (code != SQLITE_OK) {
        outError = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return code;
    }
    sqlite3_extended_result_codes(raw, 1);
    if (code = Configure(raw, outError); code != SQLITE_OK) {
        return code;
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(std::move(opened)));
    if (code = store->PrepareStatements(); code != SQLITE_OK) {
        outError = store->lastErrorText;
        return code;
    }
    outStore = std::move(store);
    return SQLITE_OK;
}

int KeyValueStore::PrepareStatements() {
    const std::pair<Statement*, const char*> statements[] = {
        {&setStatement, kSetSql},       {&lookupStatement, kLookupSql},       {&hasStatement, kHasSql},
        {&deleteStatement, kDeleteSql}, {&deleteAllStatement, kDeleteAllSql},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement->reset(raw);
        if (code != SQLITE_OK) {
            NoteError();
            return code;
        }
    }
    return SQLITE_OK;
}

void KeyValueStore::NoteError() {
    lastErrorText = sqlite3_errmsg(db.get());
}

bool KeyValueStore::FinishWrite(sqlite3_stmt* statement) {
    // In autocommit mode a finished step is a committed (and synced) transaction.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        NoteError();
        return false;
    }
    lastErrorText.clear();
    return true;
}

bool KeyValueStore::RunWithKey(sqlite3_stmt* statement, std::string_view key) {
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) {
        NoteError();
        return false;
    }
    return FinishWrite(statement);
}

bool KeyValueStore::SetValue(std::string_view key, const std::function<int(sqlite3_stmt*)>& bindValue) {
    sqlite3_stmt* statement = setStatement.get();
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK || bindValue(statement) != SQLITE_OK) {
        NoteError();
        return false;
    }
    return FinishWrite(statement);
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    return SetValue(key, [value](sqlite3_stmt* statement) { return sqlite3_bind_int(statement, 2, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite turns a NaN into NULL, which would read back as a key of no type.
        lastErrorText = "NaN is not stored";
        return false;
    }
    return SetValue(key,
                    [value](sqlite3_stmt* statement) { return sqlite3_bind_double(statement, 2, value); });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return SetValue(key, [value](sqlite3_stmt* statement) { return BindText(statement, 2, value); });
}

bool KeyValueStore::FindValue(std::string_view key) {
    sqlite3_stmt* statement = lookupStatement.get();
    if (BindText(statement, 1, key) != SQLITE_OK) {
        NoteError();
        return false;
    }
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        NoteError();
        return false;
    }
    lastErrorText.clear();
    return code == SQLITE_ROW;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    sqlite3_stmt* statement = lookupStatement.get();
    StatementUse use(statement);
    if (!FindValue(key) || sqlite3_column_type(statement, 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    // Only this store writes the file, but a 64-bit value put there by hand must not wrap around.
    const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<std::int32_t>(value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    sqlite3_stmt* statement = lookupStatement.get();
    StatementUse use(statement);
    if (!FindValue(key) || sqlite3_column_type(statement, 0) != SQLITE_FLOAT) {
        return defaultValue;
    }
    return static_cast<float>(sqlite3_column_double(statement, 0));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    sqlite3_stmt* statement = lookupStatement.get();
    StatementUse use(statement);
    if (!FindValue(key) || sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
    return text != nullptr ? std::string(text, length) : std::string();
}

bool KeyValueStore::HasKey(std::string_view key) {
    sqlite3_stmt* statement = hasStatement.get();
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) {
        NoteError();
        return false;
    }
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        NoteError();
        return false;
    }
    lastErrorText.clear();
    return code == SQLITE_ROW;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    return RunWithKey(deleteStatement.get(), key);
}

bool KeyValueStore::DeleteAll() {
    sqlite3_stmt* statement = deleteAllStatement.get();
    StatementUse use(statement);
    return FinishWrite(statement);
}

bool KeyValueStore::Save() {
    const int code =
        sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK) {
        NoteError();
        return false;
    }
    lastErrorText.clear();
    return true;
}

}  // namespace engine
