// ddhost status: the device's status read now and decoded: the bits set in
// the HART status byte and the transmitter-specific status bytes, and the
// present and previous error, each with the description's text.

#include <iostream>

#include "host/jobs/device_observation.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/app/status_json.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {

int RunStatus(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("status takes no words, only options");
    const std::string language = LanguageOption(arguments);
    auto session = OpenDevice(arguments);
    auto& host = session->host();
    RequireDescribedLanguage(host, language);
    AnswerPrompts(host, arguments.Flag("--yes"));

    const auto variables = host::StatusVariables(host);
    const auto report = session->reader().Read(variables);
    int exitCode = 0;
    for (const auto& refusal : report.refusals) {
        std::cerr << "ddhost status: not read: " << refusal << "\n";
        exitCode = 1;
    }
    const auto items = host::DescribeStatus(host, variables, language);
    if (arguments.Flag("--text")) {
        std::size_t width = 0;
        for (const auto& item : items) width = std::max(width, item.label.size());
        for (const auto& item : items) {
            const std::string pad(width - item.label.size() + 2, ' ');
            if (item.bits.empty()) {
                std::cout << item.label << pad << item.text << "\n";
                continue;
            }
            for (std::size_t i = 0; i < item.bits.size(); ++i) {
                std::cout << (i == 0 ? item.label + pad : std::string(width + 2, ' ')) << item.bits[i].text << "\n";
            }
        }
    } else {
        std::cout << JsonLine(app::StatusJson(items));
    }
    return exitCode;
}

}  // namespace dd::ddhost
