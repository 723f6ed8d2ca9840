// The web server against what pages and other programs may send it, and
// the device's interface end to end over loopback.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "device/simulated_link.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/upload.h"
#include "tests/ddhost/serve/serve_fixture.h"
#include "tests/support/temporary_folder.h"

namespace dd::serve_testing {
namespace {

// Drives a RunningServer over loopback HTTP and judges the statuses, the JSON bodies and the
// pushed events. Each test starts a server of its own, so no edit or job carries over, while the
// steps inside a test often build on each other. Uploads, downloads, table writes and methods are
// answered with 202 and finish later as a "job" event; tests that follow such work open an
// EventReader, wait for its hello and then block in Take or JobEnd. The offline tests first upload
// a data set from a simulated link and serve that instead of a device.
struct BadRequest {
    const char* what;
    const char* method;
    std::string path;
    httplib::Headers headers;  // beside the token, unless `token` is false
    std::string body;
    // False leaves out the valid token, so that a row can send none at all or put a wrong one into
    // `headers`.
    bool token;
    int status;
};

TEST(ServerTest, BadRequestsGetAJsonErrorAndChangeNothing) {
    // The device is unlocked on purpose. On a locked one an edit that slipped past the checks
    // would still be refused as read-only, and the look at the calibration at the end would prove
    // nothing.
    RunningServer server(kUnlocked);
    // 2 << 20 is 2,097,152 bytes. The text is no JSON either, so the expected 413 shows that the
    // size is judged before the body is parsed; otherwise the row would get the 400 of broken
    // JSON.
    const std::string huge(2 << 20, 'x');
    // 400,000 opening brackets stay well below the size of `huge`, and the row expects 400, not
    // 413: the nesting itself has to be turned down, without the server running out of stack on
    // it.
    const std::string deep(400000, '[');
    // Rows about access have an otherwise sound request, so only the named fault can explain the
    // status. The foreign Origin and Host rows even carry the valid token: their 403 shows that
    // the token alone does not let a request in.
    const BadRequest cases[] = {
        {"unknown path", "GET", "/nothing/here", {}, "", true, 404},
        {"unknown interface path", "GET", "/api/nothing", {}, "", true, 404},
        {"no token", "POST", "/api/edit", {}, R"({"variable":"parEmptyCalibration","value":"11"})", false, 401},
        {"wrong token",
         "POST",
         "/api/edit",
         {{"X-DDHost-Token", std::string(64, '0')}},
         R"({"variable":"parEmptyCalibration","value":"11"})",
         false,
         401},
        {"another site's page",
         "POST",
         "/api/edit",
         {{"Origin", "http://evil.example"}},
         R"({"variable":"parEmptyCalibration","value":"11"})",
         true,
         403},
        {"a rebound name", "GET", "/api/identity", {{"Host", "evil.example"}}, "", true, 403},
        {"broken JSON", "POST", "/api/edit", {}, R"({"variable":"parEmptyCalibration",)", true, 400},
        {"JSON that is no object", "POST", "/api/edit", {}, R"(["parEmptyCalibration", 11])", true, 400},
        {"JSON nested beyond reason", "POST", "/api/edit", {}, deep, true, 400},
        {"a key twice", "POST", "/api/edit", {}, R"({"variable":"parEmptyCalibration","variable":"x"})", true, 400},
        {"value of no kind",
         "POST",
         "/api/edit",
         {},
         R"({"variable":"parEmptyCalibration","value":{"a":1}})",
         true,
         400},
        {"missing variable", "POST", "/api/edit", {}, R"({"value":"11"})", true, 400},
        {"huge body", "POST", "/api/edit", {}, huge, true, 413},
        {"unknown variable", "POST", "/api/edit", {}, R"({"variable":"noSuchThing","value":"1"})", true, 404},
        {"unknown menu", "GET", "/api/menu?root=noSuchMenu", {}, "", true, 404},
        {"method no menu offers", "POST", "/api/method", {}, R"({"method":"__ZEB__pre_download"})", true, 404},
        {"malformed language", "GET", "/api/menu?lang=english", {}, "", true, 400},
        {"prompt nobody asked", "POST", "/api/prompt", {}, R"({"id":7,"answer":"continue"})", true, 409},
        {"answer of no kind", "POST", "/api/prompt", {}, R"({"id":1,"answer":"maybe"})", true, 400},
        {"abort with nothing running", "POST", "/api/abort", {}, "{}", true, 409},
        {"data set that is no data set", "POST", "/api/download", {}, R"({"format":"other"})", true, 400},
        {"table of the wrong size",
         "POST",
         "/api/table/write",
         {},
         R"({"points":[{"level":1,"volume":1}]})",
         true,
         400},
        {"picture of nothing", "GET", "/api/picture/other", {}, "", true, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new client for each row, so that a connection the server closes after one refusal
        // cannot fail the next request.
        auto client = server.Client();
        httplib::Headers headers = c.headers;
        // httplib keeps headers in a multimap: emplace adds the token beside the row's own headers
        // and replaces nothing. A row that brings its own token header must therefore set `token`
        // to false, or both would be sent.
        if (c.token) headers.emplace("X-DDHost-Token", server.server->token());
        const auto result = std::string(c.method) == "GET"
                                ? client->Get(c.path.c_str(), headers)
                                : client->Post(c.path.c_str(), headers, c.body, "application/json");
        // The result is false when no response came at all, so a server that dropped the
        // connection or died on a body fails here and not at the status.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        const Json body = JsonOf(result);
        ASSERT_TRUE(body.is_object()) << result->body;
        ASSERT_TRUE(body.contains("error")) << result->body;
        // Messages of the JSON library's exceptions carry "json.exception" in their text. dump()
        // lets the search work whatever type the error has.
        EXPECT_EQ(body["error"].dump().find("json.exception"), std::string::npos) << "our words, not the library's";
    }
    // Nothing above reached the device: the empty calibration is as it left the factory.
    const Json menu = JsonOf(server.Get("/api/menu?root=CALIBRATION"));
    for (const auto& entry : menu["entries"]) {
        if (entry.value("name", "") == "parEmptyCalibration") {
            // The edits above tried to set 11, so a write that got through in spite of its error
            // status would show here as something other than 10.
            EXPECT_EQ(entry["value"], 10.0);
        }
    }
}

TEST(ServerTest, PageComesWithoutTokenAndTellsBrowsersToRunOnlyItsOwnCode) {
    RunningServer server;
    for (const char* path : {"/", "/app.js", "/style.css"}) {
        // Client()->Get sends no token, unlike server.Get, which adds it. That is what makes the
        // 200 prove that these paths need none.
        const auto result = server.Client()->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_NE(result->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
        EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
    }
    const auto picture = server.Get("/api/picture/device");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/x-icon");
    // The length 4 is needed because the text begins with a zero byte: without it the expected
    // string would end before its first character.
    EXPECT_EQ(picture->body.substr(0, 4), std::string("\0\0\1\0", 4));
}

// Opened in binary so that no line ends are translated, which the comparison byte for byte depends
// on. A file that cannot be opened gives an empty string and no error, so the caller has to rule
// that out before comparing.
std::string PageFileText(const std::string& name) {
    std::ifstream file(std::string(DD_PAGE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What a browser gets is the page's files as they are in the source tree,
// byte for byte, built into the program.
TEST(ServerTest, PageIsItsFilesByteForByte) {
    struct Asset {
        const char* path;
        const char* file;
        const char* contentType;
    };
    const Asset assets[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/index.html", "index.html", "text/html; charset=utf-8"},
        {"/style.css", "style.css", "text/css; charset=utf-8"},
        {"/app.js", "app.js", "text/javascript; charset=utf-8"},
    };
    RunningServer server;
    for (const auto& asset : assets) {
        const std::string expected = PageFileText(asset.file);
        ASSERT_FALSE(expected.empty()) << asset.file;
        const auto result = server.Client()->Get(asset.path);
        ASSERT_TRUE(result) << asset.path;
        EXPECT_EQ(result->get_header_value("Content-Type"), asset.contentType) << asset.path;
        // Compared inside EXPECT_TRUE, so that a mismatch prints the two names; EXPECT_EQ would
        // print both files.
        EXPECT_TRUE(result->body == expected) << asset.path << " differs from " << asset.file;
    }
}

// The page shows its built-in English until the words have come: the same
// English the server sends, so that nothing changes when they come.
TEST(ServerTest, PageBuiltInWordsAreTheServersEnglish) {
    RunningServer server;
    const Json english = JsonOf(server.Get("/api/words?lang=en"));
    const std::string page = server.Client()->Get("/")->body;
    // Group 1 is the key and group 2 the text up to the next tag; [^>]* passes over further
    // attributes. An element written <b data-word="readOnly" class="x">read-only</b> would give
    // "readOnly" and "read-only".
    const std::regex shown(R"~~(data-word="(\w+)"[^>]*>([^<]*)<)~~");
    std::size_t checked = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), shown); it != std::sregex_iterator();
         ++it, ++checked) {
        const std::string key = (*it)[1].str();
        // `english` is const, and operator[] on a const JSON object must not be given a missing
        // key. The ASSERT leaves the test before the next line could do that.
        ASSERT_TRUE(english.contains(key)) << key;
        EXPECT_EQ((*it)[2].str(), english[key].get<std::string>()) << key;
    }
    // The loop passes without comparing anything when the pattern matches nowhere, for instance
    // after a change of the markup. The lower bound turns that into a failure.
    EXPECT_GT(checked, 30u);
}

// Every word the page asks for exists in every language the host speaks,
// and the page asks for no word the server lacks.
TEST(ServerTest, PageWordsComeInEveryLanguage) {
    RunningServer server;
    const Json english = JsonOf(server.Get("/api/words?lang=en"));
    ASSERT_TRUE(english.is_object());
    const std::string page = server.Client()->Get("/")->body + server.Client()->Get("/app.js")->body;
    // Finds keys in two spellings: data-word="key" in the markup and word('key' in the script.
    // Only keys written out in single quotes are seen in the script; one put together while the
    // page runs, or set in double quotes, is not checked here.
    const std::regex asked(R"~~((?:data-word="|word\(')(\w+))~~");
    std::size_t checked = 0;
    // The iterators point into `page`, so the joined text has to be a named string that outlives
    // the loop and not a temporary.
    for (auto it = std::sregex_iterator(page.begin(), page.end(), asked); it != std::sregex_iterator();
         ++it, ++checked) {
        EXPECT_TRUE(english.contains((*it)[1].str())) << (*it)[1].str();
    }
    EXPECT_GT(checked, 40u);
    for (const char* language : {"de", "fr", "it", "es", "nl"}) {
        const Json words = JsonOf(server.Get(std::string("/api/words?lang=") + language));
        // Equal sizes and every English key present together mean the same set of keys: a leftover
        // word in a translation fails here, a missing one fails at `contains` below.
        ASSERT_EQ(words.size(), english.size()) << language;
        for (const auto& [key, text] : english.items()) {
            ASSERT_TRUE(words.contains(key)) << language << " " << key;
            EXPECT_FALSE(words[key].get<std::string>().empty()) << language << " " << key;
            // Every "{field}" of the English text is in the translation.
            const std::string englishText = text.get<std::string>();
            const std::regex field(R"(\{\w+\})");
            // A text such as "{count} of {total}" gives two matches, and the translation must hold
            // both as they are spelled, though in any order. The iterator refers to englishText,
            // so that copy has to live as long as the loop.
            for (auto f = std::sregex_iterator(englishText.begin(), englishText.end(), field);
                 f != std::sregex_iterator(); ++f) {
                EXPECT_NE(words[key].get<std::string>().find(f->str()), std::string::npos) << language << " " << key;
            }
        }
    }
    EXPECT_EQ(JsonOf(server.Get("/api/words?lang=de"))["tabParameters"], "Parameter");
    EXPECT_EQ(JsonOf(server.Get("/api/words?lang=de"))["readOnly"], "schreibgeschützt");
    EXPECT_EQ(JsonOf(server.Get("/api/words?lang=nl"))["readFromDevice"], "Uit apparaat lezen");
    EXPECT_EQ(JsonOf(server.Get("/api/words?lang=sv"))["readFromDevice"], "Read from device")
        << "English where the host has no words";
}

TEST(ServerTest, IdentityAndTreesFollowTheLanguage) {
    RunningServer server;
    const Json identity = JsonOf(server.Get("/api/identity"));
    EXPECT_EQ(identity["deviceName"], "Velomir M / KVT 2xx / V2.00");
    EXPECT_EQ(identity["root"], "root_menu");
    EXPECT_EQ(identity["deviceId"], 661443);
    EXPECT_NE(std::find(identity["languages"].begin(), identity["languages"].end(), "de"), identity["languages"].end());
    EXPECT_NE(std::find(identity["menus"].begin(), identity["menus"].end(), "menu_Diagnosis"), identity["menus"].end());

    // The language comes with each request and not from the server's start, so one server answers
    // both trees.
    const Json english = JsonOf(server.Get("/api/menu?root=device_data&lang=en"));
    const Json german = JsonOf(server.Get("/api/menu?root=device_data&lang=de"));
    EXPECT_EQ(english["label"], "Device data");
    EXPECT_EQ(german["label"], "Gerätedaten");

    // The factory locks the device: its settings show read-only, measured values always.
    const Json calibration = JsonOf(server.Get("/api/menu?root=CALIBRATION"));
    std::map<std::string, Json> entries;
    // Keyed by name, so that the checks do not depend on the order of the menu. A name the menu
    // lacks yields a null entry through operator[], and the comparison of its unit or text then
    // fails.
    for (const auto& entry : calibration["entries"]) entries[entry.value("name", "")] = entry;
    EXPECT_EQ(entries["parEmptyCalibration"]["unit"], "m");
    // The text is the display form, padded on the left: three blanks and "10.000" make nine
    // characters. The value itself travels apart from it as a number, which is why the first test
    // compares with 10.0.
    EXPECT_EQ(entries["parEmptyCalibration"]["text"], "   10.000");
    EXPECT_TRUE(entries["parEmptyCalibration"].value("readOnly", false));
    EXPECT_TRUE(entries["parMeasuredValue"].value("readOnly", false));
    EXPECT_TRUE(entries["parTankShape"].value("enumerated", false));

    const Json unit = JsonOf(server.Get("/api/variable/parDistanceUnit"));
    ASSERT_TRUE(unit.contains("entries"));
    EXPECT_EQ(unit["entries"][0]["text"], "m");
    const Json calibrationHelp = JsonOf(server.Get("/api/variable/parEmptyCalibration?lang=de"));
    EXPECT_FALSE(calibrationHelp["help"].get<std::string>().empty());
    // `max` is a list, and its first item is the limit that edits are held to: the refusals in the
    // tests below name the same maximum of 20.
    EXPECT_EQ(calibrationHelp["max"][0], 20.0);
}

// The status view decodes as `ddhost status` does: the status bytes and the
// present and previous error, "no error" where nothing is set.
TEST(ServerTest, StatusShowsTheStatusBytesAndTheErrors) {
    RunningServer server(kUnlocked);
    const Json status = JsonOf(server.Get("/api/status"));
    std::map<std::string, Json> byName;
    for (const auto& item : status["status"]) byName[item["variable"]] = item;
    for (const char* name : {"device_status", "parActualError", "parLastError"}) {
        // Counted first because operator[] would add a null entry for a missing name and hide that
        // the server never sent it.
        ASSERT_EQ(byName.count(name), 1u) << name << ": " << status.dump();
        EXPECT_EQ(byName[name]["text"], "no error") << name;
        EXPECT_EQ(byName[name]["clear"], true) << name;
    }
}

TEST(ServerTest, EditsAreCheckedWrittenAndWhatTheyChangeIsReadAgain) {
    // Started without kUnlocked, so the first step meets the factory's lock and the second lifts
    // it by an ordinary edit. The later steps need that order: before the unlock, even the value
    // in range would be refused.
    RunningServer server;
    struct Step {
        const char* what;
        const char* variable;
        const char* value;
        bool written;
        const char* refusalPart;
    };
    const Step steps[] = {
        {"locked device", "parEmptyCalibration", "12", false, "read-only"},
        {"unlock", "parOperationCode", "412", true, ""},
        {"in range", "parEmptyCalibration", "12", true, ""},
        {"above the range", "parEmptyCalibration", "999", false, "maximum"},
        {"not a number", "parEmptyCalibration", "twelve", false, ""},
        {"no entry", "parDistanceUnit", "banana", false, "entries"},
        {"an entry by its text", "parDistanceUnit", "ft", true, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto result = server.Post("/api/edit", Json{{"variable", step.variable}, {"value", step.value}});
        ASSERT_TRUE(result);
        // A refused value is still a 200: the request was understood, and `written` with `refusal`
        // tells how it ended. Error statuses are for requests that cannot be carried out as such,
        // for example 400 for broken JSON, 404 for an unknown variable and 409 while a job has the
        // device.
        EXPECT_EQ(result->status, 200);
        const Json edit = JsonOf(result);
        EXPECT_EQ(edit["written"], step.written) << result->body;
        if (!step.written) {
            EXPECT_NE(edit.value("refusal", "").find(step.refusalPart), std::string::npos) << result->body;
        }
    }
    // The value may be a JSON number as well as text. This variable is chosen because others
    // depend on it.
    const Json edit = JsonOf(server.Post("/api/edit", Json{{"variable", "parLevelUllageMode"}, {"value", 1}}));
    ASSERT_EQ(edit["written"], true);
    std::set<std::string> refreshed;
    // `refreshed` lists the variables whose shown state the page must renew after the edit. It may
    // hold more than the two asked for below, so the test looks for members and does not compare
    // the whole list.
    for (const auto& entry : edit["refreshed"]) refreshed.insert(entry["name"].get<std::string>());
    EXPECT_TRUE(refreshed.count("parLinearisation"));
    EXPECT_TRUE(refreshed.count("parCustomerUnit"));
}

TEST(ServerTest, RefusalsAndTheServicesErrorsComeInThePagesLanguage) {
    RunningServer server(kUnlocked);
    // Here the language stands in both the query and the body. The rows below give it in the query
    // alone, and the table write test gives it in the body alone.
    const Json german = JsonOf(
        server.Post("/api/edit?lang=de", Json{{"variable", "parEmptyCalibration"}, {"value", "999"}, {"lang", "de"}}));
    EXPECT_EQ(german["written"], false);
    EXPECT_EQ(german["refusal"], "999 liegt über dem Maximum 20 von Abgleich leer");
    const Json english = JsonOf(server.Post("/api/edit", Json{{"variable", "parEmptyCalibration"}, {"value", "999"}}));
    // Without a language the refusal names the variable as parEmptyCalibration, while the German
    // one above uses its label, "Abgleich leer".
    EXPECT_EQ(english["refusal"], "999 is above the maximum 20 of parEmptyCalibration");

    struct Case {
        std::string path;
        const char* body;  // nullptr for a GET
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"/api/variable/noSuchThing?lang=fr", nullptr, 404, "aucune variable nommée 'noSuchThing'"},
        {"/api/variable/noSuchThing", nullptr, 404, "no variable named 'noSuchThing'"},
        {"/api/menu?root=noSuchMenu&lang=it", nullptr, 404, "nessun menu di nome 'noSuchMenu'"},
        {"/api/abort?lang=es", "{}", 409, "no hay ninguna tarea en curso"},
        {"/api/edit?lang=de", R"({"variable":"parEmptyCalibration",)", 400, "fehlerhaftes JSON: "},
        {"/api/abort?lang=nl", "{}", 409, "er loopt geen taak"},
        {"/api/abort?lang=sv", "{}", 409, "no job is running"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Posted through the plain client because server.Post takes a Json value and could not
        // send the row with broken JSON.
        const auto result =
            c.body ? server.Client()->Post(c.path.c_str(), server.TokenHeader(), c.body, "application/json")
                   : server.Get(c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // rfind with position 0 tries only the start of the text, so 0 means "begins with". That
        // lets the German row for broken JSON name the server's own words and leave out the detail
        // that follows the colon.
        EXPECT_EQ(JsonOf(result).value("error", "").rfind(c.error, 0), 0u) << result->body;
    }
}

TEST(ServerTest, MethodPromptsAreEventsAnsweredByThePage) {
    struct Case {
        const char* what;
        std::string answer;  // "continue", "abort", or "" to press the abort button
        std::string end;
    };
    const Case cases[] = {
        {"continue", "continue", "ok"}, {"abort at the prompt", "abort", "aborted"}, {"abort button", "", "aborted"}};
    // One server and one event stream serve all three rounds, so each round must see its job end
    // before the next begins: a start while a method still runs would not get its 202.
    RunningServer server;
    EventReader events(server);
    // The hello shows that the stream is open. Without this wait the first prompt could be sent
    // while nobody listens yet.
    ASSERT_TRUE(events.WaitListening());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = server.Post("/api/method", Json{{"method", "Reset_Config_changed_Flag"}});
        ASSERT_TRUE(started);
        ASSERT_EQ(started->status, 202) << started->body;
        const Json prompt = events.Take("prompt");
        ASSERT_TRUE(prompt.is_object());
        EXPECT_NE(prompt["text"].get<std::string>().find("Config Changed Flag"), std::string::npos);

        // While the method waits for the person, the device belongs to it.
        const auto busy = server.Post("/api/edit", Json{{"variable", "parOperationCode"}, {"value", "412"}});
        ASSERT_TRUE(busy);
        EXPECT_EQ(busy->status, 409);

        // The answer carries the id of the prompt it belongs to; an id nobody asked about gets
        // 409, as the first test shows. The abort button needs no id, since it ends the running
        // job and not a certain question.
        const auto answered = c.answer.empty()
                                  ? server.Post("/api/abort", Json::object())
                                  : server.Post("/api/prompt", Json{{"id", prompt["id"]}, {"answer", c.answer}});
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->status, 200) << answered->body;
        // Taking the end also drops every event before it, so the next round cannot mistake this
        // round's prompt for its own.
        const Json end = JobEnd(events, "method");
        EXPECT_EQ(end["end"], c.end) << end.dump();
        if (c.end == "aborted") {
            EXPECT_EQ(end["by"], "user");
        }
    }
}

TEST(ServerTest, UploadDiffAndDownloadWithProgressAndVerdicts) {
    RunningServer server(kUnlocked);
    EventReader events(server);
    ASSERT_TRUE(events.WaitListening());
    ASSERT_EQ(server.Post("/api/upload", Json::object())->status, 202);
    const Json uploaded = JobEnd(events, "upload");
    ASSERT_EQ(uploaded["end"], "ok") << uploaded.dump();
    // Count looks at every event ever seen, so the progress events that JobEnd passed over and
    // dropped are still counted.
    EXPECT_GT(events.Count("progress"), 10u);

    const auto dataSet = server.Get("/api/dataset");
    ASSERT_TRUE(dataSet);
    auto file = host::ParseDataSetFile(dataSet->body);
    EXPECT_EQ(file.values.at("parEmptyCalibration").AsReal(), 10.0);
    // The command line's upload summary, from the same report: the device, what was read, the methods that
    // ran, the steps and the wire's figures.
    EXPECT_EQ(uploaded["variables"], file.values.size());
    // The event and the file are two views of one upload, so they are compared with each other and
    // not with fixed numbers. Only `values` goes into the count of variables; the host's own
    // values stand apart in hostLocal.
    EXPECT_EQ(uploaded["device"]["deviceId"], file.device.deviceId) << uploaded.dump();
    EXPECT_GT(uploaded["stepsSent"], 0);
    EXPECT_LE(uploaded["stepsSent"], uploaded["stepsPlanned"]);
    EXPECT_FALSE(uploaded["methods"].empty());
    for (const char* figure : {"transactions", "bytes", "wireSeconds"}) EXPECT_GT(uploaded[figure], 0) << figure;
    // Reals in their short text, the host's values apart: the device sees
    // no difference to what it gave.
    EXPECT_NE(dataSet->body.find("\"parBlockingDistance\": 0.3,"), std::string::npos);
    EXPECT_TRUE(file.hostLocal.count("IsOnline"));
    // The body goes back as the very text the server gave, not parsed and written anew. The empty
    // list thus shows that shortened reals such as 0.3 still count as equal to what the server
    // holds.
    const Json same =
        JsonOf(server.Client()->Post("/api/diff", server.TokenHeader(), dataSet->body, "application/json"));
    EXPECT_EQ(same["differences"], Json::array()) << same.dump();

    file.values["parEmptyCalibration"] = Variant(13.0);
    const Json diff = JsonOf(
        server.Client()->Post("/api/diff", server.TokenHeader(), host::FormatDataSetFile(file), "application/json"));
    ASSERT_EQ(diff["differences"].size(), 1u) << diff.dump();
    EXPECT_EQ(diff["differences"][0]["name"], "parEmptyCalibration");
    // `here` is the side the server holds and `file` the posted data set: 10 was uploaded, and 13
    // was set in the copy above.
    EXPECT_EQ(diff["differences"][0]["here"], "   10.000");
    EXPECT_EQ(diff["differences"][0]["file"], "   13.000");
    EXPECT_EQ(diff["differences"][0]["unit"], "m");
    EXPECT_EQ(diff["differences"][0]["fileUnit"], "m");

    // A file in feet: the distance unit is a setting that differs, and each
    // side's distances show under that side's own unit.
    auto feet = file;
    feet.values["parDistanceUnit"] = Variant(44);
    // 32.808 ft is 10 m (10 / 0.3048), the same distance the server holds. It must be listed all
    // the same: the comparison does not convert between units, which is why each side has to show
    // its own.
    feet.values["parEmptyCalibration"] = Variant(32.808);
    const Json inFeet = JsonOf(
        server.Client()->Post("/api/diff", server.TokenHeader(), host::FormatDataSetFile(feet), "application/json"));
    // How many settings differ is left open here, unlike in the diff before; the map picks out the
    // two that matter.
    std::map<std::string, Json> byName;
    for (const auto& difference : inFeet["differences"]) byName[difference["name"]] = difference;
    ASSERT_EQ(byName.count("parDistanceUnit"), 1u) << inFeet.dump();
    ASSERT_EQ(byName.count("parEmptyCalibration"), 1u) << inFeet.dump();
    EXPECT_EQ(byName["parEmptyCalibration"]["unit"], "m");
    EXPECT_EQ(byName["parEmptyCalibration"]["fileUnit"], "ft");
    EXPECT_EQ(byName["parEmptyCalibration"]["file"], "   32.808");

    // A value out of range is refused before anything is sent.
    auto bad = file;
    // 999 lies above the maximum of 20. The refusal has to be the direct answer to the request and
    // not a job that fails later.
    bad.values["parEmptyCalibration"] = Variant(999.0);
    const auto refused =
        server.Client()->Post("/api/download", server.TokenHeader(), host::FormatDataSetFile(bad), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("nothing was written"), std::string::npos) << refused->body;

    // `feet` and `bad` were copies, so `file` still holds 13 m, which is within the range and
    // differs from the device's 10.
    const auto accepted =
        server.Client()->Post("/api/download", server.TokenHeader(), host::FormatDataSetFile(file), "application/json");
    ASSERT_EQ(accepted->status, 202) << accepted->body;
    const Json downloaded = JobEnd(events, "download");
    // Only the presence of the verdict is asked for here; the next test checks its value.
    EXPECT_TRUE(downloaded.contains("download")) << downloaded.dump();
    EXPECT_GT(downloaded.value("written", 0), 0) << downloaded.dump();
}

// The browser's download is judged as the command line's: a data set whose
// unlock code does not open the device is refused before anything is sent
// unless the page gives a code, and the job's end carries the summary the
// command line prints, with the one verdict.
TEST(ServerTest, DownloadTakesTheCommandLinesChecksAndSummary) {
    RunningServer server(kUnlocked);
    EventReader events(server);
    ASSERT_TRUE(events.WaitListening());
    ASSERT_EQ(server.Post("/api/upload", Json::object())->status, 202);
    ASSERT_EQ(JobEnd(events, "upload")["end"], "ok");
    auto file = host::ParseDataSetFile(server.Get("/api/dataset")->body);
    // The data set just read would open the device. Changing this value makes it one that does
    // not, which the first refusal below depends on.
    file.values["parOperationCodeOffP"] = Variant(0);
    const std::string locked = host::FormatDataSetFile(file);
    const auto post = [&](const std::string& query) {
        return server.Client()->Post(("/api/download" + query).c_str(), server.TokenHeader(), locked,
                                     "application/json");
    };

    struct Refused {
        std::string query;
        int status;
        const char* says;
    };
    // The first row is a sound request that does not fit the device, hence 409; the other two are
    // malformed, hence 400. '4l2' has a letter l in the middle, and a reader that stops at the
    // first non-digit would take it for 4. 70000 is a whole number but above 65535; cut to sixteen
    // bits it would become 4464.
    for (const Refused& c : {Refused{"", 409, "does not unlock the device"},
                             Refused{"?unlock=4l2", 400, "the unlock code '4l2' is no whole number"},
                             Refused{"?unlock=70000", 400, "from 0 to 65535"}}) {
        SCOPED_TRACE(c.query);
        const auto refused = post(c.query);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, c.status) << refused->body;
        EXPECT_NE(refused->body.find(c.says), std::string::npos) << refused->body;
    }
    // The upload accounts for both events, one of them its end. A third would mean that a refused
    // request had started a job after all.
    EXPECT_EQ(events.Count("job"), 2u) << "no download started";

    // The same text that was refused above is accepted once the query gives 412, the code in
    // kUnlocked. The name has no part in the check; it comes back as `file` in the summary.
    const auto accepted = post("?unlock=412&name=asfound.json");
    ASSERT_EQ(accepted->status, 202) << accepted->body;
    const Json end = JobEnd(events, "download");
    EXPECT_EQ(end["end"], "ok") << end.dump();
    EXPECT_EQ(end["download"], "ok") << end.dump();
    EXPECT_EQ(end["file"], "asfound.json");
    EXPECT_EQ(end["leftOut"], Json::array());
    EXPECT_EQ(end["refusedByDevice"], Json::array());
    EXPECT_EQ(end["complaints"], Json::array());
    for (const char* key : {"dataSetDevice", "device", "verdict", "methods", "written", "notWritable", "warnings",
                            "deviceLock", "transactions"}) {
        EXPECT_TRUE(end.contains(key)) << key << " in " << end.dump();
    }
}

TEST(ServerTest, TrendIsPushedWhilePagesListenAndMoves) {
    RunningServer server;
    EventReader events(server);
    ASSERT_TRUE(events.WaitListening());
    const Json first = events.Take("trend");
    Json last;
    // Take drops what it returns and all before it, so each call yields a later push than the
    // last. At the fixture's interval of 100 ms the three take roughly 0.3 s; the comparisons
    // below ask only for growth, so that a slow machine does not fail them.
    for (int i = 0; i < 3; ++i) last = events.Take("trend");
    ASSERT_TRUE(first.is_object());
    ASSERT_TRUE(last.is_object());
    EXPECT_GT(last["sequence"].get<int>(), first["sequence"].get<int>());
    EXPECT_EQ(first["values"][0]["name"], "parMeasuredValue");
    EXPECT_GT(last["seconds"].get<double>(), first["seconds"].get<double>());
    EXPECT_NE(last["values"][1]["value"], first["values"][1]["value"]);  // the distance moves with the tank
}

TEST(ServerTest, TableMethodOfTheMenuReportsItsPoints) {
    RunningServer server(kUnlocked);
    EventReader events(server);
    ASSERT_TRUE(events.WaitListening());
    ASSERT_EQ(server.Post("/api/method", Json{{"method", "ReadTableFromDevice_StdLin"}})->status, 202);
    // Must come before JobEnd, which would drop the progress events standing in front of the job's
    // end. The predicate passes over the smaller counts until all 32 points of the table are done.
    const Json last = events.Take("progress", [](const Json& p) { return p.value("done", 0) == 32; });
    EXPECT_EQ(last.value("total", 0), 32) << last.dump();
    EXPECT_EQ(JobEnd(events, "method")["end"], "ok");
}

TEST(ServerTest, StatusAndTableViews) {
    RunningServer server;
    const Json status = JsonOf(server.Get("/api/status"));
    ASSERT_GE(status["status"].size(), 2u);
    EXPECT_EQ(status["status"][0]["variable"], "device_status");
    EXPECT_EQ(status["clear"], true) << "as ddhost status says it";
    for (const auto& entry : status["status"]) {
        // Only an entry that is clear has a fixed text. One that is set may say anything, as long
        // as it says something.
        if (entry["clear"].get<bool>()) {
            EXPECT_EQ(entry["text"], "no error");
        }
        EXPECT_FALSE(entry["text"].get<std::string>().empty());
    }
    const Json table = JsonOf(server.Get("/api/table"));
    EXPECT_EQ(table["points"].size(), 32u);
}

// A table with refused points is not written, and the page hears why in its
// language; a good table is written by the description's method.
TEST(ServerTest, TableWriteRefusesPointsInThePagesLanguageAndWritesAGoodTable) {
    RunningServer server(kUnlocked);
    EventReader events(server);
    ASSERT_TRUE(events.WaitListening());
    Json points = Json::array();
    // Levels run from 0 to 15.5 and volumes from 0 to 62, all different from point to point, so a
    // table written in the wrong order or only in part can be told from the right one.
    for (int i = 0; i < 32; ++i) points.push_back(Json{{"level", i * 0.5}, {"volume", i * 2.0}});
    Json refused = points;
    // Two points exceed the maximum of 37000, so the message has to quote the first, 40000, and
    // merely count the second as "1 more".
    refused[7]["level"] = 40000.0;
    refused[9]["level"] = 50000.0;
    const auto english = server.Post("/api/table/write", Json{{"points", refused}});
    ASSERT_TRUE(english);
    // 422 sets a table of the right size with refused points apart from one of the wrong size,
    // which gets 400 in the first test.
    EXPECT_EQ(english->status, 422);
    const std::string englishText = JsonOf(english).value("error", "");
    EXPECT_EQ(englishText.rfind("point ", 0), 0u) << englishText;
    EXPECT_NE(englishText.find("40000 is above the maximum 37000"), std::string::npos) << englishText;
    EXPECT_NE(englishText.find(" (and 1 more)"), std::string::npos) << englishText;
    const std::string german =
        JsonOf(server.Post("/api/table/write", Json{{"points", refused}, {"lang", "de"}})).value("error", "");
    EXPECT_EQ(german.rfind("Punkt ", 0), 0u) << german;
    EXPECT_NE(german.find("40000 liegt über dem Maximum 37000"), std::string::npos) << german;
    EXPECT_NE(german.find(" (und 1 weitere)"), std::string::npos) << german;

    const auto written = server.Post("/api/table/write", Json{{"points", points}});
    ASSERT_EQ(written->status, 202) << written->body;
    // 202 says only that the job was taken on. The table may be read back once the job has ended;
    // before that the device belongs to it.
    EXPECT_EQ(JobEnd(events, "table-write")["end"], "ok");
    const Json table = JsonOf(server.Get("/api/table"));
    ASSERT_EQ(table["points"].size(), 32u);
    // The last point, 31 * 2.0 = 62, shows that the writing went through to the end of the table.
    EXPECT_EQ(table["points"][31]["volume"], 62.0) << table.dump();
}

TEST(ServerTest, OfflineShowsTheOfflineTreeAndKeepsEditsInTheDataSet) {
    auto link = std::make_shared<device::SimulatedLink>();
    // Set before the session opens and the upload reads it, so that the data set describes an
    // unlocked device, as kUnlocked does for the servers online.
    link->device().memory().Set("parOperationCode", Variant(412));
    host::OnlineSession device(link);
    const auto file = host::Upload(device.host(), device.connection()).dataSet;
    RunningServer server(file);
    const Json identity = JsonOf(server.Get("/api/identity"));
    EXPECT_EQ(identity["online"], false);
    EXPECT_EQ(identity["root"], "offline_root_menu");
    EXPECT_EQ(JsonOf(server.Get("/api/menu"))["name"], "offline_root_menu");

    // The range is checked offline too: 999 is refused by the data set's own description, with no
    // device to ask.
    const Json refused = JsonOf(server.Post("/api/edit", Json{{"variable", "parEmptyCalibration"}, {"value", "999"}}));
    EXPECT_EQ(refused["written"], false);
    const Json taken = JsonOf(server.Post("/api/edit", Json{{"variable", "parEmptyCalibration"}, {"value", "11.5"}}));
    EXPECT_EQ(taken["written"], true) << taken.dump();
    // Read back through /api/dataset, which shows that the edit reached the data set a page would
    // download and not only the answer to the edit.
    EXPECT_EQ(host::ParseDataSetFile(server.Get("/api/dataset")->body).values.at("parEmptyCalibration").AsReal(), 11.5);

    // What the edit actions change beside the value goes into the data set
    // too, and the page is told to show it anew.
    const Json agitator = JsonOf(server.Post("/api/edit", Json{{"variable", "parProcessCondition"}, {"value", "3"}}));
    ASSERT_EQ(agitator["written"], true) << agitator.dump();
    bool dampingShown = false;
    // Gathered over the whole list, since neither the order nor the number of refreshed variables
    // is fixed.
    for (const auto& variable : agitator["refreshed"]) dampingShown |= variable["name"] == "parOutputDamping";
    EXPECT_TRUE(dampingShown) << agitator.dump();
    const auto edited = host::ParseDataSetFile(server.Get("/api/dataset")->body);
    EXPECT_EQ(edited.values.at("parProcessCondition").ToInteger(), 3);
    EXPECT_DOUBLE_EQ(edited.values.at("parOutputDamping").ToReal(), 5.0);

    // These paths exist but need a device, so the answer is 409 and not the 404 of an unknown
    // path.
    for (const char* path : {"/api/upload", "/api/table/read"}) {
        EXPECT_EQ(server.Post(path, Json::object())->status, 409) << path;
    }
}

// Offline edits stay in the page's data set, said "not saved", until Save
// writes them to the file the data set came from.
TEST(ServerTest, OfflineEditsAreSavedToTheirFileOnlyWhenAsked) {
    auto link = std::make_shared<device::SimulatedLink>();
    link->device().memory().Set("parOperationCode", Variant(412));
    host::OnlineSession device(link);
    dd::testing::TemporaryFolder folder;
    const std::string path = folder.File("tank7.json");
    host::WriteDataSetFile(path, host::Upload(device.host(), device.connection()).dataSet);
    // The file's bytes before any edit, to tell later whether anything touched it.
    const std::string original = dd::testing::ReadAll(path);
    // The path is given twice: the data set read from it is what the server shows, and the second
    // argument is where Save writes.
    RunningServer server(host::ReadDataSetFile(path), path);
    EXPECT_EQ(JsonOf(server.Get("/api/identity"))["unsaved"], false);

    const Json taken = JsonOf(server.Post("/api/edit", Json{{"variable", "parProcessCondition"}, {"value", "3"}}));
    ASSERT_EQ(taken["written"], true) << taken.dump();
    EXPECT_EQ(taken["unsaved"], true);
    EXPECT_EQ(JsonOf(server.Get("/api/identity"))["unsaved"], true);
    EXPECT_EQ(dd::testing::ReadAll(path), original) << "nothing is written before Save";

    const Json saved = JsonOf(server.Post("/api/save", Json::object()));
    EXPECT_EQ(saved["saved"], path);
    EXPECT_EQ(JsonOf(server.Get("/api/identity"))["unsaved"], false);
    // Read from the disk and not through /api/dataset, which would show the edit even if Save had
    // written nothing.
    const auto file = host::ReadDataSetFile(path);
    EXPECT_EQ(file.values.at("parProcessCondition").ToInteger(), 3);
    // The damping was never edited by hand: it changed along with the process condition, and Save
    // has to keep such changes too.
    EXPECT_DOUBLE_EQ(file.values.at("parOutputDamping").ToReal(), 5.0);
}

TEST(ServerTest, SaveIsOnlyForADataSetOpenedOffline) {
    // Without arguments the fixture goes online with the simulated transmitter, so there is no
    // file for Save. The 409 says that the request does not fit the present state, as for an abort
    // with nothing running.
    RunningServer server;
    const auto refused = server.Post("/api/save", Json::object());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 409);
    EXPECT_NE(refused->body.find("only a data set file opened offline is saved here"), std::string::npos);
}

}  // namespace
}  // namespace dd::serve_testing
