// Manufacturer identification codes 1 to 113, then the reserved codes 250 to
// 253. The registered codes carry a neutral text made from the code,
// "Manufacturer 17", the same in the default, French, German and Japanese
// segments (the Japanese one in Latin letters between ".b." and ".e.").

#include <array>
#include <cstddef>

#include "component/variables/hart_code_tables.h"
#include "component/variables/hart_code_texts.h"

namespace dd {
namespace {

constexpr int kFirstRegisteredCode = 1;
constexpr int kLastRegisteredCode = 113;
constexpr std::size_t kRegisteredCount = kLastRegisteredCode - kFirstRegisteredCode + 1;

// Room for "Manufacturer 113" four times with the tags and markers.
constexpr std::size_t kTextCapacity = 96;

struct CompanyText {
    std::array<char, kTextCapacity> text{};
    std::size_t length = 0;

    constexpr void Append(const char* piece) {
        while (*piece != '\0') text[length++] = *piece++;
    }
    constexpr void AppendDecimal(int value) {
        char digits[4]{};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) text[length++] = digits[--count];
    }
    constexpr void AppendName(int code) {
        Append("Manufacturer ");
        AppendDecimal(code);
    }
};

constexpr CompanyText MakeCompanyText(int code) {
    CompanyText result;
    result.AppendName(code);
    result.Append("|fr|");
    result.AppendName(code);
    result.Append("|de|");
    result.AppendName(code);
    result.Append("|kt|.b.");
    result.AppendName(code);
    result.Append(".e.");
    return result;
}

constexpr std::array<CompanyText, kRegisteredCount> kCompanyTexts = [] {
    std::array<CompanyText, kRegisteredCount> texts{};
    for (std::size_t i = 0; i < kRegisteredCount; ++i)
        texts[i] = MakeCompanyText(kFirstRegisteredCode + static_cast<int>(i));
    return texts;
}();

constexpr EnumEntry kReservedCodes[] = {
    {250, kCodeNotUsed},
    {251, kCodeNone},
    {252, kCodeUnknown},
    {253, kCodeSpecial},
};

constexpr std::array<EnumEntry, kRegisteredCount + std::size(kReservedCodes)> kCompanyIdentificationCodes = [] {
    std::array<EnumEntry, kRegisteredCount + std::size(kReservedCodes)> entries{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < kRegisteredCount; ++i)
        entries[next++] = {kFirstRegisteredCode + static_cast<int>(i), kCompanyTexts[i].text.data()};
    for (const EnumEntry& reserved : kReservedCodes) entries[next++] = reserved;
    return entries;
}();

}  // namespace

std::span<const EnumEntry> CompanyIdentificationCodes() { return kCompanyIdentificationCodes; }

}  // namespace dd
