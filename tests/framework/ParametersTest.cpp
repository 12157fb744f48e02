// Command parameters: parsing, building and lookup.
#include "addin/framework/Parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tarnvell;

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

Items Parse(const std::string& text) {
    TParameterList list;
    ParseParameters(list, text);
    Items items;
    for (const auto& p : list) items.emplace_back(p.Name, p.Value);
    return items;
}

TEST(Parameters, Parsing) {
    struct Case {
        const char* text;
        Items items;
    } cases[] = {
        // blanks around a name go, blanks inside and around a value stay
        {"Action = start | Server = PCB", {{"Action", " start "}, {"Server", " PCB"}}},
        // the "=" is dropped, also a second one inside a value
        {"Path=a=b=c", {{"Path", "abc"}}},
        // an item without "=" or with an empty name vanishes
        {"alone|=5|  =6|y=1", {{"y", "1"}}},
        // nothing after the "=": an empty value
        {"Empty=|Next= x", {{"Empty", ""}, {"Next", " x"}}},
        // duplicates are all kept, in their order
        {"c=1|C=2|c =3", {{"c", "1"}, {"C", "2"}, {"c", "3"}}},
        // empty items and a trailing bar yield nothing
        {"||a=1||", {{"a", "1"}}},
        {"", {}},
        // after the "=" nothing goes to the name any more
        {"na=me=va", {{"na", "meva"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.items) << c.text;
}

TEST(Parameters, BuildingWritesTheNormalForm) {
    TParameterList list;
    ParseParameters(list, " a = 1 |b=| c=x y ");
    EXPECT_EQ(BuildParameterString(list), "a= 1 |b=|c=x y ");
    ClearParameters(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(BuildParameterString(list), "");
}

TEST(Parameters, AddAndFind) {
    TParameterList list;
    AddParameter(list, "  Kind ", " DRC ");
    AddParameter(list, "   ", "ignored");
    AddParameter(list, "kind", "second");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, "Kind");
    EXPECT_EQ(list[0].Value, " DRC ");
    EXPECT_EQ(FindParameter(list, " KIND "), &list[0]);
    EXPECT_EQ(FindParameter(list, "Kin"), nullptr);
    // A name is collected up to 255 characters.
    ParseParameters(list, std::string(300, 'n') + "=v");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, std::string(255, 'n'));
    EXPECT_TRUE(SameParameterName(" server", "SERVER  "));
    EXPECT_FALSE(SameParameterName("Server", "Servers"));
}

TEST(Parameters, LookupTrimsAndIgnoresCase) {
    const std::string text = "Action = start | Server = PCB|Action=stop";
    std::string v;
    EXPECT_TRUE(GetParameterValue(text, "Action", v));
    EXPECT_EQ(v, "start");  // the first of two
    EXPECT_TRUE(GetParameterValue(text, " server ", v));
    EXPECT_EQ(v, "PCB");
    v = "left over";
    EXPECT_FALSE(GetParameterValue(text, "Missing", v));
    EXPECT_EQ(v, "");
    v = "left over";
    EXPECT_FALSE(GetParameterValue("", "Action", v));
    EXPECT_EQ(v, "");
}

TEST(Parameters, LookupCutsLongValuesTo255) {
    std::string text = "Long=" + std::string(300, 'v') + "  ";
    TParameterList list;
    ParseParameters(list, text);
    EXPECT_EQ(list[0].Value.size(), 302u);  // stored whole
    std::string v;
    ASSERT_TRUE(GetParameterValue(text, "long", v));
    EXPECT_EQ(v, std::string(255, 'v'));
}

TEST(Parameters, TheCacheIsKeyedOnContent) {
    std::string text = "SetFocus=True|DocumentName=board.pcb";
    std::string v;
    long before = ParameterCache.Parses;
    GetParameterValue(text, "SetFocus", v);
    GetParameterValue(text, "DocumentName", v);
    GetParameterValue(std::string(text), "SetFocus", v);  // another buffer, the same content
    EXPECT_EQ(ParameterCache.Parses, before + 1);
    EXPECT_EQ(v, "True");

    text[9] = 'X';  // changed in place: "SetFocus=Xrue"
    ASSERT_TRUE(GetParameterValue(text, "SetFocus", v));
    EXPECT_EQ(v, "Xrue");
    EXPECT_EQ(ParameterCache.Parses, before + 2);
}

TEST(Parameters, ChangingRewritesInNormalForm) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
        const char* result;
    } cases[] = {
        {"", "FileName", " report.rep ", "FileName=report.rep"},
        {" a = 1 | b= 2 ", "b", " 3 ", "a= 1 |b=3"},
        {"a=1|A=2", "a", "x", "a=x|A=2"},       // the first of two changes
        {"a=1", " New ", "v", "a=1|New=v"},    // appended with the trimmed name
        {"junk| =z|a=1", "a", "2", "a=2"},     // items that parse to nothing are gone
        {"a=1", "  ", "v", "a=1"},             // an empty name adds nothing
        {"x=p=q", "y", "1", "x=pq|y=1"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        SetParameterValue(text, c.name, c.value);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.name;
    }
}

TEST(Parameters, ChangingLeavesTheLookupCacheAlone) {
    std::string v;
    std::string text = "Kind=DRC";
    ASSERT_TRUE(GetParameterValue(text, "Kind", v));
    std::string other = "X=1";
    SetParameterValue(other, "Y", "2");
    EXPECT_EQ(ParameterCache.Text, "Kind=DRC");
}

TEST(Parameters, TextsGrowWithoutLimit) {
    // Callers add items to a text that already holds a long answer.
    std::string text(300, 'a');
    text = "Answer=" + text;
    for (int i = 0; i < 50; ++i) SetParameterValue(text, "Item" + std::to_string(i), std::string(100, 'b'));
    TParameterList list;
    ParseParameters(list, text);
    ASSERT_EQ(list.size(), 51u);
    EXPECT_EQ(list[0].Value.size(), 300u);
    EXPECT_EQ(list[50].Value, std::string(100, 'b'));
}

}  // namespace
