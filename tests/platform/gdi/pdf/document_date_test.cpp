// SOURCE_DATE_EPOCH's values as dates of a PDF: decimal seconds since the
// epoch up to the last second of the year 9999, and nothing else. (What a
// process does with the variable, and its one warning, is tested with the
// converter: tests/export/export_images_test.cpp.)
#include "platform/gdi/pdf/document_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(DocumentDate, TheValuesThatAreDates)
{
    struct Case {
        std::string value;
        std::optional<std::string> date;
    } cases[] = {
        {"0", "D:19700101000000Z"},
        {"1700000000", "D:20231114221320Z"},
        {"951782400", "D:20000229000000Z"}, // a leap day
        {"0000001", "D:19700101000001Z"},   // leading zeros
        {"253402300799", "D:99991231235959Z"},
        {"253402300800", std::nullopt}, // the year 10000
        {"9999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"1e9", std::nullopt},
        {"0x10", std::nullopt},
        {"soon", std::nullopt},
        {std::string("1\0"
                     "2",
                     3),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(gdi::pdf::PdfDateOfEpoch(c.value), c.date);
    }
}

} // namespace
