#pragma once

#include <sqlite3.h>

#include <string>

// What the opening and the writing of `KeyValueStore` share; internal to this folder.
namespace engine::kv_store_detail {

// Runs SQL that returns no rows; SQLite's own text of a failure goes to `outError`.
inline int Execute(sqlite3* db, const char* sql, std::string& outError) {
    char* errorText = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &errorText);
    if (code != SQLITE_OK) {
        outError = errorText != nullptr ? errorText : sqlite3_errstr(code);
    }
    sqlite3_free(errorText);
    return code;
}

}  // namespace engine::kv_store_detail
