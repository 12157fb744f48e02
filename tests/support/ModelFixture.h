// A fresh, empty model for every test, and small builders of boards.
#pragma once

#include "addin/model/ModelState.h"
#include "addin/model/Records.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace model_test {

// Releases whatever a previous test left and makes an empty model.
inline void FreshModel() {
    if (!tarnvell::ModelUnset) tarnvell::FreeModel();
    tarnvell::ResetModel();
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { FreshModel(); }
    void TearDown() override { tarnvell::FreeModel(); }
};

template <class T>
std::string Show(const T& v) {
    std::ostringstream s;
    if constexpr (std::is_same_v<T, uint8_t>)
        s << int(v);
    else if constexpr (std::is_same_v<T, tarnvell::TRectangle>)
        s << "(" << v.x1 << ", " << v.y1 << ", " << v.x2 << ", " << v.y2 << ")";
    else if constexpr (std::is_pointer_v<T>)
        s << (v ? "set" : "none");
    else
        s << v;
    return s.str();
}

// One row of a table of field values: what, the value found, the value meant.
struct FieldRow {
    std::string what;
    std::string actual;
    std::string expected;
};

template <class A, class E>
FieldRow Field(std::string what, const A& actual, const E& expected) {
    return FieldRow{std::move(what), Show(actual), Show(static_cast<A>(expected))};
}

inline void ExpectRows(const std::vector<FieldRow>& rows) {
    for (const FieldRow& r : rows) EXPECT_EQ(r.actual, r.expected) << r.what;
}

}  // namespace model_test
