/*
 * Writes and reads saved values through prepared SQLite statements, with two in-memory maps in
 * front of the file. A setter or delete stages its value in `staged_`; a commit merges that map
 * into `unsaved_` and writes the result as one SQL transaction, and `unsaved_` is emptied once
 * that succeeds. Getters ask the maps first and the database second, so a value whose commit
 * failed is still seen. Transaction scopes share `transactionDepth_`, and the commit runs when it
 * returns to zero.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/store/KeyValueStoreDetail.h"

namespace engine {

namespace {

using kv_store_detail::Execute;

// Binds text without copying: every call resets the statement before the caller's view can go away.
// An empty view may carry a null pointer, which SQLite would bind as NULL rather than as empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Puts a statement back for its next use on every way out of a call, and drops the borrowed bindings.
class StatementUse {
public:
    // Must be created before the statement is bound or stepped. A statement left on a row would
    // keep its read transaction open and hold back a checkpoint.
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

// Keeps a bare pointer to the store, so the scope must end before the store is destroyed.
KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(&store) {
    ++store_->transactionDepth_;
}

KeyValueStore::Transaction::~Transaction() {
    Commit();
}

bool KeyValueStore::Transaction::Commit() {
    // Emptying the pointer first makes a second call do nothing, so the destructor after an
    // explicit `Commit` does not lower the depth twice.
    KeyValueStore* store = std::exchange(store_, nullptr);
    if (store == nullptr) {
        return true;
    }
    // With two nested scopes the inner one takes the depth from 2 to 1 and returns true without
    // writing; the outer one takes it to 0 and commits.
    return --store->transactionDepth_ > 0 || store->CommitPending();
}

bool KeyValueStore::FinishWrite(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        NoteError();
        return false;
    }
    return true;
}

bool KeyValueStore::WriteOne(const std::string& key, const Value& value) {
    // A deletion travels through the maps as a monostate value. Deleting a key that has no row
    // still ends in SQLITE_DONE, so it counts as written.
    if (std::holds_alternative<std::monostate>(value)) {
        sqlite3_stmt* statement = deleteStatement.get();
        StatementUse use(statement);
        return BindText(statement, 1, key) == SQLITE_OK && FinishWrite(statement);
    }
    sqlite3_stmt* statement = setStatement.get();
    StatementUse use(statement);
    int bound = BindText(statement, 1, key);
    if (bound == SQLITE_OK) {
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            bound = sqlite3_bind_int64(statement, 2, *number);
        } else if (const auto* real = std::get_if<double>(&value)) {
            bound = sqlite3_bind_double(statement, 2, *real);
        } else {
            bound = BindText(statement, 2, std::get<std::string>(value));
        }
    }
    if (bound != SQLITE_OK) {
        NoteError();
        return false;
    }
    return FinishWrite(statement);
}

int KeyValueStore::WriteAll(const Values& values, bool clearFirst) {
    std::string error;
    // IMMEDIATE takes the write lock at the start, so a competing connection shows up here, before
    // any row is changed.
    if (const int code = Execute(db.get(), "BEGIN IMMEDIATE", error); code != SQLITE_OK) {
        lastErrorText = error;
        return code;
    }
    bool written = true;
    // The clear comes before the inserts and in the same transaction: values set after `DeleteAll`
    // survive it, and a failure brings the old rows back.
    if (clearFirst) {
        sqlite3_stmt* statement = deleteAllStatement.get();
        StatementUse use(statement);
        written = FinishWrite(statement);
    }
    for (auto it = values.begin(); written && it != values.end(); ++it) {
        written = WriteOne(it->first, it->second);
    }
    // The commit is the one disk sync of the whole group.
    int code = written ? Execute(db.get(), "COMMIT", error) : sqlite3_extended_errcode(db.get());
    if (code == SQLITE_OK) {
        return code;
    }
    // Only a failed COMMIT leaves its text in `error`; a failed row write has already recorded its
    // own.
    if (written) {
        lastErrorText = error;
    }
    code = code == SQLITE_OK ? SQLITE_ERROR : code;
    // SQLite rolls back by itself on some errors, such as a full disk. Autocommit is then on again
    // and a ROLLBACK would fail for want of a transaction.
    if (!sqlite3_get_autocommit(db.get())) {
        Execute(db.get(), "ROLLBACK", error);
    }
    return code;
}

bool KeyValueStore::WriteUnsaved() {
    const int code = WriteAll(unsaved_, clearPending_);
    if (code == SQLITE_OK) {
        return true;
    }
    // A full disk is often full of the store's own log: folded into the main file and cut to nothing, it
    // leaves the room the commit did not find. A file-size limit fails writes as an I/O error.
    const int primary = code & 0xff;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff gives 10, SQLITE_IOERR.
    if (primary != SQLITE_FULL && primary != SQLITE_IOERR) {
        return false;
    }
    // The checkpoint and the second attempt may both overwrite the error text; the caller is told
    // of the first failure.
    const std::string failure = lastErrorText;
    Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    if (WriteAll(unsaved_, clearPending_) == SQLITE_OK) {
        return true;
    }
    lastErrorText = failure;
    return false;
}

bool KeyValueStore::Checkpoint(int mode) {
    if (sqlite3_wal_checkpoint_v2(db.get(), nullptr, mode, nullptr, nullptr) != SQLITE_OK) {
        NoteError();
        return false;
    }
    return true;
}

bool KeyValueStore::CommitPending() {
    // Staged values are newer, so they replace unsaved ones: an unsaved 5 and a staged 7 for the
    // same key leave 7. A staged deletion replaces a value the same way.
    for (auto& [key, value] : staged_) {
        unsaved_.insert_or_assign(key, std::move(value));
    }
    staged_.clear();
    // With nothing to write, an empty transaction costs no disk sync and is not counted as a
    // commit.
    if (unsaved_.empty() && !clearPending_) {
        return true;
    }
    // Reopening comes first, because it may replace the database and the statements that the write
    // uses.
    if (!TryBecomeWritable() || !WriteUnsaved()) {
        if (!writable_ && lastErrorText.empty()) {
            lastErrorText = "the saved data cannot be written";
        }
        ++failedCommits_;
        return false;
    }
    ++commitCount_;
    unsaved_.clear();
    clearPending_ = false;
    lastErrorText.clear();
    return true;
}

// Outside a transaction the result covers everything pending, since the commit also retries values
// that earlier failures left behind.
bool KeyValueStore::Put(std::string_view key, Value value) {
    staged_.insert_or_assign(std::string(key), std::move(value));
    return transactionDepth_ > 0 || CommitPending();
}

// Looks in `staged_` first because it is the newer map. A deletion comes back as a non-null
// pointer to monostate, which keeps callers from falling through to the old row on disk. The
// pointer holds until the maps change.
const KeyValueStore::Value* KeyValueStore::PendingValue(std::string_view key) const {
    for (const Values* values : {&staged_, &unsaved_}) {
        if (const auto it = values->find(key); it != values->end()) {
            return &it->second;
        }
    }
    return nullptr;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    return Put(key, std::int64_t{value});
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite turns a NaN into NULL, which would read back as a key of no type.
        lastErrorText = "NaN is not stored";
        return false;
    }
    return Put(key, double{value});
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, std::string(value));
}

// The caller must already hold a `StatementUse` on `lookupStatement`: the row stays current after
// the return, and that guard resets it.
bool KeyValueStore::FindValue(std::string_view key) {
    // Rows that a waiting `DeleteAll` has yet to remove are still in the file and must not be
    // seen.
    if (clearPending_) {
        return false;
    }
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
    return code == SQLITE_ROW;
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    if (const Value* pending = PendingValue(key)) {
        const auto* number = std::get_if<std::int64_t>(pending);
        return number != nullptr ? static_cast<std::int32_t>(*number) : defaultValue;
    }
    sqlite3_stmt* statement = lookupStatement.get();
    StatementUse use(statement);
    if (!FindValue(key) || sqlite3_column_type(statement, 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    // Only this store writes the file, but a 64-bit value put there by hand must not wrap around.
    const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
    // Without this check 2147483648 would come back as -2147483648.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<std::int32_t>(value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    if (const Value* pending = PendingValue(key)) {
        const auto* real = std::get_if<double>(pending);
        return real != nullptr ? static_cast<float>(*real) : defaultValue;
    }
    sqlite3_stmt* statement = lookupStatement.get();
    StatementUse use(statement);
    if (!FindValue(key) || sqlite3_column_type(statement, 0) != SQLITE_FLOAT) {
        return defaultValue;
    }
    // Every float fits a double exactly, so a value stored by `SetFloat` comes back unchanged.
    return static_cast<float>(sqlite3_column_double(statement, 0));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    if (const Value* pending = PendingValue(key)) {
        const auto* text = std::get_if<std::string>(pending);
        return text != nullptr ? *text : std::string(defaultValue);
    }
    sqlite3_stmt* statement = lookupStatement.get();
    StatementUse use(statement);
    if (!FindValue(key) || sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    // The text belongs to the statement and is valid until its reset, so it is copied out before
    // `use` goes away. The byte length keeps any embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
    return text != nullptr ? std::string(text, length) : std::string();
}

bool KeyValueStore::HasKey(std::string_view key) {
    if (const Value* pending = PendingValue(key)) {
        return !std::holds_alternative<std::monostate>(*pending);
    }
    sqlite3_stmt* statement = hasStatement.get();
    StatementUse use(statement);
    if (clearPending_ || BindText(statement, 1, key) != SQLITE_OK) {
        return false;
    }
    return sqlite3_step(statement) == SQLITE_ROW;
}

// Stages a marker rather than just dropping the key from the maps; otherwise the row on disk would
// show through again if the commit failed.
bool KeyValueStore::DeleteKey(std::string_view key) {
    return Put(key, std::monostate{});
}

// Drops what was pending before the call. If the commit fails, `clearPending_` stays set, so reads
// keep ignoring the old rows and the next commit tries the clear again.
bool KeyValueStore::DeleteAll() {
    staged_.clear();
    unsaved_.clear();
    clearPending_ = true;
    return transactionDepth_ > 0 || CommitPending();
}

bool KeyValueStore::Save() {
    // At quit the log may hold the room that the last values need.
    if (writable_ && transactionDepth_ == 0 && (!unsaved_.empty() || clearPending_)) {
        Checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    }
    if (transactionDepth_ == 0 && !CommitPending()) {
        return false;
    }
    // `CommitPending` succeeds when nothing is pending, even on a store that cannot write, so that
    // case is turned into false here. PASSIVE folds in what it can without waiting for other
    // connections.
    if (!writable_ || !Checkpoint(SQLITE_CHECKPOINT_PASSIVE)) {
        return false;
    }
    lastErrorText.clear();
    return true;
}

}  // namespace engine
