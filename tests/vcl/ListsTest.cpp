// TList, TStringList and the text comparison of the class library.
#include "platform/vcl/Classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Checks the order, index, duplicate and sorting rules of TList, TStringList and CompareText on
// small lists. Texts copies a string list into a vector, so that a test can compare its whole
// order in one step.
std::vector<std::string> Texts(const TStringList& l) {
    std::vector<std::string> r;
    for (int i = 0; i < l.Count(); ++i) r.push_back(l.Strings(i));
    return r;
}

TEST(TList, OrderAndIndexErrors) {
    int a, b, c;
    TList l;
    l.Add(&a);
    l.Add(&b);
    l.Insert(0, &c);
    EXPECT_EQ(l.Get(0), &c);
    EXPECT_EQ(l.IndexOf(&b), 2);
    // The list is c, a, b, so Remove returns 1, the place the item had.
    EXPECT_EQ(l.Remove(&a), 1);
    EXPECT_EQ(l.Remove(&a), -1);
    l.Add(nullptr);
    l.Pack();
    EXPECT_EQ(l.Count(), 2);
    EXPECT_THROW(l.Get(2), EListError);
    EXPECT_THROW(l.Insert(5, &a), EListError);
}

TEST(TList, SortIsStable) {
    int v[] = {3, 1, 3, 2};
    TList l;
    for (int& x : v) l.Add(&x);
    // The callback gets the stored pointers themselves. The two 3s compare equal but have
    // different addresses, which shows whether their order was kept.
    l.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
    EXPECT_EQ(l.Get(0), &v[1]);
    EXPECT_EQ(l.Get(1), &v[3]);
    EXPECT_EQ(l.Get(2), &v[0]);  // equal items keep their order
    EXPECT_EQ(l.Get(3), &v[2]);
}

TEST(CompareText, FoldsOnlyAsciiLettersToCapitals) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0}, {"R1", "r10", -1}, {"ZOOM_IN", "ZoomAll", 1},  // '_' sorts after the capitals
        {"", "a", -1},     {"\xE9", "\xC9", 1}, {"C10", "C9", -1},
    };
    for (const auto& c : cases) {
        int r = CompareText(c.a, c.b);
        // Just the sign of the result counts. C10 sorts before C9 because '1' is below '9'; digits
        // aren't read as numbers.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(TStringList, SortedIgnoresDuplicatesCaseBlind) {
    TStringList l;
    l.SetSorted(true);
    int x;
    EXPECT_EQ(l.AddObject("U2", &x), 0);
    l.Add("c1");
    l.Add("R1");
    // Add returns the index of the text already there, and the object stored with U2 stays.
    EXPECT_EQ(l.Add("u2"), 2) << "an equal text is not added again";
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"c1", "R1", "U2"}));
    EXPECT_EQ(l.ObjectAt<int>(2), &x);
    int at = -1;
    EXPECT_TRUE(l.Find("r1", at));
    EXPECT_EQ(at, 1);
    // Q5 would stand between c1 and R1, so at is set to 1 even though Find returns false.
    EXPECT_FALSE(l.Find("Q5", at));
    EXPECT_EQ(at, 1) << "where it would go";
    EXPECT_EQ(l.IndexOf("C1"), 0);
}

TEST(TStringList, AcceptedDuplicatesKeepInsertionOrder) {
    TStringList l;
    l.SetSorted(true);
    l.Duplicates = TDuplicates::dupAccept;
    int a, b;
    l.AddObject("N", &a);
    l.AddObject("n", &b);
    l.Add("A");
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"A", "N", "n"}));
    EXPECT_EQ(l.Objects(1), &a);
    l.Duplicates = TDuplicates::dupError;
    EXPECT_THROW(l.Add("a"), EListError);
}

TEST(TStringList, CustomSortTextAndValues) {
    TStringList l;
    // All three line ends count as one break each: \r\n, \n and a lone \r.
    l.SetText("b=2\r\na=10\nc=1\r");
    EXPECT_EQ(l.Count(), 3);
    // The callback gets positions, not texts. Comparing the values as numbers puts 10 after 2,
    // where a text sort would put it first.
    l.CustomSort([](const TStringList& s, int i, int j) {
        return std::stoi(s.Values(s.Names(i))) - std::stoi(s.Values(s.Names(j)));
    });
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"c=1", "b=2", "a=10"}));
    EXPECT_EQ(l.Values("A"), "10");
    l.SetValue("b", "7");
    EXPECT_EQ(l.Strings(1), "b=7");
    EXPECT_EQ(l.Text(), "c=1\r\nb=7\r\na=10\r\n");
}

}  // namespace
