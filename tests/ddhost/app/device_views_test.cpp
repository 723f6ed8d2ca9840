#include "tools/ddhost/app/device_views.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dd::ddhost::app {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// What the page offers beside its trees: the views a person opens, never
// the framework's menus, lists the host walks, a menu that would pass for
// a root, the table's menu (the table view does its work) or a menu of
// variables that are never valid; the languages the description and the
// host both speak.
TEST(DeviceViews, OfferViewsForPeopleOnly) {
    host::ReferenceHost host;
    host.RegisterCatalogue();
    const auto views = FindDeviceViews(host, true);

    for (const char* view : {"SERVICE_MENU", "menuObserveTrend", "menu_Diagnosis", "menu_Lock", "menu_Simulation"}) {
        EXPECT_THAT(views.extraMenus, Contains(view));
    }
    for (const char* hidden : {"__ZEB__connection_menu", "upload_variables", "LinMenu_00_00", "INSERT_LANGUAGES_MENU",
                               "UploadMenuDTM", "menu_Print_Online", "menu_Print_Offline", "root_menu"}) {
        EXPECT_THAT(views.extraMenus, Not(Contains(hidden)));
    }
    EXPECT_THAT(views.languages, ElementsAre("de", "en", "es", "fr", "it", "nl"));
    EXPECT_THAT(views.deviceMethods, ElementsAre("Reset_Config_changed_Flag", "Restart_Device"));

    const auto startable = StartableMethods(host, "root_menu", views);
    EXPECT_TRUE(startable.count("ReadTableFromDevice_StdLin"));
    EXPECT_TRUE(startable.count("Restart_Device"));
    EXPECT_FALSE(startable.count("abort_ReadTableFromDevice_StdLin"));
}

}  // namespace
}  // namespace dd::ddhost::app
