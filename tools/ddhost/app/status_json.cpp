/*
 * Turns the status items into one JSON object, in their given order, and combines their clear
 * flags into an overall one.
 */
#include "tools/ddhost/app/status_json.h"

namespace dd::ddhost::app {

Json StatusJson(const std::vector<host::StatusItem>& items) {
    // Starts true, so an empty list counts as clear, while a single item that is not clear makes
    // the whole false.
    bool clear = true;
    Json list = Json::array();
    for (const auto& item : items) {
        clear = clear && item.clear;
        Json json{{"variable", item.variable},
                  {"label", item.label},
                  {"value", item.value},
                  {"text", item.text},
                  {"clear", item.clear}};
        // Items without set bits get no "bits" key, rather than an empty array.
        if (!item.bits.empty()) {
            Json bits = Json::array();
            for (const auto& bit : item.bits) bits.push_back(Json{{"bit", bit.bit}, {"text", bit.text}});
            json["bits"] = std::move(bits);
        }
        list.push_back(std::move(json));
    }
    return Json{{"status", std::move(list)}, {"clear", clear}};
}

}  // namespace dd::ddhost::app
