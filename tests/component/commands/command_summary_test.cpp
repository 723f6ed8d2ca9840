/*
 * Checks every command the catalogue names for its basic shape: number, operation, list sizes,
 * response codes and the form of its data items. One test walks the expectation table and the list
 * of names in step. Two others take their names from the catalogue itself, so they cover a newly
 * registered command without a table entry. The last test feeds in names that match nothing and
 * expects an untouched command object and no diagnostics.
 */
#include <gtest/gtest.h>

#include "component/frame/catalogue.h"
#include "tests/component/commands/command_fixture.h"

namespace dd {
namespace {

using testing::CommandHost;
using Op = CommandOperation;

class CommandSummary : public CommandHost {};

// One row of expectations. The three vectors about transactions run in parallel: entry t of each
// describes the transaction at position t, so they must have equal lengths.
struct SummaryCase {
    const char* name;
    int number;
    Op operation;
    std::vector<int> transactionNumbers;
    // Constants and references count alike: {1, 1, 2, 2} for read_index_parameter means one index
    // variable in each of the first two transactions and two constants in each of the last two.
    std::vector<std::size_t> requestSizes;  // per transaction
    // For read_index_parameter, {3, 4, 3, 3} is the two status items plus one parameter, then plus
    // level and volume, then plus one parameter in each of the last two.
    std::vector<std::size_t> replySizes;    // per transaction, status positions included
    std::vector<int> codes;
};

// Number, operation, request and reply sizes and response codes of every
// command, in registration order.
const SummaryCase kSummary[] = {
    {"read_unique_identifier", 0, Op::Read, {0}, {0}, {13}, {0, 6, 16}},
    {"read_pv", 1, Op::Read, {0}, {0}, {4}, {0, 6, 8, 16}},
    {"read_pv_current_and_percent_range", 2, Op::Read, {0}, {0}, {4}, {0, 6, 8, 16}},
    {"read_dynamic_variables_and_pv_current", 3, Op::Read, {0}, {0}, {5}, {0, 6, 8, 16}},
    {"write_polling_address", 6, Op::Write, {0}, {1}, {3}, {0, 2, 5, 6, 7, 16}},
    {"read_unique_identifier_with_tag", 11, Op::Command, {0}, {1}, {13}, {0, 5, 6, 16}},
    {"read_message", 12, Op::Read, {0}, {0}, {3}, {0, 6, 16}},
    {"read_tag_descriptor_date", 13, Op::Read, {0}, {0}, {5}, {0, 6, 16}},
    {"read_pv_sensor_info", 14, Op::Read, {0}, {0}, {7}, {0, 6, 16}},
    {"read_pv_output_info", 15, Op::Read, {0}, {0}, {10}, {0, 6, 16}},
    {"read_final_assembly_number", 16, Op::Read, {0}, {0}, {3}, {0, 6, 16}},
    {"write_message", 17, Op::Write, {0}, {1}, {3}, {0, 5, 6, 7, 16}},
    {"write_tag_descriptor_date", 18, Op::Write, {0}, {3}, {5}, {0, 5, 6, 7, 16}},
    {"write_final_assembly_number", 19, Op::Write, {0}, {1}, {3}, {0, 5, 6, 7, 16}},
    {"write_pv_damping_value", 34, Op::Write, {0}, {1}, {3}, {0, 3, 4, 5, 6, 7, 8, 16}},
    {"reset_configuration_change_flag", 38, Op::Command, {0}, {0}, {2}, {0, 6, 7, 16}},
    {"enter_exit_fixed_pv_current_mode", 40, Op::Command, {0}, {1}, {3}, {0, 3, 4, 5, 6, 7, 11, 16}},
    {"perform_master_reset", 42, Op::Command, {0}, {0}, {2}, {0, 6, 16}},
    {"write_pv_units", 44, Op::Write, {0}, {1}, {3}, {0, 2, 5, 6, 7, 16}},
    {"read_additional_transmitter_status", 48, Op::Read, {0}, {0}, {8}, {0, 6, 8, 16}},
    {"write_number_of_response_preambles", 59, Op::Write, {0}, {1}, {3}, {0, 3, 4, 5, 6, 7, 16}},
    {"write_burst_command_number", 108, Op::Write, {0}, {1}, {3}, {0, 2, 5, 6, 7, 16}},
    {"burst_mode_control", 109, Op::Write, {0}, {1}, {3}, {0, 2, 5, 6, 7, 16}},
    {"read_display_format", 142, Op::Read, {0}, {1}, {4}, {0, 2, 5}},
    {"read_index_parameter", 174, Op::Read, {1, 2, 3, 4}, {1, 1, 2, 2}, {3, 4, 3, 3}, {0, 2, 5}},
    {"write_index_parameter", 175, Op::Write, {1, 2, 3, 4}, {2, 3, 3, 3}, {3, 4, 3, 3}, {0, 2, 3, 4, 5, 7, 8, 9, 16}},
};

TEST_F(CommandSummary, EveryCommandHasItsNumberOperationSizesAndCodes) {
    // Has to be fatal, because the loop uses one index for both lists and could otherwise read
    // past the end of CommandNames().
    ASSERT_EQ(std::size(kSummary), CommandNames().size());
    for (std::size_t i = 0; i < std::size(kSummary); ++i) {
        const auto& expected = kSummary[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(CommandNames()[i], expected.name) << "registration order";
        const auto command = Compute(expected.name);
        EXPECT_EQ(command->number, expected.number);
        EXPECT_EQ(command->operation, expected.operation);
        const auto& transactions = command->transactions->transactions;
        // Fatal as well: t indexes the vectors of the row below, and an extra transaction would
        // run past their end.
        ASSERT_EQ(transactions.size(), expected.transactionNumbers.size());
        for (std::size_t t = 0; t < transactions.size(); ++t) {
            const auto& transaction = TransactionAt(*command, t);
            EXPECT_EQ(transaction.number, expected.transactionNumbers[t]);
            ASSERT_TRUE(transaction.request) << "a request list exists even when it stays empty";
            // Items() dereferences both lists, so a missing one has to end the test before the
            // sizes are read.
            ASSERT_TRUE(transaction.reply);
            EXPECT_EQ(Items(transaction.request).size(), expected.requestSizes[t]);
            EXPECT_EQ(Items(transaction.reply).size(), expected.replySizes[t]);
        }
        EXPECT_EQ(Codes(*command), expected.codes);
    }
}

TEST_F(CommandSummary, EveryReplyOpensWithResponseCodeAndDeviceStatus) {
    for (const auto name : CommandNames()) {
        const auto command = Compute(std::string(name));
        for (std::size_t t = 0; t < command->transactions->transactions.size(); ++t) {
            const auto reply = ItemTexts(TransactionAt(*command, t).reply);
            ASSERT_GE(reply.size(), 2u) << name;
            // ItemTexts appends a nonzero mask and any index or info flag to the name, so equality
            // with the bare name also shows that the item carries none of them.
            EXPECT_EQ(reply[0], "response_code") << name;
            EXPECT_EQ(reply[1], "device_status") << name;
        }
    }
}

TEST_F(CommandSummary, ReferenceItemsAlwaysCarryAMaskAndConstantsNever) {
    host.values().Set("Lin2index", 0);  // failed references too keep kind, reference and mask
    for (const auto name : CommandNames()) {
        const auto command = Compute(std::string(name));
        for (std::size_t t = 0; t < command->transactions->transactions.size(); ++t) {
            const auto& transaction = TransactionAt(*command, t);
            // The braces put both lists into one temporary sequence, so a single loop body serves
            // request and reply.
            for (const auto& list : {transaction.request, transaction.reply}) {
                for (const auto& entry : Items(list)) {
                    const auto& item = static_cast<const testing::HostDataItem&>(*entry);
                    // The kind is optional and is dereferenced next, so an unset one ends the test
                    // here.
                    ASSERT_TRUE(item.kind) << name;
                    if (*item.kind == DataItemKind::Constant) {
                        EXPECT_TRUE(item.constant) << name;
                        EXPECT_FALSE(item.referenceSet || item.mask || item.index || item.info) << name;
                    } else {
                        // The flag is checked instead of the reference, which may be empty: with
                        // Lin2index at 0 the level and volume items of transaction 2 resolve to
                        // null, yet the flag must be true.
                        EXPECT_TRUE(item.referenceSet) << name;
                        EXPECT_TRUE(item.mask) << name;
                        EXPECT_FALSE(item.constant) << name;
                        // The two flags are set together or not at all. Their values are not
                        // compared here.
                        EXPECT_EQ(item.index.has_value(), item.info.has_value()) << name;
                    }
                }
            }
        }
    }
}

TEST_F(CommandSummary, ANameThatDiffersOnlyInCaseLeavesTheObjectUntouched) {
    // Matching is exact: besides a change of case, a trailing space and an empty name have to miss
    // as well.
    for (const char* name : {"Read_pv", "READ_PV", "read_pv ", "write_index_Parameter", ""}) {
        const auto command = Compute(name);
        // An object comes back even for an unknown name. A failed lookup shows in the unset number
        // and operation and the missing response code list, not in a null command.
        EXPECT_FALSE(command->number) << name;
        EXPECT_FALSE(command->operation) << name;
        EXPECT_TRUE(command->transactions->transactions.empty()) << name;
        EXPECT_FALSE(command->responseCodes) << name;
    }
    EXPECT_TRUE(Diagnostics().empty());
}

}  // namespace
}  // namespace dd
