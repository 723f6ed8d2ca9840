/*
 * Checks how host values become HART field bytes and back, driven by the declared type and size.
 * One table holds values that must encode to exact bytes and decode to an expected value, a second
 * holds values EncodeValue must refuse with HartError, and a third fixes the exact error texts of
 * packed ASCII. Text is the delicate part: the host holds UTF-8, plain fields carry Latin-1 and
 * packed fields six-bit codes, so lengths are counted in characters and not in bytes.
 */
#include "hart/value_codec.h"

#include <gtest/gtest.h>

#include "base/utf8.h"
#include "hart/hart_error.h"
#include "hart/packed_ascii.h"

namespace dd::hart {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The decoded value has a field of its own because a round trip need not return the input: integer
// 10 in a float field comes back as 10.0, and "KVT" in eight characters comes back with its five
// fill blanks.
struct ValueCase {
    const char* what;
    FieldType type;
    Variant value;
    Bytes bytes;
    Variant decoded;
};

TEST(ValueCodec, EncodesAndDecodesByDeclaredTypeAndSize) {
    // Worked rows: -300 in two bytes is 65536 - 300 = 65236 = 0xFED4. A date goes out as day,
    // month and year less 1900, so 2026 is sent as 126. A packed field's size counts characters: 8
    // of them take 6 bytes.
    const ValueCase cases[] = {
        {"float 1.0", {VarTypeCode::TypeFloat, 0}, Variant(1.0), {0x3F, 0x80, 0x00, 0x00}, Variant(1.0)},
        {"float -2.5", {VarTypeCode::TypeFloat, 0}, Variant(-2.5), {0xC0, 0x20, 0x00, 0x00}, Variant(-2.5)},
        {"float from integer", {VarTypeCode::TypeFloat, 0}, Variant(10), {0x41, 0x20, 0x00, 0x00}, Variant(10.0)},
        {"unsigned 2 bytes", {VarTypeCode::TypeUnsigned, 2}, Variant(48205), {0xBC, 0x4D}, Variant(48205)},
        {"unsigned 3 bytes", {VarTypeCode::TypeUnsigned, 3}, Variant(0x123456), {0x12, 0x34, 0x56}, Variant(0x123456)},
        {"unsigned 4 bytes",
         {VarTypeCode::TypeUnsigned, 4},
         Variant(4294967295LL),
         {0xFF, 0xFF, 0xFF, 0xFF},
         Variant(4294967295LL)},
        {"integer -1", {VarTypeCode::TypeInteger, 1}, Variant(-1), {0xFF}, Variant(-1)},
        {"integer -300", {VarTypeCode::TypeInteger, 2}, Variant(-300), {0xFE, 0xD4}, Variant(-300)},
        {"enumerated", {VarTypeCode::TypeEnumerated, 1}, Variant(245), {0xF5}, Variant(245)},
        {"index", {VarTypeCode::TypeIndex, 1}, Variant(88), {0x58}, Variant(88)},
        {"date", {VarTypeCode::TypeDate, 3}, Variant("2026-12-12"), {12, 12, 126}, Variant("2026-12-12")},
        {"date never set", {VarTypeCode::TypeDate, 3}, Variant(0), {0, 0, 0}, Variant("1900-00-00")},
        // What was read of a date never set is written back as it came.
        {"date never set as read", {VarTypeCode::TypeDate, 3}, Variant("1900-00-00"), {0, 0, 0}, Variant("1900-00-00")},
        {"leap day", {VarTypeCode::TypeDate, 3}, Variant("2024-02-29"), {29, 2, 124}, Variant("2024-02-29")},
        {"plain text",
         {VarTypeCode::TypeAscii, 8},
         Variant("KVT"),
         {'K', 'V', 'T', ' ', ' ', ' ', ' ', ' '},
         Variant("KVT     ")},
        {"packed text",
         {VarTypeCode::TypeAscii, 8, true},
         Variant("TEST"),
         {0x50, 0x54, 0xD4, 0x82, 0x08, 0x20},
         Variant("TEST    ")},
        {"text never set", {VarTypeCode::TypeAscii, 4}, Variant(0), {' ', ' ', ' ', ' '}, Variant("    ")},
        // The wire carries ISO Latin-1, one byte a character; the host UTF-8.
        {"Latin-1 text",
         {VarTypeCode::TypeAscii, 4},
         Variant("\xC3\x9C"
                 "b\xC2\xB5"),
         {0xDC, 'b', 0xB5, ' '},
         Variant("\xC3\x9C"
                 "b\xC2\xB5 ")},
        // Bytes that are no UTF-8 (once handed over by a device) go back as they came.
        {"stray byte", {VarTypeCode::TypeAscii, 2}, Variant("\xB5"), {0xB5, ' '}, Variant("\xC2\xB5 ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeValue(c.value, c.type), c.bytes) << c.what;
        // Decoding starts from the expected bytes, not from the encoder's output, so an error made
        // alike in both directions cannot cancel out.
        EXPECT_EQ(DecodeValue(c.bytes, c.type), c.decoded) << c.what;
    }
}

TEST(ValueCodec, ValuesThatDoNotFitAreRejected) {
    // Numbers sit just outside their range: one unsigned byte ends at 255, one signed byte at
    // -128. Dates need the full YYYY-MM-DD shape and a real day; the one exception is "1900-00-00"
    // in the table above, which ParseDate itself turns down.
    const struct {
        const char* what;
        FieldType type;
        Variant value;
    } cases[] = {
        {"unsigned too large", {VarTypeCode::TypeUnsigned, 1}, Variant(256)},
        {"unsigned negative", {VarTypeCode::TypeUnsigned, 2}, Variant(-1)},
        {"integer too small", {VarTypeCode::TypeInteger, 1}, Variant(-129)},
        {"not a number", {VarTypeCode::TypeEnumerated, 1}, Variant("abc")},
        {"float from text", {VarTypeCode::TypeFloat, 0}, Variant("abc")},
        {"text too long", {VarTypeCode::TypeAscii, 4}, Variant("ABCDE")},
        {"character beyond Latin-1",
         {VarTypeCode::TypeAscii, 8},
         Variant("\xC3\x9C"
                 "\xF0\x9F\x98\x80")},
        {"bad date", {VarTypeCode::TypeDate, 3}, Variant("12.12.2026")},
        {"date before 1900", {VarTypeCode::TypeDate, 3}, Variant("1899-01-01")},
        {"no such day", {VarTypeCode::TypeDate, 3}, Variant("2026-04-31")},
        {"leap day of a common year", {VarTypeCode::TypeDate, 3}, Variant("2025-02-29")},
        {"date of loose shape", {VarTypeCode::TypeDate, 3}, Variant("2026-1-5")},
    };
    for (const auto& c : cases) EXPECT_THROW(EncodeValue(c.value, c.type), HartError) << c.what;
    // A float field needs four bytes.
    EXPECT_THROW(DecodeValue(Bytes{1, 2}, FieldType{VarTypeCode::TypeFloat, 0}), HartError);
}

// Packed text counts characters, not bytes, and names a character it has
// no code for whole: an error text never holds half a character.
TEST(ValueCodec, PackedTextErrorsNameWholeCharacters) {
    const struct {
        const char* text;
        std::size_t characters;
        const char* error;
    } cases[] = {
        {"\xC3\x84\xC3\x96\xC3\x9C test", 32, "character '\xC3\x84' has no packed ASCII code"},
        {"AB\xE2\x82\xAC", 4, "character '\xE2\x82\xAC' has no packed ASCII code"},
        {"ABC\xC3\xA9", 4, "character '\xC3\xA9' has no packed ASCII code"},
        {"ABCD\xC3\xA9", 4, "text of 5 characters for a field of 4"},
        {"AB\xC3", 4, "byte 0xC3 (no UTF-8 character) has no packed ASCII code"},
    };
    for (const auto& c : cases) {
        try {
            PackAscii(c.text, c.characters);
            ADD_FAILURE() << c.text << " was packed";
        } catch (const HartError& error) {
            // The whole text is compared, so rewording an error in PackAscii means changing this
            // table too.
            EXPECT_EQ(std::string(error.what()), c.error) << c.text;
            EXPECT_TRUE(IsUtf8(error.what())) << error.what();
        }
    }
    // Lower case has no packed codes of its own and is folded to upper case, so it does not come
    // back.
    EXPECT_EQ(UnpackAscii(PackAscii("abcd", 4)), "ABCD");
}

}  // namespace
}  // namespace dd::hart
