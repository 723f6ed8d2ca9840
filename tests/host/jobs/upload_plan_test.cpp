/*
 * Checks the plan of an upload without a device: which variables the host reads, in how many
 * transactions, and which steps remain once some variables are known. The fixture registers the
 * catalogue, since planning works on the host alone. One test walks the steps and counts how often
 * each variable is read; the other hands over names already read and expects their steps to drop
 * out.
 */
#include "host/jobs/upload_plan.h"

#include <gtest/gtest.h>

#include "host/core/reference_host.h"

namespace dd::host {
namespace {

class UploadPlanning : public ::testing::Test {
protected:
    UploadPlanning() { host.RegisterCatalogue(); }
    ReferenceHost host;
};

TEST_F(UploadPlanning, ReadsEveryListedDeviceVariableOnceWithTheFewestTransactions) {
    const UploadPlan plan = PlanUpload(host);
    ASSERT_EQ(plan.listed.size(), 207u);
    EXPECT_EQ(plan.hostLocal, (std::vector<std::string>{"parOperationCodeOffP", "parDistanceUnit_cache",
                                                         "parAbsMaxMessDist_special", "parLocalCustomerUnit_StdLin"}));
    std::map<std::string, int> reads;
    int parameterSteps = 0, tableSteps = 0;
    std::set<std::int32_t> universal;
    for (const auto& step : plan.steps) {
        // This must look at the counts before the loop below raises them; afterwards no variable
        // of the step would count as new. A step without variables fails here too.
        const bool bringsSomethingNew = std::any_of(step.variables.begin(), step.variables.end(),
                                                    [&](const std::string& name) { return reads[name] == 0; });
        EXPECT_TRUE(bringsSomethingNew) << "a transaction only for variables already read: " << step.command;
        for (const auto& name : step.variables) ++reads[name];
        if (step.command == 174 && step.transaction == 1) ++parameterSteps;
        if (step.command == 174 && step.transaction == 2) {
            ++tableSteps;
            EXPECT_EQ(step.variables.size(), 2u) << "level and volume of a point come together";
        }
        // The set keeps each command number once, so it shows which universal commands occur, not
        // how often; the total further down catches a repeated one.
        if (step.command < 128) universal.insert(step.command);
    }
    for (const auto& name : plan.listed) {
        const bool local = std::find(plan.hostLocal.begin(), plan.hostLocal.end(), name) != plan.hostLocal.end();
        if (!local) {
            EXPECT_GE(reads[name], 1) << name;
            // Only a variable that two needed universal reads both carry
            // comes twice.
            if (name != "parCustomerUnit") {
                EXPECT_EQ(reads[name], 1) << name;
            }
        }
    }
    // Command 15 brings write_protect with three parameters, command 3 two
    // more parameters in one transaction: 129 parameters less 5.
    EXPECT_EQ(universal, (std::set<std::int32_t>{0, 3, 12, 13, 15}));
    EXPECT_EQ(parameterSteps, 124);
    EXPECT_EQ(tableSteps, 32);
    EXPECT_EQ(plan.MinimumTransactions(), 124 + 32 + 5);
}

TEST_F(UploadPlanning, StepsAlreadyDoneByAHookAreNotRepeated) {
    const UploadPlan plan = PlanUpload(host);
    std::set<std::string> read{"parCommAddress"};
    for (int n = 0; n < 32; ++n) {
        read.insert("LEInputLevelManual_1_" + std::to_string(n));
        read.insert("LE_InputVolume_1_" + std::to_string(n));
    }
    // The 65 names make up 33 steps: one for the address and one for each of the 32 points,
    // because level and volume share a transaction.
    EXPECT_EQ(RemainingSteps(plan, read).size(), plan.steps.size() - 33);
}

}  // namespace
}  // namespace dd::host
