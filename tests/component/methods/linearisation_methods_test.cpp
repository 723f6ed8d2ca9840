// Transfer of the linearisation table and the customer-unit copies, as whole
// traces of the services calls.

#include <algorithm>

#include "tests/component/methods/method_run_fixture.h"

namespace dd::test {
namespace {

using ::testing::ElementsAreArray;

// Runs the table read and write against the reference host and compares the whole list of services
// calls, position by position, with one built by Steps. Two helpers build the shared beginning of
// each transfer, and the tests append what follows: the full table, an abort or a refusal. What
// the device does is chosen before Run, through AbortAtSend or a device link of the test's own.
// Run empties the recorded calls first, so counts belong to the latest run, while the host's
// variables keep their values from one run to the next.
class LinearisationTransfer : public MethodRunTest {};

// The read up to and including its first send.
Steps ReadUntilFirstSend(bool aborted) {
    // The flag changes nothing but the answer of the last abort check, so a caller continues with
    // a save after false and with AbortMethods after true. AddAbortMethod stands before the send,
    // which is why an abort at this very send already finds a method to run.
    Steps s;
    s.Do("AssignInt", "Lin2index", 212)
        .Do("SetCommStatusAction", 127, 1)
        .Do("SetNoDeviceAction", 1)
        .Do("SetAllResponseCodesAction", 0)
        .Do("SetDeviceStatusAction", 255, 0)
        .Do("AssignLong", "ProgressCallback_StdLin", 0)
        .Do("AssignLong", "StatusCallback_StdLin", 0)
        .Save()
        .Do("AssignLong", "StatusCallback_StdLin", 7)
        .Save()
        .Do("AddAbortMethod", "abort_ReadTableFromDevice_StdLin")
        .Do("AssignInt", "variable_array_index", 26)
        .SendTrans(174, 1, aborted);
    return s;
}

TEST_F(LinearisationTransfer, ReadSendsThirtyThreeCommandsAndCountsProgressOneToThirtyTwo) {
    Steps s = ReadUntilFirstSend(false);
    s.Save();
    // Indexes 212 to 243 are 32 points, and subtracting 211 turns them into progress: 212 gives 1
    // and 243 gives 32. Together with the one send of transaction 1 before the loop this makes the
    // 33 commands.
    for (int i = 212; i <= 243; ++i) {
        s.Do("AssignInt", "Lin2index", i).SendTrans(174, 2).Do("AssignLong", "ProgressCallback_StdLin", i - 211).Save();
    }
    // The final status and the progress reset share one save, so the host is never handed status 8
    // in a save of its own.
    s.Do("AssignLong", "StatusCallback_StdLin", 8).Do("AssignLong", "ProgressCallback_StdLin", 0).Save();

    EXPECT_THAT(Run("ReadTableFromDevice_StdLin"), ElementsAreArray(s.lines));
    EXPECT_EQ(Count("SendCommandTrans"), 33);
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(8));
    // The index is not put back after the loop and stays on the last point.
    EXPECT_EQ(Value("Lin2index"), Variant(243));
}

TEST_F(LinearisationTransfer, ReadAbortedAtItsFirstSendRunsItsAbortMethodOnceAndNothingAfter) {
    AbortAtSend(1);
    Steps abortMethod;
    abortMethod.Do("AssignLong", "StatusCallback_StdLin", 21).Do("AssignLong", "ProgressCallback_StdLin", 0).Save();
    Steps s = ReadUntilFirstSend(true);
    // From puts the abort method's name before each of its calls, as Run does for calls that do
    // not belong to the method it started. The comparison is exact, so one more call of the read
    // after the abort would fail it.
    s.AbortMethods({"abort_ReadTableFromDevice_StdLin"}).From("abort_ReadTableFromDevice_StdLin", abortMethod);

    EXPECT_THAT(Run("ReadTableFromDevice_StdLin"), ElementsAreArray(s.lines));
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(21));
    EXPECT_EQ(Value("ProgressCallback_StdLin"), Variant(0));
    // 212 comes from the first step of the run, not from a point; the loop was not reached.
    EXPECT_EQ(Value("Lin2index"), Variant(212));
}

TEST_F(LinearisationTransfer, ReadAbortedInTheTableEndsWithStatusInvalidAndProgressZero) {
    // Sends are counted from 1 and the first is transaction 1, so send k reads index 210 + k: send
    // 6 stops at 216. Progress stood at 4 by then, from point 215, and the abort method has to
    // replace it with 0.
    AbortAtSend(6);  // the fifth point
    const auto trace = Run("ReadTableFromDevice_StdLin");
    EXPECT_EQ(Count("SendCommandTrans"), 6);
    EXPECT_EQ(trace.back(), R"(abort_ReadTableFromDevice_StdLin: SaveValues())");
    EXPECT_EQ(Value("Lin2index"), Variant(216));
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(21));
    EXPECT_EQ(Value("ProgressCallback_StdLin"), Variant(0));
}

// The write up to its read-back of parLinearisation.
Steps WriteUntilReadBack(int levelUllageMode) {
    // The argument is the value the run finds in parLevelUllageMode, which decides whether an
    // extra assignment appears in the list. The list holds four sends and stops just before
    // parLinearisation is read, where the accepted and the refused write part.
    Steps s;
    // The customer unit is buffered before the first send, and an accepted write copies it back
    // after the read-back. The callbacks are assigned with AssignInt here but partly with
    // AssignLong later; the operation name is part of the compared text, so the two cannot be
    // swapped.
    s.Do("AssignInt", "Lin2index", 212)
        .Do("SetCommStatusAction", 127, 1)
        .Do("SetNoDeviceAction", 1)
        .Do("SetAllResponseCodesAction", 1)
        .Do("SetDeviceStatusAction", 255, 0)
        .Do("AssignVariable", "parCustomerUnit_BUFFER", "parCustomerUnit")
        .Do("AssignInt", "StatusCallback_StdLin", 0)
        .Do("AssignInt", "ProgressCallback_StdLin", 0)
        .Save()
        .Do("AssignInt", "StatusCallback_StdLin", 9)
        .Save()
        .Do("AddAbortMethod", "abort_WriteTableToDevice_StdLin")
        .Do("AssignInt", "variable_array_index", 126)
        .Save()
        .SendTrans(174, 1)
        .Get("GetInt", "parLevelUllageMode", levelUllageMode);
    // Modes 1 and 3 drop to 0 and 2. For 0 and 2 there is no call at all, not an assignment of the
    // same value.
    if (levelUllageMode == 1) s.Do("AssignInt", "parLevelUllageMode", 0);
    if (levelUllageMode == 3) s.Do("AssignInt", "parLevelUllageMode", 2);
    s.Do("AssignInt", "variable_array_index", 126)
        .Save()
        .SendTrans(175, 1)
        .Do("AssignInt", "parLinearisation", 241)
        .Do("AssignInt", "variable_array_index", 55)
        .Save()
        .SendTrans(175, 1)
        .SendTrans(174, 1);
    return s;
}

TEST_F(LinearisationTransfer, WriteAcceptedByTheDeviceWritesThePointsWithProgressOneToThirtyTwo) {
    Set("parLinearisation", 241);
    Steps s = WriteUntilReadBack(0);
    // The read-back finds the 241 that the write itself assigned before sending, and this lets it
    // go on to the points.
    s.Get("GetInt", "parLinearisation", 241)
        .Do("AssignVariable", "parCustomerUnit", "parCustomerUnit_BUFFER")
        .Do("AssignInt", "variable_array_index", 26)
        .Save()
        .SendTrans(175, 1);
    for (int i = 212; i <= 243; ++i) {
        s.Do("AssignInt", "Lin2index", i).SendTrans(175, 2).Do("AssignInt", "ProgressCallback_StdLin", i - 211).Save();
    }
    // Statuses 19, 20 and 10 are followed by separate saves, so the host sees them one after
    // another; joining the saves would change the trace. Value 4 for parLinearisation is sent
    // after the last point and not before.
    s.Do("AssignLong", "StatusCallback_StdLin", 19)
        .Save()
        .Do("AssignInt", "parLinearisation", 4)
        .Do("AssignInt", "variable_array_index", 55)
        .Save()
        .SendTrans(175, 1)
        .Do("AssignLong", "StatusCallback_StdLin", 20)
        .Save()
        .Do("AssignLong", "StatusCallback_StdLin", 10)
        .Save()
        .Do("AssignLong", "ProgressCallback_StdLin", 0)
        .Save();

    EXPECT_THAT(Run("WriteTableToDevice_StdLin"), ElementsAreArray(s.lines));
    // Five sends precede the points: four up to the read-back and one for index 26. Then come 32
    // points and the closing send for index 55.
    EXPECT_EQ(Count("SendCommandTrans"), 5 + 32 + 1);
    EXPECT_EQ(Value("parLinearisation"), Variant(4));
}

TEST_F(LinearisationTransfer, WriteNeverReportsANegativeProgress) {
    Run("WriteTableToDevice_StdLin");
    std::vector<long long> progress;
    for (const auto& call : calls) {
        // Matching on the variable rather than the operation catches both AssignInt and
        // AssignLong. The size test comes first because calls such as SaveValues have no argument
        // to look at.
        if (call.args.size() == 2 && call.args[0] == "ProgressCallback_StdLin") progress.push_back(call.args[1]);
    }
    // The minimum and maximum below are dereferenced, which needs at least one element.
    ASSERT_FALSE(progress.empty());
    EXPECT_GE(*std::min_element(progress.begin(), progress.end()), 0);
    // Reaching 32 shows that the run got to the last point, so the check for negative values did
    // not pass merely because the write stopped early.
    EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 32);
}

TEST_F(LinearisationTransfer, WriteTurnsADistanceUnitModeIntoTheSameModeInCustomerUnits) {
    for (const auto& [mode, written] : {std::pair{0, 0}, {1, 0}, {2, 2}, {3, 2}}) {
        // The value is set anew each round because the run before may have changed it; mode 1, for
        // instance, leaves 0 behind.
        Set("parLevelUllageMode", mode);
        const auto trace = Run("WriteTableToDevice_StdLin");
        // Only the beginning of the trace is compared, as the mode has no effect on the expected
        // list after it. Its length depends on the mode: 1 and 3 add one line.
        EXPECT_THAT(
            std::vector(trace.begin(), trace.begin() + static_cast<long>(WriteUntilReadBack(mode).lines.size())),
            ElementsAreArray(WriteUntilReadBack(mode).lines))
            << "mode " << mode;
        EXPECT_EQ(Value("parLevelUllageMode"), Variant(written)) << "mode " << mode;
    }
}

// A device that does not accept manual table input: reading parLinearisation
// back gives its own mode instead of "manual".
class RefusingDevice final : public host::DeviceLink {
public:
    // The link keeps a reference to the host's own values, so they must outlive it. Writing there
    // is how its answer reaches the method.
    explicit RefusingDevice(host::DataSet& values) : values_(values) {}
    host::SendOutcome Send(const host::SendRequest& request) override {
        // The write sends 174 with transaction 1 twice, first with index 126 and later with 55.
        // Testing the index lets the first one pass and changes the value just before the method
        // reads it back.
        if (request.command == 174 && request.transaction == 1 && Equals(values_.Get("variable_array_index"), 55)) {
            values_.Set("parLinearisation", 0);
        }
        // The send itself reports no trouble, so the abort check stays false and the refusal shows
        // up in the value alone.
        return {};
    }

private:
    host::DataSet& values_;
};

TEST_F(LinearisationTransfer, WriteRefusedByTheDeviceReportsInvalidAndWritesNoPoint) {
    host.methods().SetDeviceLink(std::make_shared<RefusingDevice>(host.values()));
    Steps s = WriteUntilReadBack(0);
    // Reading 0 instead of 241 ends the run with status 21 and one save. The list stops there, so
    // neither the buffered unit nor a point may follow.
    s.Get("GetInt", "parLinearisation", 0).Do("AssignLong", "StatusCallback_StdLin", 21).Save();

    EXPECT_THAT(Run("WriteTableToDevice_StdLin"), ElementsAreArray(s.lines));
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(21));
}

TEST_F(LinearisationTransfer, WriteAbortedAtAPointRunsItsAbortMethod) {
    AbortAtSend(8);  // 174/1, 175/1, 175/1, 174/1, 175/1, then the third point
    Steps abortMethod;
    abortMethod.Do("AssignInt", "StatusCallback_StdLin", 21).Do("AssignInt", "ProgressCallback_StdLin", 0).Save();
    Steps expected;
    expected.Do("SendCommandTrans", 175, 2)
        .Check(true)
        .AbortMethods({"abort_WriteTableToDevice_StdLin"})
        .From("abort_WriteTableToDevice_StdLin", abortMethod);

    const auto trace = Run("WriteTableToDevice_StdLin");
    // Guards the step back from the end below, which would leave the vector if the trace were
    // shorter than the expected tail.
    ASSERT_GE(trace.size(), expected.lines.size());
    EXPECT_THAT(std::vector(trace.end() - static_cast<long>(expected.lines.size()), trace.end()),
                ElementsAreArray(expected.lines));
    // Five sends come before the points, so send 6 writes index 212 and send 8 writes 214.
    EXPECT_EQ(Value("Lin2index"), Variant(214));
    EXPECT_EQ(Value("ProgressCallback_StdLin"), Variant(0));
    // The change to 4 follows the last point, so an aborted write leaves the 241 assigned at its
    // start.
    EXPECT_EQ(Value("parLinearisation"), Variant(241));
}

TEST_F(LinearisationTransfer, CustomerUnitCopiesGoInTheStatedDirections) {
    Set("parLocalCustomerUnit_StdLin", 47);
    EXPECT_THAT(
        Run("m_CopyLocalToDevice_CustomerUnit"),
        ElementsAreArray(Steps().Do("AssignVariable", "parCustomerUnit", "parLocalCustomerUnit_StdLin").Save().lines));
    EXPECT_EQ(Value("parCustomerUnit"), Variant(47));

    // After the first copy both variables hold 47. A different value is needed here, or a copy in
    // the wrong direction would go unnoticed.
    Set("parCustomerUnit", 57);
    EXPECT_THAT(
        Run("m_CustomerUnit_CopyLocalToDevice"),
        ElementsAreArray(Steps().Do("AssignVariable", "parLocalCustomerUnit_StdLin", "parCustomerUnit").Save().lines));
    EXPECT_EQ(Value("parLocalCustomerUnit_StdLin"), Variant(57));
}

}  // namespace
}  // namespace dd::test
