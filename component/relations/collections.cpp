// The collections of the device: member name to item. DTMData serves the
// "Communication" menu, var_collection_level_1 the primary variable of the
// universal commands, and the collections from col_Linearisation onward
// describe the customer linearisation table to the host's linearisation
// support. Members stay in the order of the description.

#include "component/relations/relation_rows.h"

namespace dd {
namespace {

// Rows that stop after the reference leave kind and label to the defaults of the row type.
constexpr CollectionMemberRow kMeasValUnit[] = {
    {"Units", "parCustomerUnit", ItemKind::Variable, "Unit|fr|Unité phys|de|Phys.Einheit|kt|tanni"},
    {"VALUE", "parMeasuredValue"},
};

// The member name is the key here, not the variable: DIGITAL_UNITS and RANGE_UNITS both lead to
// parCustomerUnit, and both range values lead to dummy_float, so a change made through one member
// shows in the other. SENSOR_UNITS is parDistanceUnit instead, so it can differ from the unit of
// the digital value, for example when the customer unit is percent.
constexpr CollectionMemberRow kVarCollectionLevel1[] = {
    {"DIGITAL_UNITS", "parCustomerUnit", ItemKind::Variable, "Unit|fr|Unité phys|de|Phys.Einheit|kt|tanni"},
    {"DIGITAL_VALUE", "parMeasuredValue"},
    {"ANALOG_VALUE", "parCurrentOutput", ItemKind::Variable, "AO|fr|AO|de|Analogausgang|kt|.b.AO.e."},
    {"PERCENT_RANGE", "percent_range", ItemKind::Variable, "%-RANGE"},
    {"SENSOR_UNITS", "parDistanceUnit", ItemKind::Variable,
     "Snsr unit|fr|Unité capt|de|Sensoreinheit|kt|sennsa-rimiltuto"},
    {"UPPER_SENSOR_LIMIT", "sensor_upper_limit", ItemKind::Variable, "USL|fr|MaxG|de|Ob.Meßb.grenze|kt|.b.USL.e."},
    {"LOWER_SENSOR_LIMIT", "sensor_lower_limit", ItemKind::Variable, "LSL|fr|MinG|de|Unt.Meßb.grenze|kt|.b.LSL.e."},
    {"MINIMUM_SPAN", "sensor_minimum_span", ItemKind::Variable,
     "Min span|fr|EMR mini|de|Min.Meßspanne|kt|saisyou supann"},
    {"SENSOR_SERIAL_NUMBER", "sensor_serial_number", ItemKind::Variable,
     "Snsr s/n|fr|N° série capt|de|Sensor Seriennr.|kt|sennsa- .b.S/N.e."},
    {"ALARM_CODE", "parOutputOnAlarm", ItemKind::Variable,
     "AO Alrm typ|fr|Type al SA|de|An.ausg.Alarmtyp|kt|.b.AO .e.ara-mutaipu"},
    {"TRANSFER_FUNCTION", "output_transfer_function", ItemKind::Variable,
     "Xfer fnctn|fr|Fonct tr|de|Uebertr.funkt.|kt|dennsou taipu"},
    {"RANGE_UNITS", "parCustomerUnit", ItemKind::Variable, "Rnge unit|fr|Unité échelle|de|Einheit|kt|rennzi tanni"},
    {"UPPER_RANGE_VALUE", "dummy_float", ItemKind::Variable, "URV|fr|VHE|de|Meßende|kt|.b.URV.e."},
    {"LOWER_RANGE_VALUE", "dummy_float", ItemKind::Variable, "LRV|fr|VBE|de|Meßanfang|kt|.b.LRV.e."},
    {"DAMPING_VALUE", "parOutputDamping", ItemKind::Variable, "Damp|fr|Amort|de|Dämpfung|kt|dannpinngu"},
};

// The one member is the variable that the offline edit of the level or ullage mode sets back to 0,
// linear.
constexpr CollectionMemberRow kColLinearisation[] = {
    {"Linearisation", "parLinearisation", ItemKind::Variable,
     "|en|linearisation|de|Linearisierung|fr|Linéarisation|es|Linearisierung|it|Linearizzazione|nl|linearisatie"},
};

// These are the universal variables, not the device's own copies. address_post_edit_action carries
// polling_address over to parCommAddress, and tag_post_edit_action carries tag over to
// parTagNumber while offline.
constexpr CollectionMemberRow kDTMData[] = {
    {"TAG", "tag"},
    {"ADDRESSNr", "polling_address"},
};

// First step of a chain that ends in a menu: LinearisationMenus leads through DDLin_00 to
// LinMenu_00, whose own DDLin_00 leads to LinMenu_00_00. The same member name recurs at each
// level, so only the collection it is looked up in tells the levels apart.
constexpr CollectionMemberRow kLinearisationMenus[] = {
    {"DDLin_00", "LinMenu_00", ItemKind::Collection},
};

constexpr CollectionMemberRow kLinearisationMethods[] = {
    {"DDLin_00", "LinearisationMethods_00", ItemKind::Collection},
};

// This branch is one level shorter than those of the methods and variables: LinearisationArray_00
// already holds the arrays themselves.
constexpr CollectionMemberRow kLinearisationTables[] = {
    {"DDLin_00", "LinearisationArray_00", ItemKind::Collection},
};

constexpr CollectionMemberRow kLinearisationVariables[] = {
    {"DDLin_00", "LinearisationVariables_00", ItemKind::Collection},
};

// Both arrays count their elements by point number, 0 to 31, so equal numbers form a pair: element
// 5 is LEInputLevelManual_1_5 on the X side and LE_InputVolume_1_5 on the Y side. The arrays
// ending in _com hold the same variables under 212 to 243 and would break a lookup by point
// number.
constexpr CollectionMemberRow kLinearisationArray00[] = {
    {"DDLin_XValArr_00", "XValue_00_00", ItemKind::Array},
    {"DDLin_YValArr_00", "YValue_00_00", ItemKind::Array},
};

constexpr CollectionMemberRow kLinearisationMethods00[] = {
    {"DDLin_00", "LinearisationMethods_00_00", ItemKind::Collection},
};

constexpr CollectionMemberRow kLinearisationVariables00[] = {
    {"DDLin_00", "LinearisationVariables_00_00", ItemKind::Collection},
};

constexpr CollectionMemberRow kLinMenu00[] = {
    {"DDLin_00", "LinMenu_00_00", ItemKind::Menu},
};

// Different members may share a variable, as DDLin_StatusCB and DDLin_Availability do. The input
// unit is the device's parDistanceUnit itself, while the output unit is a separate variable,
// parLocalCustomerUnit_StdLin, and not parCustomerUnit.
constexpr CollectionMemberRow kLinearisationVariables0000[] = {
    {"DDLin_StatusCB", "StatusCallback_StdLin"},
    {"DDLin_Availability", "StatusCallback_StdLin"},
    {"DDLin_ProgressCB", "ProgressCallback_StdLin"},
    {"DDLin_TypeX", "LinTypeX_StdLin"},
    {"DDLin_TypeY", "LinTypeY_StdLin"},
    {"DDLin_TankList", "LinTankList_StdLin"},
    {"DDLin_OutputUnit", "parLocalCustomerUnit_StdLin"},
    {"DDLin_TableDisplayType", "TableDisplayType"},
    {"DD_QorDeviceType", "QorDeviceType"},
    {"DD_QorDeviceVersion", "QorDeviceVersion"},
    {"DD_QorDeviceNameShort", "QorDeviceNameShort"},
    {"DD_QorDeviceNameLong", "QorDeviceNameLong"},
    {"DD_QorDeviceTableID", "LinTable"},
    {"DD_QorDeviceChannelID", "QorChannelID_StdLin"},
    {"DDLin_InputUnit", "parDistanceUnit"},
    {"DD_DeviceState", "parActualError"},
    {"DD_Tag", "parTagNumber"},
    {"DD_OrderCode", "parOrderCode"},
    {"DD_DeviceAddress", "parCommAddress"},
    {"DD_DeviceSerialNumber", "parSerialNumber"},
};

// The references must match the names in the method table exactly. The two abort methods of these
// transfers are in that table too but aren't offered as members here.
constexpr CollectionMemberRow kLinearisationMethods0000[] = {
    {"DDLin_WriteTable", "WriteTableToDevice_StdLin", ItemKind::Method},
    {"DDLin_ReadTable", "ReadTableFromDevice_StdLin", ItemKind::Method},
};

}  // namespace

// Publishes the collections under the names that references use. Each reference of kind Collection
// above needs a row here with the same spelling, or the chain from the linearisation collections
// ends in a name with no members.
std::span<const CollectionRow> CollectionRows() {
    // Static storage is required: the returned span only points at the rows, and an automatic
    // array would be gone once the function returns.
    static constexpr CollectionRow rows[] = {
        {"meas_val_unit", "MEAS_VAL_UNIT", kMeasValUnit},
        {"var_collection_level_1", "Lvl|fr|Niveau|de|Füllstand|kt|reberu", kVarCollectionLevel1},
        {"col_Linearisation", kNoLabel, kColLinearisation},
        {"DTMData", kNoLabel, kDTMData},
        {"LinearisationMenus", kNoLabel, kLinearisationMenus},
        {"LinearisationMethods", kNoLabel, kLinearisationMethods},
        {"LinearisationTables", kNoLabel, kLinearisationTables},
        {"LinearisationVariables", kNoLabel, kLinearisationVariables},
        {"LinearisationArray_00", kNoLabel, kLinearisationArray00},
        {"LinearisationMethods_00", kNoLabel, kLinearisationMethods00},
        {"LinearisationVariables_00", kNoLabel, kLinearisationVariables00},
        {"LinMenu_00", kNoLabel, kLinMenu00},
        {"LinearisationMethods_00_00", kNoLabel, kLinearisationMethods0000},
        {"LinearisationVariables_00_00", "Lin-Variables", kLinearisationVariables0000},
    };
    return rows;
}

}  // namespace dd
