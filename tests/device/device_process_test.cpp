/*
 * Follows the simulated process over time and the commands that act on it. The level swings with
 * the clock, and from it come the distance, the primary value and the loop current, which a test
 * reads over commands 1 and 2 or directly from memory. The fixture's clock stands still until
 * AdvanceTime is called, so consecutive requests see the same level; two tests build their own
 * device to let traffic or an injected clock move it. The remaining tests cover what overrides or
 * outlasts a measurement: fixed current, multidrop, restart and stored settings.
 */
#include "device/device_process.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device_fixture.h"

namespace dd::device::testing {
namespace {

using ProcessTest = DeviceTest;

// Loop current and percent of range (command 2) and primary value (command 1).
struct Reading {
    // In milliamperes, 4 + 16 * percent / 100 unless the current is fixed: 55 % gives 12.8.
    float current;
    float percent;
    // In the unit that mode, customer unit and linearisation select, so it equals percent only
    // with the default settings.
    float value;
};

class MeasuringTest : public DeviceTest {
protected:
    // Needs two transactions, which belong to the same level only while the clock stands still.
    // The offsets count from behind the status bytes: command 2 holds current and percent, command
    // 1 has a unit byte before its value.
    Reading Read() {
        const Bytes range = Payload(Transact(2));
        const Bytes primary = Payload(Transact(1));
        return {FloatAt(range, 0), FloatAt(range, 4), FloatAt(primary, 1)};
    }
};

TEST_F(MeasuringTest, LevelRisesAndFallsBetweenAFifthAndNineTenthsOfTheSpan) {
    // At the start the tank is at the middle of its swing: 55 % of 8 m.
    EXPECT_FLOAT_EQ(static_cast<float>(device.memory().Real("parMeasuredLevel")), 4.4f);
    // Level and distance add up to 10 m: 4.4 + 5.6 here, and 1.6 + 8.4 when drained.
    EXPECT_FLOAT_EQ(static_cast<float>(device.memory().Real("parMeasuredDistance")), 5.6f);
    const Reading start = Read();
    EXPECT_FLOAT_EQ(start.value, 55.0f);  // percent of the span, the customer unit is %
    EXPECT_FLOAT_EQ(start.percent, 55.0f);
    EXPECT_FLOAT_EQ(start.current, 12.8f);
    EXPECT_EQ(Read().value, start.value);  // a clock that does not move: nothing changes

    // A quarter of the cycle leads from the middle to the top: 55 + 35 = 90 %, thus 7.2 m of 8 m
    // and 4 + 14.4 = 18.4 mA.
    device.AdvanceTime(kFillCycleSeconds / 4);  // full
    const Reading full = Read();
    EXPECT_FLOAT_EQ(full.value, 90.0f);
    EXPECT_FLOAT_EQ(full.current, 18.4f);
    EXPECT_FLOAT_EQ(static_cast<float>(device.memory().Real("parMeasuredLevel")), 7.2f);

    // Half a cycle from the top is the bottom, 55 - 35 = 20 %.
    device.AdvanceTime(kFillCycleSeconds / 2);  // drained
    const Reading drained = Read();
    EXPECT_FLOAT_EQ(drained.value, 20.0f);
    EXPECT_FLOAT_EQ(drained.current, 7.2f);
    EXPECT_FLOAT_EQ(static_cast<float>(device.memory().Real("parMeasuredDistance")), 8.4f);
}

TEST(DeviceProcess, TrafficMovesTheLevelSoThatTwoReadingsDiffer) {
    DeviceOptions options;
    options.deviceId = kDeviceId;
    SimulatedDevice device(options);
    Frame request;
    request.address = Address::Long(227, 93, kDeviceId);
    request.command = 1;
    const auto first = DecodeFrame(device.Handle(EncodeFrame(request)));
    const auto second = DecodeFrame(device.Handle(EncodeFrame(request)));
    // Offset 3 skips the two status bytes and the unit byte, since the data is not stripped here.
    EXPECT_NE(FloatAt(first.data, 3), FloatAt(second.data, 3));
    // Two transactions of a 14-byte request (long address, no data) and a
    // 21-byte reply (status and 5 data bytes), 11 bits per byte at 1200 bit/s.
    EXPECT_NEAR(device.Now(), 2 * (14 + 21) * 11.0 / 1200.0, 1e-12);
}

TEST(DeviceProcess, AnInjectedClockDrivesTheLevel) {
    double seconds = 0;
    DeviceOptions options = FixedClock();
    // The lambda holds a reference, so the variable has to outlive the device; it is declared
    // first for that reason.
    options.clock = [&seconds] { return seconds; };
    SimulatedDevice device(options);
    seconds = kFillCycleSeconds / 4;
    // Adds no time of its own but makes the device measure at the clock's new time.
    device.AdvanceTime(0);
    EXPECT_FLOAT_EQ(static_cast<float>(device.memory().Real("parMeasuredValue")), 90.0f);
    EXPECT_THROW(device.AdvanceTime(std::nan("")), std::invalid_argument);
}

TEST_F(MeasuringTest, PrimaryValueFollowsModeAndLinearisation) {
    device.memory().Set("parLevelUllageMode", 1);  // level in the distance unit
    EXPECT_FLOAT_EQ(Read().value, 4.4f);
    device.memory().Set("parLevelUllageMode", 3);  // ullage in the distance unit
    // Ullage is the empty part of the span: 8 - 4.4 = 3.6 m, or 100 - 55 = 45 % in the next mode.
    EXPECT_FLOAT_EQ(Read().value, 3.6f);
    device.memory().Set("parLevelUllageMode", 2);  // ullage in percent
    EXPECT_FLOAT_EQ(Read().value, 45.0f);

    device.memory().Set("parLevelUllageMode", 0);
    device.memory().Set("parCustomerUnit", 43);  // m³, linear up to 100 m³
    EXPECT_FLOAT_EQ(Read().value, 55.0f);
    device.memory().Set("parLinearisation", 4);  // the customer's table
    // Pairs of level and volume with a bend at 4 m. A straight line from the first to the last
    // point would give 26.4 instead of 18, so the test notices when the middle point is ignored.
    const double points[][2] = {{0, 0}, {4, 10}, {5, 30}};
    for (int n = 0; n < 3; ++n) {
        device.memory().Set("LEInputLevelManual_1_" + std::to_string(n), points[n][0]);
        device.memory().Set("LE_InputVolume_1_" + std::to_string(n), points[n][1]);
    }
    EXPECT_FLOAT_EQ(Read().value, 18.0f);          // 4.4 m lies 0.4 of the way from 10 to 30
    device.memory().Set("parLinearisation", 245);  // horizontal cylinder of 8.8 m diameter: half full
    device.memory().Set("parCylinderVessel", 8.8);
    // The level of 4.4 m equals the radius, so half of the 100 m³ is filled.
    EXPECT_NEAR(Read().value, 50.0f, 1e-4);
}

TEST_F(MeasuringTest, Command40FixesTheCurrentUntilItIsLeftOrTheDeviceRestarts) {
    // The bit 0x08 reports the fixed current, and the value follows as an echo.
    EXPECT_EQ(Transact(40, FloatBytes(8.0f)).data, (Bytes{0x00, 0x08, 0x41, 0x00, 0x00, 0x00}));
    EXPECT_FLOAT_EQ(Read().current, 8.0f);
    EXPECT_EQ(Code(40, FloatBytes(22.5f)), 3);
    EXPECT_EQ(Code(40, FloatBytes(3.0f)), 4);
    EXPECT_EQ(Code(40, {0x41}), 5);
    // Zero is no current to be held but the request to leave the fixed mode, so it is accepted
    // although 3.0 is too small.
    EXPECT_EQ(Transact(40, FloatBytes(0.0f)).data.at(1), 0);
    EXPECT_FLOAT_EQ(Read().current, 12.8f);

    Transact(40, FloatBytes(20.0f));
    Transact(42);
    EXPECT_FLOAT_EQ(Read().current, 12.8f);
}

TEST_F(MeasuringTest, MultidropHoldsTheCurrentAtFourMilliamperes) {
    device.memory().Set("parOperationCode", 412);
    // 0x48 is 0x40 for the changed configuration plus 0x08 for the fixed current.
    EXPECT_EQ(Transact(6, {0x05}).data, (Bytes{0x00, 0x48, 0x05}));  // fixed current, configuration changed
    EXPECT_EQ(device.memory().Integer("parCommAddress"), 5);
    EXPECT_EQ(device.PollingAddress(), 5);
    EXPECT_FLOAT_EQ(Read().current, 4.0f);
    // While an address other than 0 holds the current, command 40 is refused with a code of its
    // own, whatever the value.
    EXPECT_EQ(Code(40, FloatBytes(8.0f)), 11);
    // Command 6 answers 2 for address 16, whereas a write of the same value to index 13 gets 3.
    EXPECT_EQ(Code(6, {0x10}), 2);

    Frame request;
    request.address = Address::Short(5);
    EXPECT_FALSE(device.Handle(EncodeFrame(request)).empty());
    // The new address replaces the old one: a request to address 0 gets no reply at all.
    request.address = Address::Short(0);
    EXPECT_TRUE(device.Handle(EncodeFrame(request)).empty());
}

TEST_F(ProcessTest, Command42AnswersFirstThenReportsTheRestartOnceToEachMaster) {
    device.memory().Set("parAcknowledgeAlarm", 1);
    // The restart is not reported in this reply; the bit 0x20 first appears in the next one.
    EXPECT_EQ(Transact(42).data, (Bytes{0x00, 0x00}));
    EXPECT_EQ(device.memory().Integer("parAcknowledgeAlarm"), 0);
    EXPECT_EQ(Transact(0).data.at(1), 0x20);
    EXPECT_EQ(Transact(0).data.at(1), 0x00);

    Frame secondary;
    // The last argument marks the secondary master. Its restart bit is kept apart, so it still
    // sees 0x20 after the primary master has used up its own.
    secondary.address = Address::Long(227, 93, kDeviceId, false);
    EXPECT_EQ(DecodeFrame(device.Handle(EncodeFrame(secondary))).data.at(1), 0x20);
    EXPECT_EQ(DecodeFrame(device.Handle(EncodeFrame(secondary))).data.at(1), 0x00);
}

TEST_F(ProcessTest, StandardWritesEchoWhatWasStoredAndCheckTheirValues) {
    device.memory().Set("parOperationCode", 412);
    const struct {
        const char* what;
        std::uint8_t command;
        Bytes request;
        Bytes reply;
    } cases[] = {
        {"damping 10 s", 34, FloatBytes(10.0f), {0x00, 0x40, 0x41, 0x20, 0x00, 0x00}},
        {"damping above 255 s", 34, FloatBytes(256.0f), {0x03, 0x40}},
        {"damping below 0 s", 34, FloatBytes(-1.0f), {0x04, 0x40}},
        {"damping of one byte", 34, {0x41}, {0x05, 0x40}},
        {"unit litres", 44, {0x29}, {0x00, 0x40, 0x29}},
        {"unit that the device has not", 44, {0x20}, {0x02, 0x40}},
        {"unit without a byte", 44, {}, {0x05, 0x40}},
        {"final assembly number", 19, {0x01, 0x02, 0x03}, {0x00, 0x40, 0x01, 0x02, 0x03}},
        {"seven response preambles", 59, {0x07}, {0x00, 0x40, 0x07}},
        {"response preambles above 20", 59, {0x15}, {0x03, 0x40}},
        {"response preambles below 5", 59, {0x04}, {0x04, 0x40}},
        {"burst command 3", 108, {0x03}, {0x00, 0x40, 0x03}},
        {"burst command 9", 108, {0x09}, {0x02, 0x40}},
        {"burst mode 2", 109, {0x02}, {0x02, 0x40}},
    };
    // The rows share one device and run in order. The first is an accepted write and sets 0x40,
    // which stays, so the refused rows expect it as well; a refused row placed first would not
    // show it.
    for (const auto& c : cases) EXPECT_EQ(Transact(c.command, c.request).data, c.reply) << c.what;
    // The refused 256 and -1 came after the 10 and must not have replaced it.
    EXPECT_EQ(device.memory().Real("parOutputDamping"), 10.0);
    EXPECT_EQ(device.memory().Integer("parCustomerUnit"), 41);
    // Three bytes form one number, the most significant first.
    EXPECT_EQ(device.memory().Integer("final_assembly_number"), 0x010203);
}

TEST_F(ProcessTest, ResponsePreamblesAndBurstModeShapeTheReplyFrame) {
    device.memory().Set("parOperationCode", 412);
    Transact(59, {0x08});
    Frame request;
    request.address = Address::Long(227, 93, kDeviceId);
    request.command = 0;
    // Handled directly, because the preambles have to be counted in the raw bytes.
    const auto reply = device.Handle(EncodeFrame(request));
    // Stops the test when the reply is too short, as the range below would otherwise run past its
    // end.
    ASSERT_GE(reply.size(), 9u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 9), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x86}));

    Transact(109, {0x01});
    EXPECT_TRUE(Transact(0).address.burstMode);
}

TEST_F(ProcessTest, MessageIsWrittenAsPackedAsciiAndLockedLikeTheOtherTexts) {
    // "A" and 31 blanks: 000001 100000 100000 100000, then seven groups of
    // four blanks.
    Bytes message{0x06, 0x08, 0x20};
    // Eight groups of three bytes make 24 bytes for 32 characters of six bits each.
    for (int group = 1; group < 8; ++group) message.insert(message.end(), {0x82, 0x08, 0x20});
    EXPECT_EQ(Code(17, message), 16);
    device.memory().Set("parOperationCode", 412);
    EXPECT_EQ(Payload(Transact(17, message)), message);
    // The text is stored unpacked and keeps its trailing blanks.
    EXPECT_EQ(device.memory().Get("message"), Variant("A" + std::string(31, ' ')));
    EXPECT_EQ(Payload(Transact(12)), message);
    // One byte short of the full message is refused for its length, although the lock is open now.
    EXPECT_EQ(Code(17, Bytes(23, 0x82)), 5);
}

}  // namespace
}  // namespace dd::device::testing
