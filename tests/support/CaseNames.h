#pragma once

// Names for the rows of table-driven tests, so a failing row reads as what it tests
// ("LocaleCountry.ParsesTheTerritory/pt_BR") rather than as its place in the table ("/3").
//
// Header-only on purpose: every area's test program can include it without a build change.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace TestSupport {

/// A row's description as a name the test framework accepts: letters and digits kept, every
/// other character an underscore; an empty description reads "Empty".
inline std::string CaseName(std::string_view description) {
    if (description.empty()) return "Empty";
    std::string name(description);
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

/// Names each row of a table after its own `name` field.
struct ByName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return CaseName(info.param.name);
    }
};

}  // namespace TestSupport
