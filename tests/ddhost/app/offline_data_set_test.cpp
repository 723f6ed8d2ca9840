#include "tools/ddhost/app/offline_data_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/jobs/download.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/upload.h"
#include "tests/host/jobs/transfer_fixture.h"

namespace dd::ddhost::app {
namespace {

// The device keeps its tag number and its HART tag in one place. A tag
// number edited in an uploaded data set (which says it was online) must
// carry the HART tag with it offline, as the device does, or the
// download's tag write puts the old tag number back while saying "ok".
TEST(OfflineEdit, ATagNumberEditedOfflineReachesTheDeviceWhole) {
    host::testing::Station device;
    device.memory().Set("parOperationCode", 412);
    auto file = host::Upload(device.host, device.connection).dataSet;
    ASSERT_EQ(file.values.at("IsOnline"), Variant(1));

    host::ReferenceHost offline;
    OpenOffline(offline, file);
    const auto edit = host::EditOffline(offline, "parTagNumber", Variant("LT-1010-TANK7"));
    ASSERT_TRUE(edit.written) << edit.refusal;
    EXPECT_THAT(edit.refreshed, ::testing::ElementsAre("tag"));
    EXPECT_THAT(edit.notes, ::testing::Contains("tag holds only the first 8 characters of 'LT-1010-TANK7': the "
                                                "device reads it as 'LT-1010-'"));
    TakeEdit(file, offline, edit);
    EXPECT_EQ(file.values.at("tag"), Variant("LT-1010-"));
    EXPECT_EQ(file.values.at("IsOnline"), Variant(1)) << "the file keeps what it says";

    const auto report = host::Download(device.host, device.connection, file);
    ASSERT_FALSE(report.refused) << report.verdictText;
    EXPECT_EQ(host::TrimEnd(device.memory().Get("parTagNumber").AsString()), "LT-1010-TANK7");
}

}  // namespace
}  // namespace dd::ddhost::app
