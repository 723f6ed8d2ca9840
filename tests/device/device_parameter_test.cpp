/*
 * Reads and writes single parameters over commands 174 and 175 and pins down when the simulated
 * device refuses them. A test usually prepares the device's memory by name, sends a request
 * through the fixture and compares the reply, whose first two bytes are the response code and the
 * status flags. Whether a write succeeds depends on shared state: parOperationCode opens the lock,
 * parOperationMode can close it again, and the write protection of the options overrides both.
 * Tests about ranges or lengths therefore open the lock first, so that a refusal can only come
 * from the value itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "device_fixture.h"

namespace dd::device::testing {
namespace {

using ParameterTest = DeviceTest;

constexpr std::uint8_t kRead = 174;
// Takes the index and then the value. An accepted write returns two status bytes and the value as
// an echo.
constexpr std::uint8_t kWrite = 175;

// The high byte goes first, and the second cast keeps only the low eight bits: 412 is 0x019C and
// becomes 01 9C.
Bytes TwoBytes(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

TEST_F(ParameterTest, ReadsByTheSixteenBitIndexMostSignificantByteFirst) {
    device.memory().Set("parOperationMode", 1);
    EXPECT_EQ(Transact(kRead, {0x00, 0x2E}).data, (Bytes{0x00, 0x00, 0x01}));  // 46: operating mode

    // Both index bytes count here: 0x01C2 is 256 + 194 = 450. The second status byte turns to 0x08
    // in the reply to this same read, because the flags are taken from the memory as it is now.
    device.memory().Set("parCurrentOutputMode", 2);
    EXPECT_EQ(Transact(kRead, {0x01, 0xC2}).data, (Bytes{0x00, 0x08, 0x02}));  // 450; the current is fixed now

    // 371: the tag number, 16 characters of plain text
    EXPECT_EQ(Payload(Transact(kRead, {0x01, 0x73})),
              (Bytes{'V', 'E', 'L', 'O', 'M', 'I', 'R', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    // 0: the unlock parameter, two bytes
    device.memory().Set("parOperationCode", 48203);
    // 48203 is 188 * 256 + 75, hence BC 4B. It lies above 32767, so the value has to travel as an
    // unsigned number.
    EXPECT_EQ(Payload(Transact(kRead, {0x00, 0x00})), (Bytes{0xBC, 0x4B}));
}

TEST_F(ParameterTest, LinearisationPointsCarryLevelAndVolume) {
    device.memory().Set("LEInputLevelManual_1_3", 2.5);
    device.memory().Set("LE_InputVolume_1_3", 40.0);
    Bytes expected = FloatBytes(2.5f);
    const Bytes volume = FloatBytes(40.0f);
    expected.insert(expected.end(), volume.begin(), volume.end());
    // Spells out the bytes once, so that a wrong byte order in FloatBytes cannot cancel out
    // between the expected value and the reply.
    EXPECT_EQ(expected, (Bytes{0x40, 0x20, 0x00, 0x00, 0x42, 0x20, 0x00, 0x00}));
    // One index returns two memory variables, level first and volume second, as eight bytes.
    EXPECT_EQ(Payload(Transact(kRead, Index(215))), expected);  // 212 + 3
}

TEST_F(ParameterTest, UnknownIndexOrTooFewBytesAreRefused) {
    const struct {
        const char* what;
        std::uint8_t command;
        Bytes data;
        // Code 2 stands for an index that cannot be selected, code 5 for data that is too short,
        // be it the index or the value.
        std::uint8_t code;
    } cases[] = {
        {"index only in the unit table", kRead, Index(39), 2},
        {"index beyond the table", kRead, Index(0xFFFF), 2},
        {"a point number instead of its index", kRead, Index(31), 2},
        {"one index byte", kRead, {0x00}, 5},
        {"no data", kRead, {}, 5},
        {"write to an unknown index", kWrite, Index(105, {0x01}), 2},
        {"write without the value", kWrite, Index(36), 5},
        {"write with half a float", kWrite, Index(45, {0x41, 0x20}), 5},
        {"write of a point without its volume", kWrite, Index(212, FloatBytes(1.0f)), 5},
    };
    // 437 opens the lock at its highest level. Without it the writes to known indexes could fail
    // with 16 before their length matters.
    device.memory().Set("parOperationCode", 437);
    for (const auto& c : cases) {
        const Frame reply = Transact(c.command, c.data);
        EXPECT_EQ(reply.data.at(0), c.code) << c.what;
        // A refusal carries the two status bytes and nothing else, so no value may be read from
        // it.
        EXPECT_EQ(reply.data.size(), 2u) << c.what;
    }
}

TEST_F(ParameterTest, WritesAreRefusedWhileLockedAndAcceptedAfterUnlocking) {
    // No code has been set yet, so this also shows that a new device starts locked.
    EXPECT_EQ(Code(kWrite, Index(36, {0x03})), 16);  // tank shape
    EXPECT_EQ(device.memory().Integer("parTankShape"), 0);

    // Unlocking is itself a write through the same command, to index 0, and it already counts as a
    // change of configuration.
    const Frame unlock = Transact(kWrite, Index(0, TwoBytes(412)));
    EXPECT_EQ(unlock.data, (Bytes{0x00, 0x40, 0x01, 0x9C}));  // echo of 412, configuration changed
    const Frame write = Transact(kWrite, Index(36, {0x03}));
    EXPECT_EQ(write.data, (Bytes{0x00, 0x40, 0x03}));
    EXPECT_EQ(device.memory().Integer("parTankShape"), 3);
    EXPECT_EQ(Payload(Transact(kRead, Index(36))), Bytes{0x03});
}

TEST_F(ParameterTest, EachLevelOfTheLockOpensItsOwnParameters) {
    // The levels are nested: 437 opens all three groups, 673 opens service and user, 412 opens
    // user only. The codes 0 and 568 tried below appear in no list and must open nothing.
    const std::vector<std::uint16_t> user{412, 673, 437}, service{673, 437}, debug{437};
    const struct {
        const char* parameter;
        std::uint16_t index;
        Bytes value;
        std::vector<std::uint16_t> opening;  // unlock codes that open it
    } cases[] = {
        {"parTankShape (user)", 36, {0x02}, user},
        {"parSerialNumber (service)", 192, Bytes(16, 'X'), service},
        {"parDaaIndex1 (debug)", 64, {0x07}, debug},
        {"table point (user)", 220, Bytes(8, 0x00), user},
    };
    for (const auto& c : cases) {
        for (const std::uint16_t code : {0, 568, 412, 673, 437}) {
            // Setting the memory directly gives each combination a known lock state, whatever the
            // previous write did.
            device.memory().Set("parOperationCode", code);
            const bool opens = std::find(c.opening.begin(), c.opening.end(), code) != c.opening.end();
            EXPECT_EQ(Code(kWrite, Index(c.index, c.value)), opens ? 0 : 16) << c.parameter << " with " << code;
        }
    }
}

TEST_F(ParameterTest, ReadOnlyParametersAreNeverWritten) {
    device.memory().Set("parOperationCode", 437);
    EXPECT_EQ(Code(kWrite, Index(44, FloatBytes(1.0f))), 16);   // measured distance
    EXPECT_EQ(Code(kWrite, Index(85, FloatBytes(30.0f))), 16);  // max. measuring distance
}

TEST_F(ParameterTest, UnlockParameterIsWritableLockedAndSealedByTheOverspillCodes) {
    EXPECT_EQ(Code(kWrite, Index(0, TwoBytes(437))), 0);
    // Writing 0 locks the device again, and this is accepted too.
    EXPECT_EQ(Code(kWrite, Index(0, TwoBytes(0))), 0);
    EXPECT_EQ(Code(kWrite, Index(0, TwoBytes(48204))), 3);  // above 48203
    // The value has to be planted in memory, since the command has just refused it. From then on
    // even index 0 is closed, so the device cannot be unlocked by a write.
    device.memory().Set("parOperationCode", 48204);
    EXPECT_EQ(Code(kWrite, Index(0, TwoBytes(0))), 16);
}

TEST_F(ParameterTest, WhgModeRefusesEveryWriteButTheUnlockParameter) {
    // The highest unlock code is set on purpose: the mode has to win over it.
    device.memory().Set("parOperationCode", 437);
    device.memory().Set("parOperationMode", 1);
    EXPECT_EQ(Code(kWrite, Index(36, {0x02})), 16);
    EXPECT_EQ(Code(kWrite, Index(46, {0x00})), 16);
    EXPECT_EQ(Code(kWrite, Index(213, Bytes(8, 0x00))), 16);
    // Command 17 writes the message of 24 packed bytes, so the mode also covers writes that do not
    // go through an index.
    EXPECT_EQ(Code(17, Bytes(24, 0x82)), 16);
    EXPECT_EQ(Code(kWrite, Index(0, TwoBytes(412))), 0);
    EXPECT_EQ(device.memory().Integer("parOperationCode"), 412);
    // Unlocking is accepted but does not leave the mode, so the other parameters stay closed.
    EXPECT_EQ(device.memory().Integer("parOperationMode"), 1);
}

TEST_F(ParameterTest, ValuesOutsideTheRangeOrTheEntriesAreRefused) {
    device.memory().Set("parOperationCode", 412);
    const struct {
        const char* what;
        std::uint16_t index;
        Bytes value;
        // Code 3 means too large, 4 too small, and 2 a value that is no entry or not a number.
        std::uint8_t code;
    } cases[] = {
        {"empty calibration above the max. measuring distance 20 m", 45, FloatBytes(20.5f), 3},
        {"empty calibration below 0", 45, FloatBytes(-0.1f), 4},
        {"empty calibration at the maximum", 45, FloatBytes(20.0f), 0},
        {"delay time above 4000 s", 53, TwoBytes(4001), 3},
        {"back to home below 3 s", 117, TwoBytes(2), 4},
        {"communication address above 15", 13, {0x10}, 3},
        {"tank shape that is no entry", 36, {0x01}, 2},
        {"tank shape horizontal cylinder", 36, {0xF5}, 0},
        {"distance unit that is no entry", 25, {0x2E}, 2},
        {"clear table, offered while online", 55, {0xF3}, 0},
        {"float that is not a number", 42, {0x7F, 0xC0, 0x00, 0x00}, 2},
        {"damping within 0 to 255", 42, FloatBytes(255.0f), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Code(kWrite, Index(c.index, c.value)), c.code) << c.what;
    // Only the third case is an accepted write to index 45, so its 20.0 must be what remains. 20.0
    // is exact in a float, which allows the exact comparison.
    EXPECT_EQ(device.memory().Real("parEmptyCalibration"), 20.0);
}

TEST_F(ParameterTest, RangesFollowTheDevicesOwnSettings) {
    device.memory().Set("parOperationCode", 412);
    device.memory().Set("parCustomerUnit", 45);  // metres: volumes scaled by 1/1000
    EXPECT_EQ(Code(kWrite, Index(56, FloatBytes(99.999f))), 0);
    // The limit follows the unit held in memory when the write arrives: 99999 in litres becomes
    // 99.999 here, so 100.0 is already too large.
    EXPECT_EQ(Code(kWrite, Index(56, FloatBytes(100.0f))), 3);
    device.memory().Set("parCustomerUnit", 41);  // litres
    EXPECT_EQ(Code(kWrite, Index(56, FloatBytes(99999.0f))), 0);
}

class WriteProtectedTest : public DeviceTest {
protected:
    // Static, because it supplies the argument of the base class constructor, which runs before
    // this object is complete.
    static DeviceOptions Protected() {
        DeviceOptions options = FixedClock();
        options.writeProtected = true;
        return options;
    }
    WriteProtectedTest() : DeviceTest(Protected()) {}
};

TEST_F(WriteProtectedTest, EveryWriteIsRefusedWithCode7) {
    // With the lock fully open, code 7 can only come from the write protection; a lock would
    // answer 16.
    device.memory().Set("parOperationCode", 437);
    EXPECT_EQ(Code(kWrite, Index(0, TwoBytes(412))), 7);
    EXPECT_EQ(Code(kWrite, Index(36, {0x02})), 7);
    EXPECT_EQ(Code(6, {0x01}), 7);
    EXPECT_EQ(Code(34, FloatBytes(5.0f)), 7);
    EXPECT_EQ(Code(38), 7);
    // Reading goes on as usual under write protection.
    EXPECT_EQ(Code(kRead, Index(36)), 0);
    EXPECT_EQ(Payload(Transact(15)).at(15), 1);  // command 15 reports the write protection
    EXPECT_EQ(device.memory().Integer("parOperationCode"), 437);
}

TEST_F(ParameterTest, AcceptedWritesSetTheConfigurationChangedBitUntilCommand38) {
    EXPECT_EQ(Transact(kRead, Index(46)).data.at(1), 0);
    // The bit tells of stored changes, not of attempts.
    EXPECT_EQ(Transact(kWrite, Index(36, {0x02})).data.at(1), 0);  // refused: nothing changed
    Unlock(412);
    EXPECT_EQ(Transact(kRead, Index(46)).data.at(1), 0x40);
    // The reply to command 38 already shows the bit cleared.
    EXPECT_EQ(Transact(38).data, (Bytes{0x00, 0x00}));
    EXPECT_EQ(Transact(kRead, Index(46)).data.at(1), 0);
    // Clearing is not final: the next accepted write, here by command 34, sets the bit again.
    EXPECT_EQ(Transact(34, FloatBytes(7.5f)).data.at(1), 0x40);
}

}  // namespace
}  // namespace dd::device::testing
