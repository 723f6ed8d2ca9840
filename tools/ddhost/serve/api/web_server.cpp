/*
 * Answers the page's HTTP requests by translating them into calls on the device service and its
 * results into replies. A request first passes the guard, then Route looks for a page file, the
 * event stream or an entry of the route table, whose handler checks the parameters and calls the
 * service. Refusals are thrown as ServeError from wherever they arise and become JSON errors in
 * one place, Answer. Bind has to come before requests can be served, since it creates the guard.
 * Events take another way: a stream stays open and passes on what the hub publishes.
 */
#include "tools/ddhost/serve/api/web_server.h"

#include <cmath>
#include <optional>
#include <regex>

#include "host/jobs/input_file.h"
#include "host/jobs/json_text.h"
#include "model/host_error.h"
#include "tools/ddhost/serve/http/http_listener.h"
#include "tools/ddhost/serve/page/page.h"
#include "tools/ddhost/serve/page/page_words.h"

namespace dd::ddhost::serve {
namespace {

constexpr const char* kJson = "application/json";
// Handed to the hub as the wait for one turn of a stream's loop, so an idle stream still looks
// about twice a second whether its page has gone.
constexpr auto kEventWait = std::chrono::milliseconds(500);

HttpReply JsonReply(const Json& json, int status = 200) {
    HttpReply reply;
    reply.status = status;
    reply.contentType = kJson;
    reply.body = host::JsonText(json);
    return reply;
}

// Also given to the listener, so that errors it makes itself have the same JSON form as those made
// here.
HttpReply ErrorReply(int status, const std::string& message) { return JsonReply(Json{{"error", message}}, status); }

// The whole text must match: "de" passes, while "DE", "deu" and an empty text don't.
bool IsLanguage(const std::string& text) {
    static const std::regex twoLetters("[a-z]{2}");
    return std::regex_match(text, twoLetters);
}

// A missing language means English, but a malformed one is refused rather than replaced.
std::string Language(const HttpRequest& request) {
    const std::string language = request.Param("lang");
    if (language.empty()) return "en";
    if (!IsLanguage(language)) throw ServeError(400, ServiceMessage::MalformedLanguage, {{"name", language}});
    return language;
}

// The unlock code a download enters in the data set first, when the page
// gives one; a 400 for a text that is no code.
std::optional<std::int64_t> UnlockCodeParam(const HttpRequest& request) {
    const std::string text = request.Param("unlock");
    if (text.empty()) return std::nullopt;
    const auto number = Variant::ParseNumber(text);
    // Comparing with the floor refuses fractions: 12.5 differs from 12. The limits are inclusive,
    // so 0 and 65535 pass and 65536 doesn't. After these tests the cast below loses nothing.
    if (!number || *number != std::floor(*number) || *number < 0 || *number > 65535) {
        throw ServeError(400, ServiceMessage::UnlockCode, {{"given", text}});
    }
    return static_cast<std::int64_t>(*number);
}

// The body as a JSON object; a 400 for anything else.
Json Body(const HttpRequest& request) {
    // A POST that needs no parameters, such as an abort, may come without a body.
    const std::string text = request.body.empty() ? std::string("{}") : request.body;
    try {
        // Runs before the parse so that broken input is answered with a 400; an exception from the
        // parse itself would reach Answer as a general error and give a 500.
        host::CheckJsonInput(text);
    } catch (const host::InputFileError& error) {
        throw ServeError(400, ServiceMessage::BrokenJson, {{"problem", error.what()}});
    }
    Json body = Json::parse(text);
    // The handlers look fields up by key, so an array or a bare value stops here.
    if (!body.is_object()) throw ServeError(400, ServiceMessage::ExpectedObject);
    return body;
}

std::string Text(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) throw ServeError(400, ServiceMessage::ExpectedText, {{"key", key}});
    return it->get<std::string>();
}

// Values arrive as typed: a number from the page is taken in its shortest form.
std::string ValueText(const Json& body) {
    const auto it = body.find("value");
    if (it == body.end()) throw ServeError(400, ServiceMessage::ExpectedValue);
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    throw ServeError(400, ServiceMessage::ValueKind);
}

// The body's language comes before the query's here, and a malformed one is refused even if the
// query holds a good one.
std::string LanguageIn(const Json& body, const HttpRequest& request) {
    const auto it = body.find("lang");
    if (it == body.end()) return Language(request);
    if (!it->is_string() || !IsLanguage(it->get<std::string>())) {
        throw ServeError(400, ServiceMessage::MalformedLanguage,
                         {{"name", it->is_string() ? it->get<std::string>() : it->dump()}});
    }
    return it->get<std::string>();
}

// The language the page asked in, for its errors: the query's, else the
// body's; English when it asked in none or in no language at all.
std::string ErrorLanguage(const HttpRequest& request, const Json& body) {
    // Nothing is refused here, because this runs while an error is already being answered. A
    // malformed language falls back to English, which is also how the refusal of that language
    // gets worded.
    std::string language = request.Param("lang");
    if (language.empty() && body.contains("lang") && body["lang"].is_string()) language = body["lang"];
    return IsLanguage(language) ? language : "en";
}

// One route of the device's interface: the method, the path (a pattern
// with at most one group, handed to the handler) and what answers it. The
// body of a POST comes checked as a JSON object; others have an empty one.
using RouteHandler = HttpReply (*)(DeviceService&, const HttpRequest&, const Json& body, const std::string& group);
// Handlers are plain function pointers, so the lambdas in the table can't capture anything and get
// the service as an argument.
struct RouteEntry {
    const char* method;
    const char* path;
    RouteHandler handler;
};

// The first entry that fits both method and path answers. Entries that start a job reply 202,
// because the work goes on after the reply and its outcome arrives as an event.
const RouteEntry kRoutes[] = {
    {"GET", "/api/identity",
     [](DeviceService& service, const HttpRequest& request, const Json&, const std::string&) {
         return JsonReply(service.Identity(Language(request)));
     }},
    {"GET", "/api/words",
     [](DeviceService&, const HttpRequest& request, const Json&, const std::string&) {
         return JsonReply(PageWords(Language(request)));
     }},
    {"GET", "/api/picture/([a-z]+)",
     [](DeviceService& service, const HttpRequest&, const Json&, const std::string& which) {
         const auto bytes = service.Picture(which);
         HttpReply reply;
         reply.contentType = "image/x-icon";
         // The string serves as a byte buffer here; zero bytes in the icon are kept.
         reply.body.assign(bytes.begin(), bytes.end());
         return reply;
     }},
    {"GET", "/api/menu",
     [](DeviceService& service, const HttpRequest& request, const Json&, const std::string&) {
         return JsonReply(service.Menu(request.Param("root"), Language(request)));
     }},
    {"GET", "/api/variable/([A-Za-z0-9_]+)",
     [](DeviceService& service, const HttpRequest& request, const Json&, const std::string& name) {
         return JsonReply(service.Describe(name, Language(request)));
     }},
    {"GET", "/api/status",
     [](DeviceService& service, const HttpRequest& request, const Json&, const std::string&) {
         return JsonReply(service.Status(Language(request)));
     }},
    {"GET", "/api/table",
     [](DeviceService& service, const HttpRequest& request, const Json&, const std::string&) {
         return JsonReply(service.Table(Language(request)));
     }},
    {"GET", "/api/dataset",
     [](DeviceService& service, const HttpRequest&, const Json&, const std::string&) {
         HttpReply reply;
         reply.contentType = kJson;
         reply.body = service.DataSetText();
         // Makes the browser save the data set as a file instead of showing it.
         reply.headers.emplace_back("Content-Disposition", "attachment; filename=\"velomir-dataset.json\"");
         return reply;
     }},
    {"POST", "/api/edit",
     [](DeviceService& service, const HttpRequest& request, const Json& body, const std::string&) {
         return JsonReply(service.Edit(Text(body, "variable"), ValueText(body), LanguageIn(body, request)));
     }},
    {"POST", "/api/read",
     [](DeviceService& service, const HttpRequest& request, const Json& body, const std::string&) {
         return JsonReply(service.Read(Text(body, "menu"), LanguageIn(body, request)));
     }},
    {"POST", "/api/method",
     [](DeviceService& service, const HttpRequest& request, const Json& body, const std::string&) {
         return JsonReply(service.StartMethod(Text(body, "method"), LanguageIn(body, request)), 202);
     }},
    {"POST", "/api/prompt",
     [](DeviceService& service, const HttpRequest&, const Json& body, const std::string&) {
         const auto id = body.find("id");
         // Accepts 3 but not -1, 3.0 or "3", so the conversion to an unsigned number below can't
         // change the id.
         if (id == body.end() || !id->is_number_unsigned()) throw ServeError(400, ServiceMessage::ExpectedId);
         const std::string answer = Text(body, "answer");
         // Checked explicitly, since the comparison below would otherwise turn any misspelt answer
         // into an abort.
         if (answer != "continue" && answer != "abort") throw ServeError(400, ServiceMessage::AnswerKind);
         return JsonReply(service.Answer(id->get<std::uint64_t>(), answer == "continue"));
     }},
    {"POST", "/api/abort",
     [](DeviceService& service, const HttpRequest&, const Json&, const std::string&) {
         return JsonReply(service.Abort());
     }},
    {"POST", "/api/upload",
     [](DeviceService& service, const HttpRequest&, const Json&, const std::string&) {
         return JsonReply(service.StartUpload(), 202);
     }},
    {"POST", "/api/download",
     [](DeviceService& service, const HttpRequest& request, const Json&, const std::string&) {
         // The body is the data set itself, so the name and the unlock code travel in the query. A
         // bad code throws while the arguments are being made, before any job starts.
         const std::string name = request.Param("name");
         return JsonReply(service.StartDownload(request.body, name.empty() ? "data set" : name,
                                                UnlockCodeParam(request)),
                          202);
     }},
    {"POST", "/api/save",
     [](DeviceService& service, const HttpRequest&, const Json&, const std::string&) {
         return JsonReply(service.Save());
     }},
    {"POST", "/api/diff",
     [](DeviceService& service, const HttpRequest& request, const Json&, const std::string&) {
         // The language is taken from the query alone, since the body is the data set and its raw
         // text goes to the service.
         return JsonReply(service.Diff(request.body, Language(request)));
     }},
    {"POST", "/api/table/read",
     [](DeviceService& service, const HttpRequest&, const Json&, const std::string&) {
         return JsonReply(service.StartTableRead(), 202);
     }},
    {"POST", "/api/table/write",
     [](DeviceService& service, const HttpRequest& request, const Json& body, const std::string&) {
         // Missing points are passed on as a JSON null, leaving the service to judge them.
         return JsonReply(service.StartTableWrite(body.value("points", Json()), LanguageIn(body, request)), 202);
     }},
};

// The entry points into kRoutes, which lives as long as the program.
struct CompiledRoute {
    const RouteEntry* entry;
    std::regex pattern;
};

// The patterns are compiled once, at the first request that gets this far. The language makes that
// initialisation happen once even with several threads, and the list is only read afterwards.
const std::vector<CompiledRoute>& Routes() {
    static const std::vector<CompiledRoute> routes = [] {
        std::vector<CompiledRoute> compiled;
        for (const auto& entry : kRoutes) compiled.push_back({&entry, std::regex(entry.path)});
        return compiled;
    }();
    return routes;
}

// Handed to the listener for its replies. The policy lets the page load scripts and styles and
// open connections only from its own origin, so inline scripts don't run; images may also come
// from blob and data URLs. With no-store the browser keeps no copies, so device values aren't
// shown from its cache.
std::vector<std::pair<std::string, std::string>> SafetyHeaders() {
    return {
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
         "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'"},
    };
}

}  // namespace

// The handler captures this object, so the listener must not call it once the server is gone. Body
// size is limited here, before any parsing.
WebServer::WebServer(DeviceService& service, EventHub& events, std::string token)
    : service_(service), events_(events), token_(std::move(token)) {
    HttpListener::Limits limits;
    limits.maxBody = kMaxBody;
    listener_ = std::make_unique<HttpListener>([this](const HttpRequest& request) { return Answer(request); },
                                               ErrorReply, SafetyHeaders(), limits);
}

WebServer::~WebServer() { Stop(); }

int WebServer::Bind(const std::string& host, int port) {
    const int bound = listener_->Bind(host, port);
    // Built with the port the listener reports rather than the one asked for, as the two can
    // differ. Until this line has run, Answer replies 503.
    guard_ = std::make_unique<RequestGuard>(token_, host, bound);
    return bound;
}

void WebServer::Run() { listener_->Run(); }

void WebServer::Stop() {
    // The hub is closed first because a stream otherwise runs as long as its page stays; its loop
    // sees the closed hub after the current wait.
    events_.Close();
    if (listener_) listener_->Stop();
}

HttpReply WebServer::Answer(const HttpRequest& request) {
    if (!guard_) return ErrorReply(503, "not ready");
    // Comes before all routing, so page files and the event stream are guarded too. The token is
    // looked up in a header and in the query, as a browser's EventSource can't set headers of its
    // own.
    const auto verdict = guard_->Check(RequestFacts{request.method, request.path, request.Header("Host"),
                                                    request.Header("Origin"), request.Header("Sec-Fetch-Site"),
                                                    request.Header(kTokenHeader), request.Param("token")});
    if (!verdict.allowed()) return ErrorReply(verdict.status, verdict.reason);
    // Declared outside the try block so that the handler of a refusal can still read the language
    // from it. It stays an empty object if the failure came before the body was parsed.
    Json body = Json::object();
    try {
        return Route(request, body);
    } catch (const ServeError& error) {
        // Refusals of the service become JSON errors with their status, said
        // in the page's language.
        return ErrorReply(error.status(), error.In(ErrorLanguage(request, body)));
    } catch (const std::exception& error) {
        // Other failures keep their own text, untranslated.
        return ErrorReply(500, error.what());
    }
}

// `body` receives the body of a POST once it is found to be a JSON object.
HttpReply WebServer::Route(const HttpRequest& request, Json& body) {
    if (request.method == "GET") {
        // Page files are compared by exact path and come before the route table.
        for (const auto& file : PageFiles()) {
            if (request.path == file.path) {
                HttpReply reply;
                reply.contentType = file.contentType;
                reply.body = file.content;
                return reply;
            }
        }
        if (request.path == kEventsPath) return Events();
    }
    for (const auto& route : Routes()) {
        std::smatch match;
        // The pattern must cover the whole path, so "/api/table" doesn't catch "/api/table/read".
        // A known path with the wrong method finds no entry and ends in the 404 below.
        if (request.method == route.entry->method && std::regex_match(request.path, match, route.pattern)) {
            // Parsed only once a route is found, so a POST to an unknown path gets a 404 whatever
            // its body holds.
            if (request.method == "POST") body = Body(request);
            // The first match is the whole path and the second the group: "/api/variable/abc"
            // hands over "abc". A pattern without a group gives an empty string.
            return route.entry->handler(service_, request, body, match.size() > 1 ? match[1].str() : std::string());
        }
    }
    return ErrorReply(404, "nothing at " + request.path);
}

// The events as a text/event-stream: a greeting at once, then every event
// published from now on, until the page goes or the server stops.
HttpReply WebServer::Events() {
    HttpReply reply;
    reply.contentType = "text/event-stream";
    // Asks a proxy that honours this header to pass events on as they come instead of collecting
    // them.
    reply.headers.emplace_back("X-Accel-Buffering", "no");
    // The function runs after this method has returned and uses the server's hub, so the server
    // must outlive its open streams.
    reply.stream = [this](EventSink& sink) {
        events_.Subscribe();
        // Starting at the end means nothing is replayed: a page that connects during a job doesn't
        // get its start event.
        std::uint64_t cursor = events_.End();
        // The retry field tells the browser to reconnect 1000 ms after a break; the empty line
        // ends the greeting.
        bool open = sink.Write("retry: 1000\nevent: hello\ndata: {}\n\n");
        while (open && sink.Open()) {
            const auto messages = events_.Next(cursor, kEventWait);
            // Tested before writing, so messages fetched while the hub closes are dropped and the
            // stream ends at once.
            if (events_.closed()) break;
            for (const auto& message : messages) {
                // A failed write leaves this loop and, through open, the outer one.
                if (!(open = sink.Write(message))) break;
            }
        }
        // Pairs with Subscribe, whether the page left, a write failed or the hub was closed.
        events_.Unsubscribe();
    };
    return reply;
}

}  // namespace dd::ddhost::serve
