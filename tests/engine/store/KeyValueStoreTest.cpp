/*
 * Exercises a key-value store on a real file in a fresh folder, checking what sets, gets, deletes
 * and reopening give back. The fixture opens the store before a test starts and expects a newly
 * created file. Tests about persistence write values, swap the store object for a new one on the
 * same path, and read again. Gets take a fallback that comes back when the key is absent or holds
 * another type, so many checks pass a fallback unlike the stored value to tell the two apart.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/store/StoreTestFolder.h"

namespace engine {
namespace {

using OpenStatus = KeyValueStore::OpenStatus;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Expecting Created also proves that the path held no database before the test, so nothing can
    // leak in from an earlier one.
    void SetUp() override { store = OpenExpecting(OpenStatus::Created); }

    // The checks here are EXPECT rather than ASSERT because a fatal gtest assertion can only be
    // used in a function that returns void. Ownership of the opened store moves to the caller.
    std::unique_ptr<KeyValueStore> OpenExpecting(OpenStatus expected) {
        KeyValueStore::OpenResult result = KeyValueStore::Open(dbPath);
        EXPECT_EQ(result.status, expected) << result.message;
        EXPECT_NE(result.store, nullptr);
        return std::move(result.store);
    }

    // Values must come from the file, not from anything the old object held.
    void Reopen() {
        // The old store must go first. With the assignment alone, the new store would be opened
        // while the old one still had the file open.
        store.reset();
        store = OpenExpecting(OpenStatus::Opened);
    }

    // Declaration order matters: dbPath is built from folder, and members are destroyed in
    // reverse, so the store is gone before the folder is removed.
    testing::StoreTestFolder folder;
    std::filesystem::path dbPath = folder.path / "progress.db";
    std::unique_ptr<KeyValueStore> store;
};

TEST_F(KeyValueStoreTest, AbsentKeysReadAsTheGivenDefault) {
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "Nickname"), "Nickname");
}

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeSurviveReopening) {
    const std::vector<std::int32_t> ints = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // NaN is missing from this list because SetFloat refuses it; infinity is accepted. The
    // smallest denormal would come back as 0 if tiny values were flushed on the way.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -3.75f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity()};
    // The length 10 is spelled out (3 + 1 + 6 characters) because building the string from the
    // literal alone would stop at the nul and keep just "nul".
    const std::vector<std::string> strings = {"", "sky", "ключ ✓ 🏝", std::string("nul\0inside", 10),
                                              std::string(100'000, 'x')};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        ASSERT_TRUE(store->SetInt("int" + std::to_string(i), ints[i]));
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        ASSERT_TRUE(store->SetFloat("float" + std::to_string(i), floats[i]));
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        ASSERT_TRUE(store->SetString("string" + std::to_string(i), strings[i]));
    }
    Reopen();
    for (std::size_t i = 0; i < ints.size(); ++i) {
        // 12345 is not among the stored ints, so a lost key cannot pass by returning its default.
        EXPECT_EQ(store->GetInt("int" + std::to_string(i), 12345), ints[i]) << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float read = store->GetFloat("float" + std::to_string(i), 12345.0f);
        EXPECT_EQ(read, floats[i]) << i;
        // -0.0f == 0.0f is true, so the comparison above cannot notice a lost sign; signbit can.
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store->GetString("string" + std::to_string(i), "default"), strings[i]) << i;
    }
}

TEST_F(KeyValueStoreTest, EmptyStringIsAValueNotAnAbsence) {
    ASSERT_TRUE(store->SetString("LEVELS_POOL", ""));
    EXPECT_TRUE(store->HasKey("LEVELS_POOL"));
    // The non-empty default shows that the stored "" was found, as an absent key would give
    // "default".
    EXPECT_EQ(store->GetString("LEVELS_POOL", "default"), "");
}

TEST_F(KeyValueStoreTest, EmptyViewsWithoutStorageAreEmptyText) {
    // A default-constructed view has no characters behind it at all; it must still mean "".
    ASSERT_TRUE(store->SetString("NAME", std::string_view{}));
    EXPECT_EQ(store->GetString("NAME", "default"), "");
    // The empty key is an ordinary key, and a view with a null pointer names the same entry as the
    // literal "".
    ASSERT_TRUE(store->SetInt(std::string_view{}, 4));
    EXPECT_EQ(store->GetInt("", -1), 4);
    EXPECT_TRUE(store->HasKey(std::string_view{}));
}

TEST_F(KeyValueStoreTest, SettingAgainReplacesValueAndType) {
    ASSERT_TRUE(store->SetInt("COLOR", 3));
    ASSERT_TRUE(store->SetInt("COLOR", 5));
    EXPECT_EQ(store->GetInt("COLOR"), 5);
    ASSERT_TRUE(store->SetString("COLOR", "red"));
    // A key has one value of one type: writing the string removes the int 5, so this read falls
    // back to -1.
    EXPECT_EQ(store->GetInt("COLOR", -1), -1);
    EXPECT_EQ(store->GetString("COLOR"), "red");
}

TEST_F(KeyValueStoreTest, GetOfAnotherTypeGivesTheDefault) {
    // The same 42 is stored in three forms, so any conversion between types would show up as 42 in
    // place of the default.
    ASSERT_TRUE(store->SetInt("int", 42));
    ASSERT_TRUE(store->SetFloat("float", 42.0f));
    ASSERT_TRUE(store->SetString("string", "42"));

    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "default"), "default");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "default"), "default");
    EXPECT_EQ(store->GetInt("string", -1), -1);
    EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
}

TEST_F(KeyValueStoreTest, NanIsRefusedAndLeavesTheOldValue) {
    ASSERT_TRUE(store->SetFloat("speed", 1.5f));
    EXPECT_FALSE(store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store->GetFloat("speed"), 1.5f);
}

TEST_F(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKey) {
    ASSERT_TRUE(store->SetInt("VICTORIES", 4));
    ASSERT_TRUE(store->SetString("NAME", "Ada"));
    EXPECT_TRUE(store->DeleteKey("VICTORIES"));
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(store->DeleteKey("never-set"));
    Reopen();
    EXPECT_FALSE(store->HasKey("VICTORIES"));
    EXPECT_EQ(store->GetInt("VICTORIES", 9), 9);
    EXPECT_TRUE(store->HasKey("NAME"));
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheStoreForGood) {
    ASSERT_TRUE(store->SetInt("a", 1));
    ASSERT_TRUE(store->SetFloat("b", 2.0f));
    ASSERT_TRUE(store->SetString("c", "3"));
    EXPECT_TRUE(store->DeleteAll());
    // Reopen expects Opened, so after DeleteAll the file must still be there as an existing store,
    // not one that has to be created again.
    Reopen();
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    EXPECT_TRUE(store->SetInt("a", 5));  // still writable afterwards
    EXPECT_EQ(store->GetInt("a"), 5);
}

TEST_F(KeyValueStoreTest, KeysAndValuesWithSqlInThemAreStoredVerbatim) {
    // Each text serves as key and as value, and again with "#n" added as the key of an int, so the
    // empty text also yields the key "#n". The bystander entry reveals a statement that ran from
    // inside a text and touched other rows.
    const std::vector<std::string> hostile = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE entries; --",
        "x'); DELETE FROM entries; --",
        "key = ?1 OR 1=1",
        "%_*[]",
        "",
        "\\'\\\"",
    };
    ASSERT_TRUE(store->SetInt("bystander", 99));
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        ASSERT_TRUE(store->SetString(hostile[i], hostile[i])) << hostile[i];
        ASSERT_TRUE(store->SetInt(hostile[i] + "#n", static_cast<int>(i))) << hostile[i];
    }
    Reopen();
    EXPECT_EQ(store->GetInt("bystander"), 99);
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(store->GetString(hostile[i], "default"), hostile[i]) << hostile[i];
        EXPECT_EQ(store->GetInt(hostile[i] + "#n", -1), static_cast<int>(i)) << hostile[i];
    }
    // A pattern-looking key must not match others, and deleting it leaves them alone.
    EXPECT_FALSE(store->HasKey("%"));
    EXPECT_TRUE(store->DeleteKey("key = ?1 OR 1=1"));
    EXPECT_FALSE(store->HasKey("key = ?1 OR 1=1"));
    EXPECT_TRUE(store->HasKey("it's"));
    EXPECT_TRUE(store->HasKey("bystander"));
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    ASSERT_TRUE(store->SetInt("ENV", 1));
    EXPECT_FALSE(store->HasKey("env"));
}

TEST_F(KeyValueStoreTest, SaveKeepsEverything) {
    ASSERT_TRUE(store->SetInt("CUR_LEVEL", 3));
    // Other tests reopen without calling Save and still find their values, so persistence does not
    // depend on it; here it must report success and lose nothing.
    EXPECT_TRUE(store->Save());
    Reopen();
    EXPECT_EQ(store->GetInt("CUR_LEVEL"), 3);
}

}  // namespace
}  // namespace engine
