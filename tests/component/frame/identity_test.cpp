/*
 * Checks the fixed facts the component tells about itself: names, version, menus for standard
 * places, library folder and icons. A bare host is enough, as nothing here registers the
 * catalogue.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/core/reference_host.h"

namespace dd {
namespace {

class Identity : public ::testing::Test {
protected:
    host::ReferenceHost host;
    // Declared after host because its initializer uses host, and members are initialized in the
    // order of declaration.
    Ref<IKernelInformation> info = host.NewKernelInformation();
};

TEST_F(Identity, NamesAndVersion) {
    EXPECT_EQ(info->DeviceName(), "Velomir M / KVT 2xx / V2.00");
    EXPECT_EQ(info->DeviceDescription(), "Level (Microwave)");
    EXPECT_EQ(info->ManufacturerName(), "Quenmark");
    // The leading blank is part of the value; with it the text has the 11 characters checked next.
    EXPECT_EQ(info->GetLocalVersion(), " 1.4.188.39");
    EXPECT_EQ(info->GetLocalVersion().size(), 11u);
    EXPECT_EQ(info->ServerName(), "ZEBQMK_He35d0201.dll");
}

// Ids without a menu give an empty text, including negative ones and both ends of int. The
// smallest int is written as -2147483647 - 1 because 2147483648 does not fit into an int.
TEST_F(Identity, StandardMenuPlaces) {
    const struct {
        int id;
        const char* menu;
    } places[] = {{-1, ""},
                  {0, ""},
                  {1, "UploadMenuDTM"},
                  {2, "menu_Print_Offline"},
                  {3, "menu_Print_Online"},
                  {4, "menuObserveTrend"},
                  {5, "menuObserveTrend"},
                  {6, "__ZEB__status_display"},
                  {7, ""},
                  {8, ""},
                  {9, ""},
                  {10, ""},
                  {11, "menu_Simulation"},
                  {12, "__ZEB__connection_menu"},
                  {13, ""},
                  {2147483647, ""},
                  {-2147483647 - 1, ""}};
    for (const auto& place : places) EXPECT_EQ(info->StdMenuEntry(place.id), place.menu) << place.id;
}

// The description call must leave its three in-out strings alone, so they start with texts that
// would show a change.
TEST_F(Identity, NoExtraMenusAndByReferenceParametersKept) {
    for (int index : {-1, 0, 1, 99}) EXPECT_EQ(info->ExtMenuEntry(index), "");
    std::string application = "app", name = "name", description = "description";
    info->GetExtMenuDescription(0, application, name, description);
    EXPECT_EQ(application, "app");
    EXPECT_EQ(name, "name");
    EXPECT_EQ(description, "description");
}

TEST_F(Identity, ServerPathIsTheLibraryFolderWithoutSeparator) {
    const std::string path = info->ServerPath();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.back(), '/');
    // Compared as paths, so the result is tied to where the library was loaded from and not to a
    // fixed folder.
    EXPECT_EQ(std::filesystem::path(host.component().path()).parent_path(), std::filesystem::path(path));
    EXPECT_EQ(info->ExternalHelpFile(), "") << "no help file although the server path is known";
}

TEST_F(Identity, PicturesAreNewIconsOfTheRightSize) {
    const auto first = info->ManufacturerIcon();
    const auto second = info->ManufacturerIcon();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // The interface hides size and bytes, so the picture is cast to the host's own type.
    const auto& manufacturer = static_cast<const host::HostPicture&>(*first);
    EXPECT_EQ(manufacturer.bytes, static_cast<const host::HostPicture&>(*second).bytes);
    EXPECT_EQ(manufacturer.width, 32);
    EXPECT_EQ(manufacturer.height, 32);
    EXPECT_EQ(manufacturer.bitsPerPixel, 24);
    EXPECT_EQ(manufacturer.images, 1);
    // The size expected below is 62 + 6912 + 384 = 7358 bytes. A mask row needs 48 bits, which is
    // 6 bytes, and is padded to 8 because bitmap rows end on a four-byte boundary.
    const auto devicePicture = info->DeviceIcon();
    const auto& device = static_cast<const host::HostPicture&>(*devicePicture);
    EXPECT_EQ(device.width, 48);
    EXPECT_EQ(device.height, 48);
    EXPECT_EQ(device.bitsPerPixel, 24);
    // header 6 + directory 16 + bitmap header 40 + rows of 48*3 bytes + mask rows of 8 bytes
    EXPECT_EQ(device.bytes.size(), 6u + 16 + 40 + 48 * 144 + 48 * 8);
}

}  // namespace
}  // namespace dd
