// The host's upload and download hooks, as whole traces of the services
// calls.

#include "tests/component/methods/method_run_fixture.h"

namespace dd::test {
namespace {

using ::testing::ElementsAreArray;

// Runs each upload and download hook on the host and compares the complete trace of service calls
// with an expected list assembled through Steps. Longer sequences come from helper functions that
// repeat the hook's branches, so one helper serves several input values. The hooks communicate
// through host variables: the download preparation stores the device's code in
// parOperationCode_BACKUP, and the final download hook writes it back. Progress is reported in
// StatusCallback_StdLin and ProgressCallback_StdLin, and a refusal in __ZEB__abort_process.
class UploadDownloadHooks : public MethodRunTest {};

TEST_F(UploadDownloadHooks, InitUploadReadsTheCommunicationAddressAndSaves) {
    Steps s;
    s.Do("SetDeviceStatusAction", 255, 0)
        .Do("SetXmtrResponseCodesAction", 0)
        .Do("AssignInt", "variable_array_index", 13)
        .SendTrans(174, 1)
        .Save();
    EXPECT_THAT(Run("__ZEB__init_upload"), ElementsAreArray(s.lines));
}

// Expected trace for one value of parLevelUllageMode. Status 11 opens the sequence and 12 closes
// it. The value read is part of the trace line, which is why the mode is passed in.
Steps PreUpload(int levelUllageMode) {
    Steps s;
    s.Do("SetDeviceStatusAction", 255, 0)
        .Do("SetAllResponseCodesAction", 0)
        .Do("SetXmtrResponseCodesAction", 0)
        .Do("SetXmtrDeviceStatusAction", 255, 0)
        .Do("AssignLong", "StatusCallback_StdLin", 11)
        .Do("AssignLong", "ProgressCallback_StdLin", 0)
        .Save()
        .Get("GetInt", "parLevelUllageMode", levelUllageMode);
    if (levelUllageMode == 0 || levelUllageMode == 2) {
        // 32 points, indexes 212 to 243. The index is saved before the send that depends on it,
        // and progress follows only after the send, counting from 0 to 31: index 213 reports 1.
        for (int i = 212; i <= 243; ++i) {
            s.Do("AssignLong", "Lin2index", i)
                .Save()
                .SendTrans(174, 2)
                .Do("AssignLong", "ProgressCallback_StdLin", i - 212)
                .Save();
        }
    }
    s.Do("AssignLong", "StatusCallback_StdLin", 12).Do("AssignLong", "ProgressCallback_StdLin", 0).Save();
    return s;
}

TEST_F(UploadDownloadHooks, PreUploadReadsTheTableOnlyInTheCustomerUnitModes) {
    // Modes 0 and 2 transfer the 32 points, modes 1 and 3 send nothing. The host is reused between
    // rounds, and the count covers only the latest run, as the 0 after 32 shows.
    for (const auto& [mode, sends] : {std::pair{0, 32}, {1, 0}, {2, 32}, {3, 0}}) {
        Set("parLevelUllageMode", mode);
        EXPECT_THAT(Run("__ZEB__pre_upload"), ElementsAreArray(PreUpload(mode).lines)) << "mode " << mode;
        EXPECT_EQ(Count("SendCommandTrans"), sends) << "mode " << mode;
        EXPECT_EQ(Value("ProgressCallback_StdLin"), Variant(0));
        EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(12));
    }
}

TEST_F(UploadDownloadHooks, PostUploadWritesItsTwoStatusValues) {
    Steps s;
    // Each status is saved on its own, so 13 is stored before 14 replaces it.
    s.Do("AssignLong", "StatusCallback_StdLin", 13).Save().Do("AssignLong", "StatusCallback_StdLin", 14).Save();
    EXPECT_THAT(Run("__ZEB__post_upload"), ElementsAreArray(s.lines));
}

TEST_F(UploadDownloadHooks, InitDownloadRefusesADeviceInWhgMode) {
    Set("parOperationMode_DIAGNOSTIC", 1);
    Steps s;
    s.Do("SetDeviceStatusAction", 255, 0)
        .Do("SetXmtrResponseCodesAction", 0)
        .SendTrans(174, 3)
        .Get("GetLong", "parOperationMode_DIAGNOSTIC", 1)
        .Do("AssignInt", "__ZEB__abort_process", 1)
        .Save();
    EXPECT_THAT(Run("__ZEB__init_download"), ElementsAreArray(s.lines));
    EXPECT_EQ(Value("__ZEB__abort_process"), Variant(1));
}

TEST_F(UploadDownloadHooks, InitDownloadOutsideWhgModeEndsWithoutSavingAndLeavesTheVerdict) {
    Set("parOperationMode_DIAGNOSTIC", 0);
    // Starting from 2 makes the check meaningful: the hook must neither clear an existing verdict
    // nor set its own when it lets the download pass.
    Set("__ZEB__abort_process", 2);
    Steps s;
    s.Do("SetDeviceStatusAction", 255, 0)
        .Do("SetXmtrResponseCodesAction", 0)
        .SendTrans(174, 3)
        .Get("GetLong", "parOperationMode_DIAGNOSTIC", 0);
    EXPECT_THAT(Run("__ZEB__init_download"), ElementsAreArray(s.lines));
    EXPECT_EQ(Value("__ZEB__abort_process"), Variant(2));
}

// Common start of both outcomes, up to the read that decides between them. The value 99 is the
// device's code that the calling tests preset. It is copied to the backup and saved before
// anything can overwrite it.
Steps PreDownloadUntilTheCodeIsRead(int codeInDataSet) {
    Steps s;
    s.Do("AssignInt", "DownloadActive", 1)
        .Do("SetDeviceStatusAction", 255, 0)
        .Do("SetXmtrResponseCodesAction", 0)
        .Do("AssignInt", "variable_array_index", 13)
        .SendTrans(174, 1)
        .Save()
        .SendTrans(174, 4)
        .Get("GetLong", "parOperationCode_DIAGNOSTIC", 99)
        .Do("AssignLong", "parOperationCode_BACKUP", 99)
        .Do("AssignInt", "variable_array_index", 46)
        .Save()
        .SendTrans(174, 1)
        .Get("GetInt", "parOperationCodeOffP", codeInDataSet);
    return s;
}

TEST_F(UploadDownloadHooks, PreDownloadWithAnUnlockCodeUnlocksTheDevice) {
    for (const int code : {412, 673, 437}) {
        // An accepted round leaves 412 in this variable, so it has to be reset before the next
        // code is tried.
        Set("parOperationCode_DIAGNOSTIC", 99);
        Set("parOperationCodeOffP", code);
        Steps s = PreDownloadUntilTheCodeIsRead(code);
        // The value written is 412 whichever accepted code the data set holds; 673 and 437 only
        // permit the step. This is the fourth send, after the three in the common start.
        s.Do("AssignLong", "parOperationCode_DIAGNOSTIC", 412).SendTrans(175, 4);
        EXPECT_THAT(Run("__ZEB__pre_download"), ElementsAreArray(s.lines)) << "code " << code;
        EXPECT_EQ(Count("SendCommandTrans"), 4);
        EXPECT_EQ(Value("DownloadActive"), Variant(1));
        EXPECT_EQ(Value("parOperationCode_BACKUP"), Variant(99));
        EXPECT_EQ(Value("__ZEB__abort_process"), Variant(0));
    }
}

TEST_F(UploadDownloadHooks, PreDownloadWithAnyOtherCodeRefusesTheDownload) {
    // 411 and 438 lie just outside the accepted codes 412 and 437, and 0 stands for a data set
    // without an unlock code.
    for (const int code : {0, 411, 438}) {
        Set("parOperationCode_DIAGNOSTIC", 99);
        Set("parOperationCodeOffP", code);
        Steps s = PreDownloadUntilTheCodeIsRead(code);
        s.Do("AssignInt", "__ZEB__abort_process", 2).Save();
        EXPECT_THAT(Run("__ZEB__pre_download"), ElementsAreArray(s.lines)) << "code " << code;
        EXPECT_EQ(Value("__ZEB__abort_process"), Variant(2));
        EXPECT_EQ(Value("parOperationCode_DIAGNOSTIC"), Variant(99));
    }
}

// Expected trace for one mode and one stored linearisation. The parameters must match what the
// test presets, and the backup code is fixed at 437. Steps records the service name too, so
// AssignInt and AssignLong are not interchangeable here.
Steps PostDownload(int levelUllageMode, int linearisation) {
    Steps s;
    s.Do("SetDeviceStatusAction", 255, 0)
        .Do("SetAllResponseCodesAction", 0)
        .Do("SetXmtrResponseCodesAction", 0)
        .Do("SetXmtrDeviceStatusAction", 255, 0)
        .Do("AssignLong", "StatusCallback_StdLin", 15)
        .Do("AssignLong", "ProgressCallback_StdLin", 0)
        .Save()
        .Do("AssignLong", "StatusCallback_StdLin", 16)
        .Save()
        .Do("AssignLong", "StatusCallback_StdLin", 17)
        .Save()
        .Get("GetInt", "parLevelUllageMode", levelUllageMode);
    if (levelUllageMode == 0 || levelUllageMode == 2) {
        s.Get("GetInt", "parLinearisation", linearisation)
            .Do("AssignInt", "parLinearisation", 241)
            .Do("AssignLong", "variable_array_index", 55)
            .Save()
            .SendTrans(175, 1);
        for (int i = 212; i <= 243; ++i) {
            s.Do("AssignInt", "Lin2index", i)
                .Save()
                .SendTrans(175, 2)
                .Do("AssignLong", "ProgressCallback_StdLin", i - 212)
                .Save();
        }
        s.Do("AssignInt", "parLinearisation", linearisation)
            .Do("AssignLong", "variable_array_index", 55)
            .Save()
            .SendTrans(175, 1);
    }
    s.Do("AssignLong", "StatusCallback_StdLin", 19)
        .Save()
        .Do("AssignLong", "StatusCallback_StdLin", 20)
        .Save()
        .Do("AssignLong", "StatusCallback_StdLin", 18)
        .Do("AssignLong", "ProgressCallback_StdLin", 0)
        .Save()
        .Get("GetLong", "parOperationCode_BACKUP", 437)
        .Do("AssignLong", "parOperationCode_DIAGNOSTIC", 437)
        .SendTrans(175, 4)
        .Do("AssignLong", "variable_array_index", 0)
        .Save()
        .SendTrans(174, 1)
        .Do("AssignInt", "DownloadActive", 0);
    return s;
}

TEST_F(UploadDownloadHooks, PostDownloadWritesTheTableOnlyInTheCustomerUnitModesAndRestoresTheLock) {
    // Table modes need 1 + 32 + 1 sends around and within the loop, plus the 2 at the end: 36. The
    // other modes have only those last 2.
    for (const auto& [mode, sends] : {std::pair{0, 36}, {1, 2}, {2, 36}, {3, 2}}) {
        Set("parLevelUllageMode", mode);
        Set("parLinearisation", 4);
        Set("parOperationCode_BACKUP", 437);
        // The previous round ended with 0, so the flag is raised again to prove that this run
        // clears it.
        Set("DownloadActive", 1);
        EXPECT_THAT(Run("__ZEB__post_download"), ElementsAreArray(PostDownload(mode, 4).lines)) << "mode " << mode;
        EXPECT_EQ(Count("SendCommandTrans"), sends) << "mode " << mode;
        EXPECT_EQ(Value("parLinearisation"), Variant(4));
        EXPECT_EQ(Value("DownloadActive"), Variant(0));
        EXPECT_EQ(Value("parOperationCode_DIAGNOSTIC"), Variant(437));
    }
}

TEST_F(UploadDownloadHooks, PostDownloadAbortedInTheTableStopsThereWithoutAnAbortMethod) {
    Set("parLevelUllageMode", 0);
    Set("parLinearisation", 4);
    Set("DownloadActive", 1);
    // Send 1 transfers the value 241, send 2 the point with index 212, and send 3 the one with
    // index 213, which is the Lin2index expected below.
    AbortAtSend(3);  // the second point
    const auto trace = Run("__ZEB__post_download");
    const std::vector<std::string> tail = Steps().SendTrans(175, 2, true).AbortMethods({}).lines;
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // trace.
    ASSERT_GE(trace.size(), tail.size());
    // Only the end of the trace is compared: the aborted send, then an empty run of abort methods,
    // with nothing after it.
    EXPECT_THAT(std::vector(trace.end() - static_cast<long>(tail.size()), trace.end()), ElementsAreArray(tail));
    EXPECT_EQ(Value("parLinearisation"), Variant(241));
    EXPECT_EQ(Value("DownloadActive"), Variant(1));
    EXPECT_EQ(Value("Lin2index"), Variant(213));
}

}  // namespace
}  // namespace dd::test
