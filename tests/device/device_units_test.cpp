#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "device/device_state.h"
#include "hart/unit_scales.h"
#include "host/core/component_loader.h"
#include "host/core/reference_host.h"
#include "host/jobs/value_text.h"

namespace dd::device::testing {
namespace {

constexpr std::int64_t kMetres = 45;
constexpr std::int64_t kFeet = 44;
constexpr std::int64_t kInches = 47;
constexpr std::int64_t kMillimetres = 49;

// A length as the host shows it: the value and the unit beside it.
struct ShownLength {
    double value = 0;
    std::string unit;
    double metres = 0;
};

// Every real the device holds that the host shows beside a length or a
// speed, read the way the host reads it: the unit from the description
// under the device's current values.
std::map<std::string, ShownLength> ShownLengths(host::ReferenceHost& host, const DeviceState& device) {
    host.values() = device.memory().DescriptionValues();
    host::ValuePresenter presenter(host, "en");
    std::map<std::string, ShownLength> lengths;
    for (const auto& [name, value] : device.memory().values().values()) {
        if (!value.IsReal()) continue;
        const auto computed = host.ComputeVariable(name);
        const auto unit = presenter.UnitOf(*computed);
        if (const auto metres = hart::MetresPerUnitText(unit)) {
            lengths[name] = {value.AsReal(), unit, value.AsReal() * *metres};
        }
    }
    host.diagnostics().clear();
    return lengths;
}

class DistanceUnitTest : public ::testing::TestWithParam<std::int64_t> {
protected:
    DistanceUnitTest() : device(Options()) {
        host.RegisterCatalogue();
        device.memory().Set("parOperationCode", 412);  // user level open
        // Values that are not round in any unit, so that a missed
        // conversion cannot hide behind a zero.
        for (const auto& [name, value] : device.memory().values().values()) {
            if (value.IsReal() && value.AsReal() == 0) device.memory().Set(name, 3.0);
        }
        device.Measure(0);
    }
    static DeviceOptions Options() {
        DeviceOptions options;
        options.trafficMovesClock = false;
        return options;
    }

    DeviceState device;
    host::ReferenceHost host{host::LoadedComponent::DefaultPath()};
};

// A new distance unit changes the number of every length the host shows,
// never the length itself: the unit shown and the number the device holds
// must change together, whether the unit comes from the unit relation or
// from the variable's own unit text (millimetres or inches).
TEST_P(DistanceUnitTest, EveryLengthKeepsItsSizeWhenTheDistanceUnitChanges) {
    ASSERT_EQ(device.memory().Integer("parDistanceUnit"), kMetres);
    const auto before = ShownLengths(host, device);
    ASSERT_EQ(device.Write({{"parDistanceUnit", GetParam()}}), 0);
    device.Measure(0);
    const auto after = ShownLengths(host, device);

    for (const char* name : {"parFACWidth", "parMappingWidth", "parTubeDiameter", "parEmptyCalibration"}) {
        EXPECT_TRUE(before.contains(name)) << name << " is shown as no length";
    }
    int changedUnits = 0;
    for (const auto& [name, old] : before) {
        const auto it = after.find(name);
        ASSERT_NE(it, after.end()) << name << " is no longer shown as a length";
        const auto& now = it->second;
        if (now.unit != old.unit) ++changedUnits;
        EXPECT_NEAR(now.metres, old.metres, 2e-6 * std::max(std::fabs(old.metres), 1e-3))
            << name << ": " << old.value << " " << old.unit << " became " << now.value << " " << now.unit;
    }
    EXPECT_GT(changedUnits, 0);
}

INSTANTIATE_TEST_SUITE_P(FromMetres, DistanceUnitTest, ::testing::Values(kFeet, kInches, kMillimetres),
                         [](const auto& info) { return "To" + std::to_string(info.param); });

}  // namespace
}  // namespace dd::device::testing
