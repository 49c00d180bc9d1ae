#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/store/KeyValueStoreDetail.h"

namespace engine {

namespace {

using kv_store_detail::Execute;

// The table has no declared value type, so SQLite keeps each value's own storage class (INTEGER, REAL,
// TEXT): that is what lets a get tell an int from a float from a string.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// How SQLite keeps the definition above in the file.
constexpr std::string_view kStoredSchema =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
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
    // SQLITE_FORMAT also stands for a file whose schema is not the store's (see CheckSchema).
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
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

// The file is data: nothing in it may run code of its own, and it may not change the store's own rules.
int ConfigureDefensively(sqlite3* db) {
    const int options[] = {SQLITE_DBCONFIG_DEFENSIVE,   1, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0,
                           SQLITE_DBCONFIG_ENABLE_VIEW, 0, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0};
    for (std::size_t i = 0; i < std::size(options); i += 2) {
        if (const int code = sqlite3_db_config(db, options[i], options[i + 1], nullptr); code != SQLITE_OK)
            return code;
    }
    return SQLITE_OK;
}

// Whether the table is defined as the store defines it, constraints included (a CHECK or UNIQUE on the
// value would fail saves for ever), and no index of someone else's constrains it. Triggers never run.
bool IsOurDefinition(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT type, sql FROM sqlite_schema WHERE tbl_name = 'entries' AND sql IS NOT NULL "
            "AND type IN ('table', 'index')",
            -1, &raw, nullptr) != SQLITE_OK)
        return false;
    bool ours = false;
    bool indexed = false;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        if (std::string_view(type) == "index") {
            indexed = true;
        } else {
            ours = std::string_view(sql) == kStoredSchema;
        }
    }
    sqlite3_finalize(raw);
    return ours && !indexed;
}

// The table the store reads must be its own: a "key" that is the primary key and a "value", defined as
// the store defines it. A file that holds objects but not that table is someone else's (or an older,
// broken layout).
int CheckSchema(sqlite3* db, bool& outEmpty, std::string& outError) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('entries')", -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        outError = sqlite3_errmsg(db);
        return code;
    }
    bool keyIsPrimary = false;
    bool hasValue = false;
    int columns = 0;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        const std::string column = name != nullptr ? name : "";
        ++columns;
        keyIsPrimary = keyIsPrimary || (column == "key" && sqlite3_column_int(raw, 1) == 1);
        hasValue = hasValue || column == "value";
    }
    sqlite3_finalize(raw);
    if (code != SQLITE_DONE) {
        outError = sqlite3_errmsg(db);
        return code;
    }
    outEmpty = columns == 0;
    if (outEmpty)
        return SQLITE_OK;
    if (columns != 2 || !keyIsPrimary || !hasValue) {
        outError = "the table is not the store's (it needs a primary \"key\" and a \"value\")";
        return SQLITE_FORMAT;
    }
    if (!IsOurDefinition(db)) {
        outError = "the table is not the store's (its definition or its indexes differ)";
        return SQLITE_FORMAT;
    }
    return SQLITE_OK;
}

// Whether the file holds any object other than a table that CheckSchema found empty.
bool HoldsOtherObjects(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' LIMIT 1", -1, &raw,
                           nullptr) != SQLITE_OK)
        return false;
    const bool found = sqlite3_step(raw) == SQLITE_ROW;
    sqlite3_finalize(raw);
    return found;
}

int Configure(sqlite3* db, bool readOnly, std::string& outError) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (const int code = ConfigureDefensively(db); code != SQLITE_OK) {
        outError = sqlite3_errstr(code);
        return code;
    }
    // Checked before anything is written: a file that is not the store's is moved aside as it was.
    if (const int code = QuickCheck(db, outError); code != SQLITE_OK) {
        return code;
    }
    bool empty = false;
    if (const int code = CheckSchema(db, empty, outError); code != SQLITE_OK) {
        return code;
    }
    if (empty && HoldsOtherObjects(db)) {
        outError = "the file holds tables, but not the store's";
        return SQLITE_FORMAT;
    }
    if (readOnly) {
        return SQLITE_OK;
    }
    // WAL keeps a commit to one append; FULL syncs it before the commit returns, so it survives power loss
    // too, not only a killed process. A read-only open must leave the file as it is.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
        if (const int code = Execute(db, sql, outError); code != SQLITE_OK) {
            return code;
        }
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

bool IsNonEmptyFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

// A run killed before its first checkpoint has its progress in the write-ahead log alone.
bool HoldsData(const std::filesystem::path& path) {
    return IsNonEmptyFile(path) || IsNonEmptyFile(WithSuffix(path, "-wal"));
}

// Only regular files are the store's: a pipe in their place would block an open for ever, a device or a
// folder would read as garbage or not at all.
bool IsOddFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// A companion that is not a regular file holds nothing of the store's: it is moved aside on its own, and
// the progress in the main file still loads. False when one stays in the way.
bool MoveOddCompanionsAside(const std::filesystem::path& path, std::string& outError) {
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(path, suffix);
        if (!IsOddFile(companion)) {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(companion, FreeAsideName(companion), error);
        if (error) {
            outError = "could not move " + companion.string() + " aside: " + error.message();
            return false;
        }
    }
    return true;
}

// Copies what can still be read from a file that was moved aside for its layout: a "key" and a "value"
// column of an "entries" table, the later row winning when a key repeats.
void Salvage(const std::filesystem::path& aside, KeyValueStore& into) {
    if (IsOddFile(aside)) {
        return;
    }
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(aside.c_str(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> source(raw, sqlite3_close);
    if (code != SQLITE_OK || ConfigureDefensively(raw) != SQLITE_OK) {
        return;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT key, value FROM entries", -1, &select, nullptr) != SQLITE_OK) {
        return;
    }
    KeyValueStore::Transaction all(into);
    while (sqlite3_step(select) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            continue;
        }
        const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                              static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(select, 1);
                if (value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max()) {
                    into.SetInt(key, static_cast<std::int32_t>(value));
                }
                break;
            }
            case SQLITE_FLOAT:
                into.SetFloat(key, static_cast<float>(sqlite3_column_double(select, 1)));
                break;
            case SQLITE_TEXT:
                into.SetString(key,
                               std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                                static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
                break;
            default:
                break;
        }
    }
    sqlite3_finalize(select);
}

std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

}  // namespace

KeyValueStore::OpenResult KeyValueStore::Open(const std::filesystem::path& path) {
    OpenResult result;
    std::string error;

    std::error_code folderError;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), folderError);
    }
    const bool hadData = HoldsData(path);
    // Nothing may open the file while a pipe sits beside it: SQLite would wait on it for ever.
    bool safeToRead = true;
    if (folderError) {
        error = "could not create folder " + path.parent_path().string() + ": " + folderError.message();
    } else if (!MoveOddCompanionsAside(path, error)) {
        safeToRead = false;
    } else {
        int code = SQLITE_NOTADB;
        if (IsOddFile(path)) {
            error = "not a regular file";
        } else {
            code = TryOpen(path.string(), false, result.store, error);
        }
        if (code == SQLITE_OK) {
            result.status = hadData ? OpenStatus::Opened : OpenStatus::Created;
            result.store->path_ = path;
            return result;
        }
        if (IsUnreadableDatabase(code)) {
            const std::string reason = error;
            if (MoveAside(path, result.movedAsidePath, error) &&
                TryOpen(path.string(), false, result.store, error) == SQLITE_OK) {
                result.status = OpenStatus::Recovered;
                result.store->path_ = path;
                Salvage(result.movedAsidePath, *result.store);
                result.message = "saved data in " + path.string() + " was unreadable (" + reason +
                                 "); moved it to " + result.movedAsidePath.string() + ", starting afresh";
                return result;
            }
            error = "saved data in " + path.string() + " was unreadable (" + reason + ") and " + error;
        } else {
            error = "could not open " + path.string() + ": " + error;
        }
    }

    // A folder or disk that takes no writes still lets the saved progress load and the game play on it.
    std::string readError;
    if (safeToRead && hadData && TryOpenReadOnly(path, result.store, readError)) {
        result.status = OpenStatus::ReadOnly;
        result.store->path_ = path;
        result.store->writable_ = false;
        result.store->loadedReadOnly_ = true;
        result.message = error + "; the saved progress is loaded, but new progress cannot be saved";
        return result;
    }

    // Nothing on disk is usable: the game still runs from defaults, it just cannot keep progress.
    std::string memoryError;
    [[maybe_unused]] const int memoryCode = TryOpen(kInMemory, false, result.store, memoryError);
    assert(memoryCode == SQLITE_OK && "an in-memory database always opens");
    result.status = OpenStatus::InMemory;
    result.store->writable_ = false;
    // Later commits may try the file again, but never over saved progress that this run could not read.
    if (!hadData) {
        result.store->path_ = path;
    }
    result.message = error + "; progress will not be saved this run";
    return result;
}

bool KeyValueStore::TryOpenReadOnly(const std::filesystem::path& path,
                                    std::unique_ptr<KeyValueStore>& outStore, std::string& outError) {
    // A plain read-only open needs the write-ahead log's index beside the file, or a folder to make it in.
    if (TryOpen(FileUri(path, "mode=ro"), true, outStore, outError) == SQLITE_OK) {
        return true;
    }
    // The progress of a killed run lives in the log until a checkpoint: a private copy of the two files
    // has a folder for the index. "immutable" reads the main file alone, so only when no log is there.
    if (IsNonEmptyFile(WithSuffix(path, "-wal"))) {
        return TryOpenCopy(path, outStore, outError);
    }
    return TryOpen(FileUri(path, "mode=ro&immutable=1"), true, outStore, outError) == SQLITE_OK;
}

bool KeyValueStore::TryOpenCopy(const std::filesystem::path& path, std::unique_ptr<KeyValueStore>& outStore,
                                std::string& outError) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumble-isles-progress-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        outError = std::string("no private folder for a copy of the saved data: ") + std::strerror(errno);
        return false;
    }
    const std::filesystem::path copyFolder = pattern;
    const std::filesystem::path copyPath = copyFolder / path.filename();
    std::error_code copyError;
    for (const char* suffix : {"", "-wal"}) {
        if (!copyError) {
            std::filesystem::copy_file(WithSuffix(path, suffix), WithSuffix(copyPath, suffix), copyError);
        }
    }
    std::unique_ptr<KeyValueStore> copy;
    bool loaded = false;
    if (copyError) {
        outError = "could not copy the saved data: " + copyError.message();
    } else if (TryOpen(FileUri(copyPath, "mode=ro"), true, copy, outError) == SQLITE_OK) {
        // Into memory, so that the copy can go at once.
        std::unique_ptr<KeyValueStore> memory;
        loaded =
            TryOpen(kInMemory, false, memory, outError) == SQLITE_OK && copy->CopyInto(*memory, outError);
        outStore = loaded ? std::move(memory) : nullptr;
    }
    copy.reset();
    std::filesystem::remove_all(copyFolder, copyError);
    return loaded;
}

bool KeyValueStore::CopyInto(KeyValueStore& target, std::string& outError) {
    sqlite3_backup* backup = sqlite3_backup_init(target.db.get(), "main", db.get(), "main");
    if (backup == nullptr) {
        outError = sqlite3_errmsg(target.db.get());
        return false;
    }
    sqlite3_backup_step(backup, -1);
    if (const int code = sqlite3_backup_finish(backup); code != SQLITE_OK) {
        outError = sqlite3_errstr(code);
        return false;
    }
    return true;
}

int KeyValueStore::TryOpen(const std::string& location, bool readOnly,
                           std::unique_ptr<KeyValueStore>& outStore, std::string& outError) {
    outStore.reset();
    sqlite3* raw = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(location.c_str(), &raw, flags, nullptr);
    Database opened(raw);  // SQLite hands back a handle even when the open fails; it must be closed
    if (code != SQLITE_OK) {
        outError = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return code;
    }
    sqlite3_extended_result_codes(raw, 1);
    if (code = Configure(raw, readOnly, outError); code != SQLITE_OK) {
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

void KeyValueStore::AdoptDatabase(KeyValueStore& other) {
    // Statements first: they must be finalized before the database they belong to closes.
    setStatement = std::move(other.setStatement);
    lookupStatement = std::move(other.lookupStatement);
    hasStatement = std::move(other.hasStatement);
    deleteStatement = std::move(other.deleteStatement);
    deleteAllStatement = std::move(other.deleteAllStatement);
    db = std::move(other.db);
}

bool KeyValueStore::TryBecomeWritable() {
    if (writable_) {
        return true;
    }
    if (path_.empty()) {
        return false;
    }
    std::unique_ptr<KeyValueStore> reopened;
    std::string error;
    if (IsOddFile(path_) || !MoveOddCompanionsAside(path_, error)) {
        lastErrorText = error.empty() ? path_.string() + " is not a regular file" : error;
        return false;
    }
    if (TryOpen(path_.string(), false, reopened, error) != SQLITE_OK) {
        lastErrorText = error;
        return false;
    }
    // What the read-only file held is still the truth underneath the unsaved values.
    AdoptDatabase(*reopened);
    writable_ = true;
    return true;
}

}  // namespace engine
