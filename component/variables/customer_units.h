#pragma once

// The customer units of the device (parCustomerUnit and the host's local
// copy parLocalCustomerUnit_StdLin), by their HART engineering unit codes.

#include "component/variables/variable_row.h"

namespace dd {

// Unit symbols read the same in every language; only the three long
// gallon units spell their abbreviation out for German, French and Italian.
inline constexpr EnumEntry kCustomerUnitEntries[] = {
    {57, "|en|%"},
    {41, "|en|l"},
    {236, "|en|hl"},
    {43, "|en|m³"},
    {244, "|en|dm³"},
    {245, "|en|cm³"},
    {112, "|en|ft³"},
    {40, "|en|usgal"},
    {42, "|en|i gal"},
    {61, "|en|kg"},
    {62, "|en|t"},
    {63, "|en|lb"},
    {64, "|en|ton"},
    {45, "|en|m"},
    {44, "|en|ft"},
    {49, "|en|mm"},
    {47, "|en|inch"},
    {24, "|en|l/s"},
    {17, "|en|l/min"},
    {138, "|en|l/h"},
    {28, "|en|m3/s"},
    {131, "|en|m3/min"},
    {19, "|en|m3/h"},
    {26, "|en|Ft3/s"},
    {22, "|en|gal/s"},
    {16, "|en|gal/m"},
    {136, "|en|gal/hr"},
    {23, "|en|mgal/d|de|mill gal/d|fr|mill gal/d|it|mill gal/d"},
    {137, "|en|igal/s|de|imp gal/s|fr|imp gal/s|it|imp gal/s"},
    {18, "|en|igal/m"},
    {30, "|en|igal/h|de|imp gal/h|fr|imp gal/h|it|imp gal/h"},
};

}  // namespace dd
