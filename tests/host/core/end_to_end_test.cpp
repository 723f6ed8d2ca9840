// Methods of the description run against the simulated transmitter, every
// send a HART transaction through the frame codec both ways.

#include <gtest/gtest.h>

#include "device/simulated_link.h"
#include "host/core/hart_master.h"
#include "host/core/reference_host.h"
#include "host/core/services_call.h"
#include "host/jobs/device_connection.h"
#include "tests/support/variant_printer.h"

namespace dd {
namespace {

using host::DeviceConnection;
using host::ReferenceHost;

// Level and Volume build the variable names of one table point, numbered 0 to 31. The two
// spellings differ after "LE", and a lookup needs them exactly so.
std::string Level(int point) { return "LEInputLevelManual_1_" + std::to_string(point); }
std::string Volume(int point) { return "LE_InputVolume_1_" + std::to_string(point); }

class OnTheLoop : public ::testing::Test {
protected:
    // The transaction hook is set before Connect, so the connection's own traffic is recorded too
    // and has to be cleared before a test counts its sends. The check on Connect is an EXPECT
    // because a fatal assertion cannot be used in a constructor.
    OnTheLoop() {
        host.RegisterCatalogue();
        connection = std::make_unique<DeviceConnection>(host, sim);
        connection->master().onTransaction = [this](const host::TransactionRecord& record) {
            sent.emplace_back(record.command, record.transaction.value_or(-1));
        };
        EXPECT_TRUE(connection->Connect());
        sent.clear();
        // A method that prompts is answered at once, so it runs on without a user.
        host.methods().prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
    }

    // device() reaches the transmitter's own memory and Value() the host's copy. Most tests set
    // one side, run a method and look at the other, which shows that the data crossed the link.
    device::DeviceMemory& device() { return sim.device().memory(); }
    Variant Value(const std::string& name) { return host.values().Get(name); }

    ReferenceHost host;
    device::SimulatedLink sim;
    std::unique_ptr<DeviceConnection> connection;
    // Command and transaction number of each send, in order, with -1 where the command has no
    // transaction number.
    std::vector<std::pair<int, int>> sent;
};

TEST_F(OnTheLoop, IdentificationTakesTheDeviceLongAddress) {
    const auto& address = connection->master().address();
    EXPECT_TRUE(address.isLong);
    // Byte 1 of the long address is the device type: 0x5D is the 93 expected below.
    EXPECT_EQ(address.unique[1], 0x5D);
    EXPECT_EQ(Value("manufacturer_id"), Variant(227));
    EXPECT_EQ(Value("device_type"), Variant(93));
    EXPECT_EQ(Value("transmitter_revision"), Variant(2));
}

TEST_F(OnTheLoop, ReadingTheTableBringsEveryPointFromTheDevice) {
    // Each point gets its own value, so a swapped or repeated point shows. Steps of 0.5 and 10 are
    // exact even in a four-byte float, which keeps the comparisons below free of rounding.
    for (int n = 0; n < 32; ++n) {
        device().Set(Level(n), 0.5 * n);
        device().Set(Volume(n), 10.0 * n);
    }
    host.RunMethod("ReadTableFromDevice_StdLin");
    // One send of transaction 1, then one of transaction 2 for each of the 32 points. The
    // assertion is fatal because the loop below indexes up to sent[32].
    ASSERT_EQ(sent.size(), 33u);
    EXPECT_EQ(sent.front(), std::make_pair(174, 1));
    for (int n = 0; n < 32; ++n) {
        EXPECT_EQ(sent[1 + static_cast<std::size_t>(n)], std::make_pair(174, 2));
        EXPECT_DOUBLE_EQ(Value(Level(n)).ToReal(), 0.5 * n) << n;
        EXPECT_DOUBLE_EQ(Value(Volume(n)).ToReal(), 10.0 * n) << n;
    }
    // The status variable tells the outcomes apart: 8 after this read, 10 after a write, 14 after
    // an upload and 21 after an abort.
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(8));
}

TEST_F(OnTheLoop, WritingTheTableNeedsAnUnlockedDevice) {
    for (int n = 0; n < 32; ++n) {
        host.values().Set(Level(n), 1.0 + n);
        host.values().Set(Volume(n), 100.0 + n);
    }
    // Locked: the write of the level/ullage mode is refused with 16, which
    // aborts the write; its abort method reports INVALID.
    host.RunMethod("WriteTableToDevice_StdLin");
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(21));
    EXPECT_EQ(Value("ProgressCallback_StdLin"), Variant(0));
    // The host holds 1.0 + 3 = 4.0 for this point, so any other value in the device shows that the
    // refused write did not reach it.
    EXPECT_NE(device().Real(Level(3)), 4.0);

    // The customer unit goes back to the device as the host holds it: the
    // host has it from an upload.
    device().Set("parOperationCode", 412);
    host.values().Set("parCustomerUnit", device().Get("parCustomerUnit"));
    // Drops the sends of the refused attempt, so the count below covers the second run alone.
    sent.clear();
    host.RunMethod("WriteTableToDevice_StdLin");
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(10));
    EXPECT_EQ(sent.size(), 5u + 32 + 1);
    for (int n = 0; n < 32; ++n) {
        EXPECT_DOUBLE_EQ(device().Real(Level(n)), 1.0 + n) << n;
        EXPECT_DOUBLE_EQ(device().Real(Volume(n)), 100.0 + n) << n;
    }
    EXPECT_EQ(device().Integer("parLinearisation"), 4) << "the table is switched on after the write";
}

TEST_F(OnTheLoop, UploadHooksReadTheAddressAndTheTable) {
    device().Set("parCommAddress", 0);
    device().Set("parLevelUllageMode", 0);
    // The last point is used because it is reached only if the read runs through the whole table.
    device().Set(Level(31), 7.25);
    host.RunMethod("__ZEB__init_upload");
    host.RunMethod("__ZEB__pre_upload");
    host.RunMethod("__ZEB__post_upload");
    ASSERT_EQ(sent.size(), 1u + 32);
    EXPECT_DOUBLE_EQ(Value(Level(31)).ToReal(), 7.25);
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(14));

    sent.clear();
    // Only the host's copy changes here. As nothing is sent afterwards, the hook must decide from
    // that copy and not by asking the device.
    host.values().Set("parLevelUllageMode", 1);
    host.RunMethod("__ZEB__pre_upload");
    EXPECT_TRUE(sent.empty()) << "no table in a distance-unit mode";
}

TEST_F(OnTheLoop, DownloadUnlocksTheDeviceAndRestoresItsLock) {
    device().Set("parOperationCode", 0);
    // The host's data set supplies the code that unlocks the device. The hooks run in the order
    // init, pre, post: pre writes 412 to the device and marks the download active, post puts the
    // earlier 0 back on both sides and clears the mark.
    host.values().Set("parOperationCodeOffP", 412);
    host.values().Set("parLevelUllageMode", 1);
    host.RunMethod("__ZEB__init_download");
    EXPECT_EQ(Value("__ZEB__abort_process"), Variant(0));
    host.RunMethod("__ZEB__pre_download");
    EXPECT_EQ(Value("__ZEB__abort_process"), Variant(0));
    EXPECT_EQ(device().Integer("parOperationCode"), 412) << "unlocked for the download";
    EXPECT_EQ(Value("DownloadActive"), Variant(1));
    host.RunMethod("__ZEB__post_download");
    EXPECT_EQ(device().Integer("parOperationCode"), 0) << "the lock before the download is back";
    EXPECT_EQ(Value("parOperationCode"), Variant(0));
    EXPECT_EQ(Value("DownloadActive"), Variant(0));
}

TEST_F(OnTheLoop, DownloadIsRefusedInWhgModeAndWhenTheDataSetIsLocked) {
    device().Set("parOperationMode", 1);
    host.RunMethod("__ZEB__init_download");
    EXPECT_EQ(Value("__ZEB__abort_process"), Variant(1));

    // Undoes the first refusal's cause and its mark, so that the 2 expected below can come only
    // from the pre-download hook and the code 0 in the data set.
    device().Set("parOperationMode", 0);
    host.values().Set("__ZEB__abort_process", 0);
    host.values().Set("parOperationCodeOffP", 0);
    host.RunMethod("__ZEB__pre_download");
    EXPECT_EQ(Value("__ZEB__abort_process"), Variant(2));
    EXPECT_EQ(device().Integer("parOperationCode"), 0) << "not unlocked";
}

// A loop that stops answering after a number of transactions.
class FailingLink final : public hart::Link {
public:
    FailingLink(device::SimulatedDevice& device, int answers) : device_(device), answers_(answers) {}
    // An empty reply stands for silence on the loop. With answers = 12 the first 12 requests reach
    // the device, and the 13th and later ones do not.
    std::vector<std::uint8_t> Exchange(std::span<const std::uint8_t> request) override {
        if (answers_-- <= 0) return {};
        return device_.Handle(request);
    }

private:
    // Held by reference, so the device must outlive the link; the test below declares it first.
    device::SimulatedDevice& device_;
    int answers_;
};

TEST(LoopFailure, AbortInTheTableLoopRunsTheAbortMethodAndStops) {
    ReferenceHost host;
    host.RegisterCatalogue();
    device::SimulatedDevice device;
    FailingLink transport(device, 1 + 1 + 10);  // identification, customer unit, ten points
    host::HartMaster master(host, transport);
    int sends = 0;
    // Set before Connect, so the identification is part of the count.
    master.onTransaction = [&](const host::TransactionRecord&) { ++sends; };
    ASSERT_TRUE(master.Connect().answered);
    // This test does without DeviceConnection, so it joins the methods to the master by hand
    // before running one.
    host.methods().SetDeviceLink(std::make_shared<host::HartDeviceLink>(master));
    std::vector<std::string> calls;
    host.methods().observer = [&](const host::ServicesCall& call) { calls.push_back(call.method + "." + call.call); };

    host.RunMethod("ReadTableFromDevice_StdLin");
    // 13 sends: the 12 answered ones and the silent one, which is recorded as well.
    EXPECT_EQ(sends, 1 + 1 + 11) << "the eleventh point got no answer and nothing was sent after it";
    EXPECT_EQ(host.values().Get("StatusCallback_StdLin"), Variant(21));
    EXPECT_EQ(host.values().Get("ProgressCallback_StdLin"), Variant(0));
    EXPECT_EQ(host.values().Get("Lin2index"), Variant(222));
    // The last recorded call belongs to the abort method, so the interrupted read did not go on
    // after it.
    EXPECT_EQ(calls.back(), "abort_ReadTableFromDevice_StdLin.SaveValues");
}

TEST(LoopFailure, DeviceStatusDoesNotAbortButAnErrorResponseDoesByDefault) {
    // One reply is changed step by step and judged by ReplyAborts, with no host or link involved.
    // The device status stays 64 throughout, so the later verdicts turn on the response code and
    // the settings.
    host::SendResult reply;
    reply.answered = true;
    reply.deviceStatus = 64;
    EXPECT_FALSE(host::ReplyAborts(38, reply, {}));
    reply.responseCode = 16;
    EXPECT_TRUE(host::ReplyAborts(38, reply, {}));
    host::OutcomeSettings tolerant;
    tolerant.allResponseCodes = 0;
    EXPECT_FALSE(host::ReplyAborts(38, reply, tolerant));
    reply.responseCode = 8;  // a warning
    EXPECT_FALSE(host::ReplyAborts(34, reply, {}));
    // A default SendResult counts as unanswered. Silence aborts by default and has its own
    // setting, noDevice, apart from the one for response codes.
    host::SendResult silent;
    EXPECT_TRUE(host::ReplyAborts(38, silent, {}));
    host::OutcomeSettings ignoreSilence;
    ignoreSilence.noDevice = 0;
    EXPECT_FALSE(host::ReplyAborts(38, silent, ignoreSilence));
}

}  // namespace
}  // namespace dd
