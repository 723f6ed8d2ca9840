/*
 * Checks when an upload may write to its default file. DefaultFileProblem returns nothing if it
 * may, or else a text saying why the file there is kept. One test takes a single path through four
 * states in turn: no file, the same device's upload, another device's, and plain text.
 */
#include "tools/ddhost/app/upload_target.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temporary_folder.h"

namespace dd::ddhost::app {
namespace {

using ::testing::HasSubstr;

// Only the id varies, so it alone tells the devices apart.
host::DeviceIdentity Device(std::int64_t id) {
    host::DeviceIdentity device;
    device.manufacturer = 227;
    device.deviceType = 93;
    device.deviceRevision = 2;
    device.deviceId = id;
    return device;
}

void WriteUpload(const std::string& path, const host::DeviceIdentity& device) {
    host::DataSetFile file;
    file.device = device;
    file.time = "2026-12-14T10:00:00Z";
    file.values["tag"] = Variant("LT-101");
    host::WriteDataSetFile(path, file);
}

// The default file of an upload is replaced only by an upload of the same
// device; anything else there is kept.
TEST(DefaultUploadFile, IsReplacedOnlyByTheSameDevicesUpload) {
    dd::testing::TemporaryFolder folder;
    const std::string path = folder.File("velomir-dataset.json");
    EXPECT_EQ(DefaultFileProblem(path, Device(0x0A17C3)), std::nullopt) << "no file yet";

    WriteUpload(path, Device(0x0A17C3));
    EXPECT_EQ(DefaultFileProblem(path, Device(0x0A17C3)), std::nullopt) << "an earlier upload of the same device";

    const auto other = DefaultFileProblem(path, Device(0x0B0001));
    ASSERT_TRUE(other);
    EXPECT_THAT(*other, HasSubstr("holds the data set of another device, device 0x0A17C3"));
    EXPECT_THAT(*other, HasSubstr("this one is device 0x0B0001"));

    // Opening truncates the data set, and the temporary stream closes at the end of the statement,
    // so the notes are on disk before the check reads them.
    std::ofstream(path) << "notes of the last shift\n";
    const auto notes = DefaultFileProblem(path, Device(0x0A17C3));
    ASSERT_TRUE(notes);
    EXPECT_THAT(*notes, HasSubstr("is no data set file"));
}

}  // namespace
}  // namespace dd::ddhost::app
