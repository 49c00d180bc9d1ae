/*
 * Checks how records that list their own members in a Fields method are read from JSON and written
 * back. Each record passes its members and their keys to a FieldVisitor, and that one list serves
 * both JsonRecordReader and JsonRecordWriter. The tests keep two kinds of trouble apart: text that
 * is no JSON object makes Read return false with an error, while a value of the wrong type leaves
 * its member alone, adds a line to the mismatch list and still lets Read succeed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/JsonRecordReader.h"
#include "engine/net/JsonRecordWriter.h"

namespace engine::net {
namespace {

struct Service {
    std::string id;
    std::string url;
    std::string key;
    void Fields(FieldVisitor& v) {
        v.Field("id", id);
        v.Field("url", url);
        v.Field("key", key);
    }
};

struct Session {
    std::vector<Service> services;
    void Fields(FieldVisitor& v) { v.Field("services", services); }
};

struct Promo {
    std::string orbAppid;
    // Several defaults here are neither zero nor empty, so a test can tell a member that kept its
    // default from one that was cleared.
    bool adLabel = true;
    int instances = 1;
    int duration = 60;
    float cpm = 0.0f;
    std::string medium = "cp";
    std::vector<std::string> tags;
    // The order of these calls is the order of the keys in written text, which the round-trip test
    // relies on. A new member needs a line here to be read or written.
    void Fields(FieldVisitor& v) {
        v.Field("orbAppid", orbAppid);
        v.Field("adLabel", adLabel);
        v.Field("instances", instances);
        v.Field("duration", duration);
        v.Field("cpm", cpm);
        v.Field("medium", medium);
        v.Field("tags", tags);
    }
    // Compares each member, floats exactly, so one comparison with Promo{} shows that nothing was
    // changed.
    bool operator==(const Promo&) const = default;
};

TEST(JsonRecordReaderTest, FillsByMemberNamesAndKeepsDefaultsForMissingKeys) {
    // The second service lacks `url` and `key` and has an `extra` key, and the outer object has an
    // `unknown` one. Neither may fail the parse.
    const auto session = JsonRecordReader::Parse<Session>(
        R"({"services":[{"id":"crosspromo","url":"https://a/","key":"k1"},{"id":"other","extra":5}],"unknown":1})");
    ASSERT_TRUE(session.has_value());
    ASSERT_EQ(session->services.size(), 2u);
    EXPECT_EQ(session->services[0].id, "crosspromo");
    EXPECT_EQ(session->services[0].url, "https://a/");
    EXPECT_EQ(session->services[0].key, "k1");
    EXPECT_EQ(session->services[1].id, "other");
    EXPECT_EQ(session->services[1].url, "");

    // `duration` is an int, yet 30.0 is accepted because its value is whole. The next test shows
    // 2.5 being refused.
    const auto promo = JsonRecordReader::Parse<Promo>(R"({"orbAppid":"app","cpm":1.5,"duration":30.0})");
    ASSERT_TRUE(promo.has_value());
    EXPECT_EQ(promo->orbAppid, "app");
    EXPECT_FLOAT_EQ(promo->cpm, 1.5f);
    EXPECT_EQ(promo->duration, 30);
    EXPECT_TRUE(promo->adLabel);
    EXPECT_EQ(promo->instances, 1);
    EXPECT_EQ(promo->medium, "cp");
}

TEST(JsonRecordReaderTest, WrongTypesKeepDefaultsAndAreListed) {
    Promo promo;
    std::vector<std::string> mismatches;
    ASSERT_TRUE(JsonRecordReader::Read(
        R"({"adLabel":"yes","instances":2.5,"duration":99999999999,"medium":3,"tags":["a",1]})", promo,
        nullptr, &mismatches));
    // All five values are refused: a string for a bool, a fraction for an int, a number beyond the
    // 32-bit range, a number for a string and a list with one wrong element. That element costs
    // the whole list, so `tags` stays empty and does not keep "a".
    EXPECT_EQ(promo, Promo{});
    EXPECT_EQ(mismatches.size(), 5u);
}

TEST(JsonRecordReaderTest, BrokenTextFillsNothingAndSaysWhy) {
    // The array, the string and null are valid JSON but not objects. The fifth text gives a good
    // `orbAppid` before its stray comma, so a reader that filled members while still parsing would
    // overwrite "kept".
    const char* cases[] = {"", "{", "[1,2]", "\"text\"", "{\"orbAppid\":\"x\",}", "null"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Promo promo;
        promo.orbAppid = "kept";
        std::string error;
        EXPECT_FALSE(JsonRecordReader::Read(text, promo, &error));
        EXPECT_EQ(promo.orbAppid, "kept");
        EXPECT_FALSE(error.empty());
    }
}

struct Part {
    int n = 0;
    void Fields(FieldVisitor& v) { v.Field("n", n); }
};

struct Nested {
    enum class Mode { Off, On };
    Part part;
    std::vector<Part> parts;
    Vec4 tint{1.0f};
    std::vector<std::string> tags;
    bool flag = true;
    Mode mode = Mode::Off;
    void Fields(FieldVisitor& v) {
        // The names stand in the order of the enumerators, Off then On, and must stay so when a
        // mode is added.
        static constexpr std::string_view kModes[] = {"off", "on"};
        v.Field("part", part);
        v.Field("parts", parts);
        v.Field("tint", tint);
        v.Field("tags", tags);
        v.Field("flag", flag);
        v.Field("mode", mode, kModes);
    }
};

// The mismatch list is what the services' logs show: its paths and words stay as they are.
TEST(JsonRecordReaderTest, MismatchesNameTheirPlaceInRecordsAndLists) {
    Nested record;
    std::vector<std::string> mismatches;
    ASSERT_TRUE(JsonRecordReader::Read(
        R"({"part":{"n":"x"},"parts":[{"n":1.5},7,{"n":2}],"tint":"#ffffff","tags":["a",1],)"
        R"("flag":null,"mode":"nope","unknown":{"deep":[1]}})",
        record, nullptr, &mismatches));
    // The comparison is exact, so it also fixes the order, which is that of the Fields calls, and
    // shows that the null `flag` and the `unknown` key add no line.
    EXPECT_EQ(mismatches, (std::vector<std::string>{
                              "part.n: expected an integer",
                              "parts[0].n: expected an integer",
                              "parts[1]: expected an object",
                              "tint: expected 4 numbers",
                              "tags: expected an array of strings",
                              "mode: expected a member name or number",
                          }));
    // Unlike a list of strings, a list of records keeps its length when an element is wrong: the 7
    // still takes up place 1, and the element after it is read.
    ASSERT_EQ(record.parts.size(), 3u);
    EXPECT_EQ(record.parts[2].n, 2);
    EXPECT_TRUE(record.flag);  // null stands for a missing key
    // Written back, enumerations go as numbers.
    EXPECT_NE(JsonRecordWriter::Write(record).find(R"("mode":0})"), std::string::npos);
}

TEST(JsonRecordWriterTest, WrittenRecordReadsBackTheSame) {
    Promo promo;
    // Holds quotes, which need escaping, and a two-byte UTF-8 character, which must come back
    // unchanged.
    promo.orbAppid = "app \"quoted\" \xc3\xa9";
    promo.adLabel = false;
    promo.instances = 3;
    // 0.25 is exact in binary, so the comparison after the round trip needs no tolerance.
    promo.cpm = 0.25f;
    promo.tags = {"x", "y"};
    const std::string text = JsonRecordWriter::Write(promo);
    // Position 1 is right behind the opening brace.
    EXPECT_EQ(text.find("\"orbAppid\""), 1u);  // declaration order
    const auto back = JsonRecordReader::Parse<Promo>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, promo);
    EXPECT_EQ(JsonRecordReader::Parse<Session>(JsonRecordWriter::Write(Session{{{"a", "b", "c"}}}))
                  ->services[0]
                  .key,
              "c");
}

}  // namespace
}  // namespace engine::net
