// Values of a data set file between the file check and the wire: whatever
// the check accepts the encoder sends as it was checked, and no number is
// narrowed into a type it does not fit.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hart/hart_error.h"
#include "hart/value_codec.h"
#include "host/jobs/download.h"
#include "host/jobs/upload.h"
#include "host/jobs/value_check.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd::host {
namespace {

using testing::Station;

// Takes the encoder's field type from the variable's own attributes. A type that states no size
// counts as 4 bytes, and the type code is read without a test, so the variable must have one.
hart::FieldType WireTypeOf(ReferenceHost& host, const std::string& name) {
    const auto variable = host.ComputeVariable(name);
    const auto& type = static_cast<const HostVarType&>(*variable->varType);
    return {*type.typeCode, type.size.value_or(4), false};
}

// Used only in failure messages, to tell apart values that would print alike, such as the integer
// 2, the real 2.0 and the text '2'.
std::string Describe(const Variant& value) {
    if (value.IsString()) return "text '" + value.AsString() + "'";
    if (value.IsBool()) return value.AsBool() ? "true" : "false";
    if (value.IsInteger()) return "integer " + std::to_string(value.AsInteger());
    if (value.IsReal()) return "real " + std::to_string(value.AsReal());
    return "empty";
}

TEST(DataSetValues, WhatTheCheckAcceptsTheEncoderSendsAsChecked) {
    // One variable of each kind the device holds, and every class of value a
    // file or a command line can give.
    const char* variables[] = {
        "parTankShape",             // enumeration, 1 byte
        "device_status",            // bit enumeration, 1 byte
        "parDelayTimeOnLostEcho",   // unsigned, 2 bytes
        "parCommAddress",           // signed, 1 byte
        "parOffsetOfMeasuredDist",  // float
        "parTagNumber",             // text, 16 characters
        "date",                     // date
    };
    // Several values sit just past a width: 300 does not fit one byte, and 70000 does not fit two,
    // whose unsigned maximum is 65535. Cut to size they would turn into other numbers that look
    // valid.
    const Variant values[] = {
        Variant(5),
        Variant(2),
        Variant(-1),
        Variant(300),
        Variant(70000),
        Variant(2.5),
        Variant(2.0),
        Variant(1e308),
        Variant(-1e308),
        Variant(18446744073709551615.0),  // a whole number beyond 64 bits, as a file gives it
        Variant(std::numeric_limits<long long>::min()),
        Variant("5"),
        Variant(" 7 "),
        Variant("bypass"),
        Variant("BYPASS"),
        Variant("fast"),
        Variant(""),
        Variant(true),
        Variant("2024-05-17"),
        Variant(std::string(20, 'X')),
        Variant("\xC3\x9C"
                "n\xC3\xAF\xF0\x9F\x98\x80"),  // four characters, the last beyond Latin-1
        Variant("\xC3\x9C"
                "n\xC3\xAF\xC3\xB6"),  // four characters, seven bytes
        [] {                           // 16 characters, 32 bytes
            std::string text;
            // The two escapes together are one character in UTF-8, so a limit counted in bytes
            // would see twice the length of this text.
            for (int i = 0; i < 16; ++i) text += "\xC3\x9C";
            return Variant(text);
        }(),
        Variant("Niveau \xB5m"),  // a stray byte
    };
    ReferenceHost host;
    host.RegisterCatalogue();
    int accepted = 0;
    for (const char* name : variables) {
        const auto field = WireTypeOf(host, name);
        for (const auto& value : values) {
            // The check gives either a value to send or a reason for refusing. Both outcomes are
            // fine in this table, but a refusal without a reason is not.
            const ValueCheck check = StoredValue(host, name, value);
            if (!check.value) {
                EXPECT_FALSE(check.refusal.empty()) << name << " " << Describe(value);
                continue;
            }
            ++accepted;
            try {
                // The checked value is encoded, not the one from the table, because the check may
                // convert it: the text "bypass" becomes the entry's number.
                const auto bytes = hart::EncodeValue(*check.value, field);
                const Variant sent = hart::DecodeValue(bytes, field);
                if (check.value->IsInteger()) {
                    EXPECT_EQ(sent.ToInteger(), check.value->AsInteger()) << name << " " << Describe(value);
                } else if (check.value->IsReal()) {
                    // Compared as floats because the wire holds four bytes: 0.1 as a double is not
                    // equal to 0.1 read back from a float. Values that are neither integer nor
                    // real only have to encode and decode without an error.
                    EXPECT_EQ(static_cast<float>(sent.ToReal()), static_cast<float>(check.value->AsReal()))
                        << name << " " << Describe(value);
                }
            } catch (const hart::HartError& error) {
                // Reported without stopping, so one run shows each pair of variable and value that
                // passes the check but cannot be sent.
                ADD_FAILURE() << name << " " << Describe(value) << " passed the check as " << Describe(*check.value)
                              << " but cannot be sent: " << error.what();
            }
        }
    }
    // Guards against a check that refuses everything, with which the loop above would pass without
    // encoding a single value.
    EXPECT_GT(accepted, 10) << "the table exercises accepted values too";
}

// The download of a file that names an entry by its text writes all of it.
TEST(DataSetValues, AnEntryGivenAsItsTextIsDownloadedAsItsValue) {
    Station source;
    source.memory().Set("parOperationCode", 412);
    DataSetFile file = Upload(source.host, source.connection).dataSet;
    file.values["parTankShape"] = "bypass";

    Station target;
    const auto report = Download(target.host, target.connection, file);
    EXPECT_FALSE(report.refused) << report.verdictText;
    EXPECT_TRUE(report.refusedByDevice.empty());
    // The file said "bypass" and the device holds 2, so the text was turned into the entry's value
    // before the write.
    EXPECT_EQ(target.memory().Integer("parTankShape"), 2);
    EXPECT_EQ(target.memory().Integer("parOperationCode"), 0) << "locked again afterwards";
}

TEST(DataSetValues, AWholeNumberBeyondSixtyFourBitsIsNeverWrapped) {
    Station source;
    source.memory().Set("parOperationCode", 412);
    DataSetFile uploaded = Upload(source.host, source.connection).dataSet;
    std::string text = FormatDataSetFile(uploaded);
    const std::string key = "\"parOffsetOfMeasuredDist\": ";
    // The text of the file is edited directly, since the number has to pass through the parser to
    // show how it is read.
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // The old value runs from the end of the key to the next comma or line end. If the key starts
    // at 10, it is 27 characters long, so a value 0.0 starts at 37, the comma is at 40 and 40 - 10
    // - 27 = 3 characters are replaced.
    text.replace(at + key.size(), text.find_first_of(",\n", at) - at - key.size(), "18446744073709551615");

    const DataSetFile file = ParseDataSetFile(text);
    const Variant& value = file.values.at("parOffsetOfMeasuredDist");
    // The number is 2^64 - 1. Forced into a signed 64-bit integer it would become -1, which a
    // range check could accept, so the parser has to keep its size.
    EXPECT_GT(value.ToReal(), 1.8e19) << "held as the number it is";

    Station target;
    try {
        Download(target.host, target.connection, file);
        FAIL() << "an out-of-range number was taken";
    } catch (const DataSetFileError& error) {
        EXPECT_NE(std::string(error.what()).find("parOffsetOfMeasuredDist: 1.84467E+19 is above the maximum"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(target.sent.empty());
}

TEST(DataSetValues, NumbersOutsideAnEntrysRangeAreNoEntry) {
    ReferenceHost host;
    host.RegisterCatalogue();
    // 4294967298 is 2^32 + 2, so its lower 32 bits are 2, the entry "bypass" from the test above.
    // -2147483649 is one below the smallest 32-bit integer. The range has to be tested before the
    // number is narrowed.
    for (const double number : {1e308, -1e308, 4294967298.0, -2147483649.0}) {
        const ValueCheck check = StoredValue(host, "parTankShape", Variant(number));
        EXPECT_FALSE(check.value) << number;
        EXPECT_NE(check.refusal.find("is not an entry of parTankShape"), std::string::npos) << check.refusal;
    }
}

TEST(DataSetValues, TheEncoderRefusesARealBeyondTheFloatRange) {
    const hart::FieldType floatField{VarTypeCode::TypeFloat, 4, false};
    // The largest float is about 3.4e38, so 1e39 is just too big while 3.0e38 below still fits.
    // The encoder is called directly here, so the refusal is its own and does not depend on the
    // file check.
    for (const double number : {1e39, -1e308}) {
        EXPECT_THROW(hart::EncodeValue(Variant(number), floatField), hart::HartError) << number;
    }
    EXPECT_NO_THROW(hart::EncodeValue(Variant(3.0e38), floatField));
}

}  // namespace
}  // namespace dd::host
