// What a room file may ask of the level objects: how many of the kinds whose load and step grow with
// their number (the props' own counted), and field values a room can play with (speeds, times and
// forces within sane bounds, damage never negative), each refused with the file, node and field.

#include <gtest/gtest.h>

#include <string>

#include "platform/reflect/Resources.h"
#include "platform/scene/Template.h"

namespace {

/// A room holding `count` copies of `node` (a node's JSON with a "%d" for its number) in groups of 500.
std::string RoomOf(const std::string& node, int count) {
    std::string groups;
    for (int first = 0; first < count; first += 500) {
        std::string children;
        for (int i = first; i < count && i < first + 500; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%d", i);
            std::string copy = node;
            copy.replace(copy.find("%d"), 2, name);
            children += (children.empty() ? "" : ",") + copy;
        }
        groups += std::string(groups.empty() ? "" : ",") + R"({"name":"G)" + std::to_string(first) + R"(","children":[)" +
                  children + "]}";
    }
    return R"({"version":1,"root":{"name":"Big","children":[)" + groups + "]}}";
}

std::string ParseError(const std::string& text) {
    Engine::Resources resources(JELLY_ASSETS_DIR);
    std::string error;
    if (Engine::Template::Parse(resources, "Levels/Big.json", text, error)) return "";
    return error.empty() ? "(refused without a reason)" : error;
}

struct BoundedKind {
    const char* node;  // one copy, "%d" for its number
    const char* type;
    int most;
};

class BoundedKinds : public ::testing::TestWithParam<BoundedKind> {};

// A room with thousands of enemies, sliders, levers or bomb walls once passed the check and then took
// minutes to load or to run ten frames.
TEST_P(BoundedKinds, AFileHoldsAtMostItsBoundCountingTheInstancedTemplates) {
    const BoundedKind& kind = GetParam();
    EXPECT_EQ(ParseError(RoomOf(kind.node, kind.most)), "") << "at the bound";
    EXPECT_EQ(ParseError(RoomOf(kind.node, kind.most + 1)),
              "Levels/Big.json: node 'Big/G0/P" + std::to_string(kind.most) + "': more than " + std::to_string(kind.most) +
                  " '" + kind.type + "' components in one file (those of instanced templates counted)");
    EXPECT_NE(ParseError(RoomOf(kind.node, 3000)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoundedKinds,
    ::testing::Values(
        // A room names its enemy's fields on the instance: the component merges with the prop's.
        BoundedKind{R"({"name":"P%d","template":"Props/Enemy","components":[{"type":"EnemyManager","startHealth":2}]})",
                    "EnemyManager", 16},
        BoundedKind{R"({"name":"P%d","template":"Props/Slider"})", "SliderManager", 64},
        BoundedKind{R"({"name":"P%d","template":"Props/Lever"})", "LeverManager", 64},
        BoundedKind{R"({"name":"P%d","template":"Props/BombWall"})", "WallManager", 32},
        BoundedKind{R"({"name":"P%d","template":"Props/Mine"})", "MineManager", 32},
        BoundedKind{R"({"name":"P%d","template":"Props/Gate"})", "GatesManager", 32},
        BoundedKind{R"({"name":"P%d","components":[{"type":"ParticleEffect"}]})", "ParticleEffect", 256}),
    [](const auto& info) { return std::string(info.param.type); });

struct BadValue {
    const char* name;
    const char* node;
    const char* expected;
};

class OutOfRangeValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(OutOfRangeValues, AreRefusedWithFileNodeAndField) {
    const std::string text = std::string(R"({"version":1,"root":{"name":"R","children":[)") + GetParam().node + "]}}";
    EXPECT_EQ(ParseError(text), std::string("Levels/Big.json: ") + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OutOfRangeValues,
    ::testing::Values(
        BadValue{"EnemySpeed", R"({"name":"E","template":"Props/Enemy","components":[{"type":"EnemyManager","moveSpeed":-1e9}]})",
                 "node 'R/E', component 'EnemyManager', field 'moveSpeed': value -1000000000 is outside 0.001 to 100"},
        BadValue{"EnemyStandingStill", R"({"name":"E","template":"Props/Enemy","components":[{"type":"EnemyManager","moveSpeed":0}]})",
                 "node 'R/E', component 'EnemyManager', field 'moveSpeed': value 0 is outside 0.001 to 100"},
        BadValue{"GateTime", R"({"name":"G","template":"Props/Gate","components":[{"type":"GatesManager","openTime":-1e9}]})",
                 "node 'R/G', component 'GatesManager', field 'openTime': value -1000000000 is outside 0.01 to 3600"},
        BadValue{"DrainTime", R"({"name":"F","template":"Props/FluidTank","components":[{"type":"FluidManager","drainTime":0}]})",
                 "node 'R/F', component 'FluidManager', field 'drainTime': value 0 is outside 0.01 to 3600"},
        BadValue{"MineForce", R"({"name":"M","template":"Props/Mine","components":[{"type":"MineManager","force":1e9}]})",
                 "node 'R/M', component 'MineManager', field 'force': value 1000000000 is outside 0 to 10000"},
        BadValue{"MineForceBackwards", R"({"name":"M","template":"Props/Mine","components":[{"type":"MineManager","force":-1e9}]})",
                 "node 'R/M', component 'MineManager', field 'force': value -1000000000 is outside 0 to 10000"},
        BadValue{"FireHeals", R"({"name":"F","template":"Props/Fire","components":[{"type":"FireManager","demage":-2}]})",
                 "node 'R/F', component 'FireManager', field 'demage': value -2 is outside 0 to 1000"},
        BadValue{"SpikesHeal", R"({"name":"S","template":"Props/Spikes","overrides":{":ObstacleManager":{"demage":-1}}})",
                 "node 'R/S' (override :ObstacleManager), field 'demage': value -1 is outside 0 to 1000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
