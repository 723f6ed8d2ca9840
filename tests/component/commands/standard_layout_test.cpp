/*
 * Computes commands by name and compares the items of their transaction 0 with expected tables.
 * One table gives the normal request and reply of each command, the other the diagnostics that
 * appear once the array behind the dynamic variables has been emptied. Items are compared as
 * texts, so a constant, a masked byte and an unresolved reference can stand in the same list as
 * plain names. Each test starts with a new host from the fixture, which is why a test may remove
 * elements or members without restoring them. Diagnostics gather in that host until they are
 * cleared.
 */
#include <gtest/gtest.h>

#include "tests/component/commands/command_fixture.h"

namespace dd {
namespace {

using testing::CommandHost;
using Texts = std::vector<std::string>;

// Adds nothing to CommandHost; it gives these tests a suite name of their own.
class StandardLayout : public CommandHost {};

// The request is compared whole. The reply leaves out the two status items that the test puts in
// front, so an empty reply here still means a reply of two items.
struct LayoutCase {
    const char* name;
    Texts request;
    Texts reply;  // from position 3
};

// Shared by the commands with and without the tag, whose replies must be equal. "#254" is the text
// of a constant item, and "&0xF8" and "&0x07" are the masks of two items that share one byte. The
// first entry lands at index 2 of the full reply, so the two masked items are at indexes 9 and 10.
const Texts kUniqueIdentifier = {"#254",
                                 "manufacturer_id",
                                 "device_type",
                                 "request_preambles",
                                 "universal_revision",
                                 "transmitter_revision",
                                 "software_revision",
                                 "hardware_revision&0xF8",
                                 "physical_signaling_code&0x07",
                                 "device_flags",
                                 "device_id"};

// Members of element 1 of dynamic_variables appear as the variables they
// resolve to.
const LayoutCase kLayouts[] = {
    {"read_unique_identifier", {}, kUniqueIdentifier},
    {"read_pv", {}, {"parCustomerUnit", "parMeasuredValue"}},
    {"read_pv_current_and_percent_range", {}, {"parCurrentOutput", "percent_range"}},
    {"read_dynamic_variables_and_pv_current", {}, {"parCurrentOutput", "parCustomerUnit", "parMeasuredValue"}},
    {"write_polling_address", {"polling_address"}, {"polling_address"}},
    {"read_unique_identifier_with_tag", {"tag"}, kUniqueIdentifier},
    {"read_message", {}, {"message"}},
    {"read_tag_descriptor_date", {}, {"tag", "descriptor", "date"}},
    {"read_pv_sensor_info",
     {},
     {"sensor_serial_number", "parDistanceUnit", "sensor_upper_limit", "sensor_lower_limit", "sensor_minimum_span"}},
    {"read_pv_output_info",
     {},
     {"parOutputOnAlarm", "output_transfer_function", "parCustomerUnit", "dummy_float", "dummy_float",
      "parOutputDamping", "write_protect", "private_label_distributor"}},
    {"read_final_assembly_number", {}, {"final_assembly_number"}},
    {"write_message", {"message"}, {"message"}},
    {"write_tag_descriptor_date", {"tag", "descriptor", "date"}, {"tag", "descriptor", "date"}},
    {"write_final_assembly_number", {"final_assembly_number"}, {"final_assembly_number"}},
    {"write_pv_damping_value", {"parOutputDamping"}, {"parOutputDamping"}},
    {"reset_configuration_change_flag", {}, {}},
    {"enter_exit_fixed_pv_current_mode", {"parCurrentOutput"}, {"parCurrentOutput"}},
    {"perform_master_reset", {}, {}},
    {"write_pv_units", {"parCustomerUnit"}, {"parCustomerUnit"}},
    {"read_additional_transmitter_status",
     {},
     {"xmtr_specific_status_0", "xmtr_specific_status_1", "xmtr_specific_status_2", "xmtr_specific_status_3",
      "xmtr_specific_status_4", "xmtr_specific_status_5"}},
    {"write_number_of_response_preambles", {"response_preambles"}, {"response_preambles"}},
    {"write_burst_command_number", {"burst_command_number"}, {"burst_command_number"}},
    {"burst_mode_control", {"burst_mode_select"}, {"burst_mode_select"}},
};

// Runs through kLayouts and checks both directions of each command. For read_pv the request must
// be empty and the reply must read response_code, device_status, parCustomerUnit,
// parMeasuredValue, in exactly that order.
TEST_F(StandardLayout, EveryStandardCommandHasItsLayoutInFrameOrder) {
    for (const auto& expected : kLayouts) {
        // Names the command in a failure message, since the loop reuses the same checks for each
        // case.
        SCOPED_TRACE(expected.name);
        const auto command = Compute(expected.name);
        // An ASSERT, because the next line takes transaction 0 and the later checks make no sense
        // without it.
        ASSERT_EQ(command->transactions->transactions.size(), 1u);
        const auto& transaction = TransactionAt(*command, 0);
        EXPECT_EQ(transaction.number, 0);
        EXPECT_EQ(ItemTexts(transaction.request), expected.request);
        // The status items are added here so that the table need not repeat them; commands such as
        // perform_master_reset reply with nothing else.
        Texts reply = {"response_code", "device_status"};
        reply.insert(reply.end(), expected.reply.begin(), expected.reply.end());
        EXPECT_EQ(ItemTexts(transaction.reply), reply);
    }
    // Checked once after the loop, so a message from any command fails the test, but the failure
    // does not name the command.
    EXPECT_TRUE(Diagnostics().empty());
}

// The two replies are compared with each other as well as by position, so a change made to one
// command alone is noticed. The commands may differ just in their request and in their operation.
TEST_F(StandardLayout, IdentifierCommandsShareOneByteThroughMasksAndDifferInRequestAndOperation) {
    const auto command0 = Compute("read_unique_identifier");
    const auto command11 = Compute("read_unique_identifier_with_tag");
    const auto& reply0 = TransactionAt(*command0, 0).reply;
    const auto& reply11 = TransactionAt(*command11, 0).reply;
    EXPECT_EQ(ItemTexts(reply0), ItemTexts(reply11));

    // Positions count from 0 and include the two status items, so 2 is the first item after them.
    const auto& constant = ItemAt(reply0, 2);
    EXPECT_EQ(constant.kind, DataItemKind::Constant);
    ASSERT_TRUE(constant.constant);
    EXPECT_EQ(*constant.constant, Variant(254));
    // The masks split one byte without overlap: 0xF8 covers the upper five bits, 0x07 the lower
    // three, and together they give 0xFF.
    for (const auto* reply : {&reply0, &reply11}) {
        EXPECT_EQ(ItemAt(*reply, 9).mask, 0xF8);
        EXPECT_EQ(ItemAt(*reply, 10).mask, 0x07);
        // These are the remaining positions apart from the constant at 2. Mask 0 marks an item
        // that is not masked.
        for (std::size_t position : {0u, 1u, 3u, 4u, 5u, 6u, 7u, 8u, 11u, 12u}) {
            EXPECT_EQ(ItemAt(*reply, position).mask, 0) << position;
        }
    }
    EXPECT_TRUE(Items(TransactionAt(*command0, 0).request).empty());
    EXPECT_EQ(ItemTexts(TransactionAt(*command11, 0).request), Texts{"tag"});
    EXPECT_EQ(command0->operation, CommandOperation::Read);
    EXPECT_EQ(command11->operation, CommandOperation::Command);
}

// Expected messages for one command, compared as a whole list, so order and repeats count. The
// build runs backwards: for read_pv the reference at column 132 reports before the one at column
// 94 of the same line.
struct SiteCase {
    const char* name;
    Texts diagnostics;  // in the order the items are built: request, then reply, each from its last position
};

// Builds the full message from the site alone. The sites in the table are C++ literals, so four
// backslashes in the source are two in the text that is compared. Line and column are padded to
// three characters, as in "668, 94".
std::string Nothing(const std::string& site) { return site + ": reference evaluates to Nothing"; }

// Each member reference reports its own place: with no element 1 in
// dynamic_variables every one of them reports twice.
const SiteCase kSites[] = {
    {"read_pv",
     {Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 668, 94"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 668, 94")}},
    {"read_pv_current_and_percent_range",
     {Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 694,131"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 694,131"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 694, 94"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 694, 94")}},
    {"read_dynamic_variables_and_pv_current",
     {Nothing("E3/5D/0201/Kvt2xx21.dd: 559, 44"), Nothing("E3/5D/0201/Kvt2xx21.dd: 559, 44"),
      Nothing("E3/5D/0201/Kvt2xx21.dd: 558, 44"), Nothing("E3/5D/0201/Kvt2xx21.dd: 558, 44"),
      Nothing("E3/5D/0201/Kvt2xx21.dd: 557, 44"), Nothing("E3/5D/0201/Kvt2xx21.dd: 557, 44")}},
    {"read_pv_sensor_info",
     {Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 930, 64"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 930, 64"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 929,107"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 929,107"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 929, 64"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 929, 64"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 928,109"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 928,109"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 928, 64"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 928, 64")}},
    {"read_pv_output_info",
     {Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 999, 64"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 999, 64"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 998,142"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 998,142"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 998,100"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 998,100"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 998, 64"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 998, 64"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 997, 99"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 997, 99"),
      Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 997, 64"), Nothing("00\\\\02\\\\0501\\\\UNIV5.DDL: 997, 64")}},
    {"write_pv_damping_value",
     {Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 130, 48"), Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 130, 48"),
      Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 135, 78"), Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 135, 78")}},
    {"enter_exit_fixed_pv_current_mode",
     {Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 331, 48"), Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 331, 48"),
      Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 335, 78"), Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 335, 78")}},
    {"write_pv_units",
     {Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 440, 48"), Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 440, 48"),
      Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 445, 78"), Nothing("00\\\\03\\\\0701\\\\COMMON7.DDL: 445, 78")}},
};

// Two messages are expected for each failed reference. read_pv_output_info has six such references
// in its reply and so lists twelve messages, while write_pv_damping_value has one in the request
// and one in the reply, giving four.
TEST_F(StandardLayout, EachMemberReferenceReportsItsOwnSourcePosition) {
    // Must come before the first Compute, because the references are resolved while a command is
    // being computed.
    RemoveAllElements("dynamic_variables");
    for (const auto& expected : kSites) {
        SCOPED_TRACE(expected.name);
        // The host keeps messages from one command to the next; without this the second case would
        // also see those of the first.
        Diagnostics().clear();
        const auto command = Compute(expected.name);
        EXPECT_EQ(Diagnostics(), expected.diagnostics);
        const auto& transaction = TransactionAt(*command, 0);
        // Both lists get the same check, as the write commands use a member reference in each
        // direction.
        for (const auto& list : {transaction.request, transaction.reply}) {
            for (const auto& text : ItemTexts(list)) {
                // An unresolved item keeps its place as "<null>". The four names allowed beside it
                // do not go through dynamic_variables, so they still resolve; any other name would
                // mean that a reference was answered in spite of the empty array.
                EXPECT_TRUE(text == "<null>" || text == "response_code" || text == "device_status" ||
                            text == "write_protect" || text == "private_label_distributor")
                    << text;
            }
        }
    }
}

// Breaks a single member rather than the whole element, so just one of the three references fails.
// The site in the message shows which file the reference was taken from.
TEST_F(StandardLayout, CommandThreeCarriesThePrimaryVariableOnlyFromTheDevicesOwnFile) {
    RemoveMember("var_collection_level_1", "DIGITAL_UNITS");
    const auto command = Compute("read_dynamic_variables_and_pv_current");
    // The failed item stays as "<null>" between its neighbours, so parMeasuredValue keeps its
    // position in the frame.
    EXPECT_EQ(ItemTexts(TransactionAt(*command, 0).reply),
              (Texts{"response_code", "device_status", "parCurrentOutput", "<null>", "parMeasuredValue"}));
    // One message, where a missing element gives two for the same site, 558, 44.
    EXPECT_EQ(Diagnostics(), Texts{"E3/5D/0201/Kvt2xx21.dd: 558, 44: reference evaluates to Nothing"});
}

}  // namespace
}  // namespace dd
