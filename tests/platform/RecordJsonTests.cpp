// Saved records as compact JSON: exact text out, tolerant reading in, failures reported.

#include <gtest/gtest.h>

#include "platform/storage/RecordJson.h"

using namespace Engine;

namespace {

// Serves both as a nested record and as the base of Derived. The defaults matter: the tests expect
// a to be 1 when the text does not mention it.
struct Inner {
    int32_t a = 1;
    bool flag = false;
    // The order of the Field calls is the order of the keys in the written text.
    static void DescribeFields(TypeBuilder<Inner>& t) {
        t.Field("a", &Inner::a);
        t.Field("flag", &Inner::flag);
    }
};

enum class Kind { First = 0,
                  Second = 1 };

struct Sample {
    int32_t level = 1;
    float timeElapsed = 47.5f;
    // The quotes and the line break make the writer escape them.
    std::string playerName = "Dr \"Q\"\n";
    std::vector<int32_t> stars{3, 0, 2};
    std::vector<float> weights;
    Inner inner;
    Kind kind = Kind::Second;
    double exact = 0.1;
    static void DescribeFields(TypeBuilder<Sample>& t) {
        t.Field("level", &Sample::level);
        t.Field("timeElapsed", &Sample::timeElapsed);
        t.Field("playerName", &Sample::playerName);
        t.Field("stars", &Sample::stars);
        t.Field("weights", &Sample::weights);
        t.Field("inner", &Sample::inner);
        t.Field("kind", &Sample::kind);
        t.Field("exact", &Sample::exact);
    }
};

struct Derived : Inner {
    std::string extra = "x";
    static void DescribeFields(TypeBuilder<Derived>& t) {
        // Called before the own field, which places a and flag ahead of extra in the output.
        t.Inherit<Inner>();
        t.Field("extra", &Derived::extra);
    }
};

TEST(RecordJsonTest, WritesEveryFieldInOrderWithoutWhitespace) {
    Sample s;
    EXPECT_EQ(RecordJson::Write(s),
              R"({"level":1,"timeElapsed":47.5,"playerName":"Dr \"Q\"\n","stars":[3,0,2],"weights":[],)"
              R"("inner":{"a":1,"flag":false},"kind":1,"exact":0.1})");
}

TEST(RecordJsonTest, BaseFieldsComeFirst) {
    EXPECT_EQ(RecordJson::Write(Derived{}), R"({"a":1,"flag":false,"extra":"x"})");
}

TEST(RecordJsonTest, FloatsUseTheShortestRoundTripTextAndKeepPointZero) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers gain a ".0", but 1e+20 has an exponent and gets none.
    const Case cases[] = {{2.0f, "2.0"}, {0.1f, "0.1"}, {-5.0f, "-5.0"}, {1250.0f, "1250.0"}, {0.3333333f, "0.3333333"}, {1e20f, "1e+20"}, {0.0f, "0.0"}};
    for (const Case& c : cases) {
        Sample s;
        s.weights = {c.value};
        const std::string json = RecordJson::Write(s);
        EXPECT_NE(json.find(std::string("\"weights\":[") + c.text + "]"), std::string::npos) << json;
        Sample back;
        ASSERT_TRUE(RecordJson::Read(json, back));
        // Exact equality is intended: the shortest text still has to parse to the very same float.
        EXPECT_EQ(back.weights[0], c.value);
    }
}

TEST(RecordJsonTest, ReadsBackWhatItWrote) {
    Sample s;
    s.level = 12;
    s.timeElapsed = 3.25f;
    s.playerName = "Ünïcode ✓";
    s.stars = {1};
    s.inner.flag = true;
    s.kind = Kind::First;
    Sample back;
    // The target starts with more stars than the text holds, so a reader that appended or only
    // overwrote the first element would be caught.
    back.stars = {9, 9, 9, 9};
    ASSERT_TRUE(RecordJson::Read(RecordJson::Write(s), back));
    EXPECT_EQ(RecordJson::Write(back), RecordJson::Write(s));
}

TEST(RecordJsonTest, MissingFieldsKeepDefaultsUnknownKeysAreIgnoredAndIntegersReadAsFloats) {
    Sample s;
    // The inner object names only flag, so its other field has to keep its default as well. The 2
    // without a decimal point goes into a float.
    ASSERT_TRUE(RecordJson::Read(R"({"level":4,"timeElapsed":2,"someday":"later","inner":{"flag":true}})", s));
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.timeElapsed, 2.0f);
    EXPECT_EQ(s.playerName, "Dr \"Q\"\n");
    EXPECT_TRUE(s.inner.flag);
    EXPECT_EQ(s.inner.a, 1);
}

TEST(RecordJsonTest, DamagedTextIsAFailureAndLeavesTheRecordUntouched) {
    // The stars case fails after one good element, so a reader that filled the record directly
    // would leave a changed list. 9999999999 is valid JSON but exceeds the int32_t maximum of
    // 2147483647.
    const char* damaged[] = {"", "{\"level\":", "not json", "[1,2]", "{\"level\":\"three\"}", "{\"stars\":[1,\"x\"]}",
                             "{\"level\":9999999999}"};
    for (const char* text : damaged) {
        Sample s;
        // Differs from the default of 1, so a record reset to its defaults would be noticed too.
        s.level = 5;
        std::string error;
        EXPECT_FALSE(RecordJson::Read(text, s, &error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(s.level, 5) << text;
        EXPECT_EQ(s.stars.size(), 3u) << text;
    }
}

}  // namespace
