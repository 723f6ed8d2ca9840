/*
 * Serves a page, a JSON interface to a DeviceService and a stream of server-sent events over HTTP.
 * The constructor registers the routes; Bind then takes the port and creates the request guard,
 * and Run blocks in the accept loop until Stop is called from another thread. A request passes the
 * guard first and its route second. The /api handlers, except the event stream, run inside
 * Guarded, which turns exceptions into JSON errors. POST handlers pass their body through Body
 * before they call the service, and handlers that only start a job answer 202.
 */
#include "tools/ddhost/serve/web_server.h"

#include <httplib.h>

#include <regex>

#include "frame/host/host_error.h"
#include "host/input_file.h"
#include "host/json_text.h"
#include "tools/ddhost/serve/page.h"

namespace dd::ddhost::serve {
namespace {

constexpr const char* kJson = "application/json";
// Upper bound on one wait for events. It also bounds how long an idle stream takes to notice that
// its client has gone, since the provider looks at the sink only between waits.
constexpr auto kEventWait = std::chrono::milliseconds(500);

void SendJson(httplib::Response& response, const Json& json, int status = 200) {
    response.status = status;
    response.set_content(host::JsonText(json), kJson);
}

void SendError(httplib::Response& response, int status, const std::string& message) {
    SendJson(response, Json{{"error", message}}, status);
}

// Strict reading of the query's lang: absent or empty gives "en", "de" passes, "DE" and "deu" are
// refused with 400. The regex is static so that it is compiled once, not for each request.
std::string Language(const httplib::Request& request) {
    const std::string language = request.get_param_value("lang");
    if (language.empty()) return "en";
    static const std::regex twoLetters("[a-z]{2}");
    if (!std::regex_match(language, twoLetters))
        throw ServeError(400, ServiceMessage::MalformedLanguage, {{"name", language}});
    return language;
}

// The body as a JSON object; a 400 for anything else.
Json Body(const httplib::Request& request) {
    // An empty body counts as {}, so that a POST without parameters need not send one.
    const std::string text = request.body.empty() ? std::string("{}") : request.body;
    try {
        // The check runs before the parse so that broken input becomes a 400 carrying the
        // problem's text. An exception from Json::parse itself is no ServeError and would leave
        // Guarded as a 500.
        host::CheckJsonInput(text);
    } catch (const host::InputFileError& error) {
        throw ServeError(400, ServiceMessage::BrokenJson, {{"problem", error.what()}});
    }
    Json body = Json::parse(text);
    // Arrays, strings and bare numbers are valid JSON too, but the callers look keys up with find,
    // which needs an object.
    if (!body.is_object()) throw ServeError(400, ServiceMessage::ExpectedObject);
    return body;
}

// A required string member. A missing key and a value of another type give the same 400; an empty
// string passes.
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
    // A JSON 0.10 becomes "0.1" and 5 becomes "5", so the service gets text whichever way the page
    // sent the value. A string is passed on untouched, spaces included; true, null, arrays and
    // objects are refused below.
    if (it->is_number()) return it->dump();
    throw ServeError(400, ServiceMessage::ValueKind);
}

// The body's lang wins over the query's, and the query is read only when the body has no such key.
// A lang that is present but malformed is refused, not replaced by the query's.
std::string LanguageIn(const Json& body, const httplib::Request& request) {
    const auto it = body.find("lang");
    if (it == body.end()) return Language(request);
    static const std::regex twoLetters("[a-z]{2}");
    if (!it->is_string() || !std::regex_match(it->get<std::string>(), twoLetters)) {
        // A value that is no string is quoted in the message as its JSON text, for example 5 or
        // null, because get<std::string>() would throw on it.
        throw ServeError(400, ServiceMessage::MalformedLanguage,
                         {{"name", it->is_string() ? it->get<std::string>() : it->dump()}});
    }
    return it->get<std::string>();
}

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// The language the page asked in, for its errors; English when it asked in
// none or in no language at all.
std::string ErrorLanguage(const httplib::Request& request) {
    // Must not throw on a malformed lang: it runs inside the catch block of Guarded, possibly to
    // report that very lang. Language() would throw the same ServeError again and the reply would
    // be lost, so "DE" falls back to "en" here.
    const std::string language = request.get_param_value("lang");
    static const std::regex twoLetters("[a-z]{2}");
    return std::regex_match(language, twoLetters) ? language : "en";
}

// Refusals of the service become JSON errors with their status, said in the
// page's language.
Handler Guarded(Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        try {
            handler(request, response);
        } catch (const ServeError& error) {
            SendError(response, error.status(), error.In(ErrorLanguage(request)));
        } catch (const std::exception& error) {
            SendError(response, 500, error.what());
        }
    };
}

}  // namespace

std::pair<std::string, int> ParseListenAddress(const std::string& text) {
    static const std::regex form(R"(^(\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9.-]+)):([0-9]{1,5})$)");
    std::smatch match;
    if (!std::regex_match(text, match, form)) {
        throw std::runtime_error("malformed address '" + text + "': expected HOST:PORT such as 127.0.0.1:8080");
    }
    // The pattern admits five digits at most, so stoi cannot overflow. It still lets 70000
    // through, which the next test refuses. Port 0 is accepted and makes Bind choose a free port.
    const int port = std::stoi(match[4].str());
    if (port > 65535) throw std::runtime_error("port " + match[4].str() + " is above 65535");
    return {match[2].matched ? match[2].str() : match[3].str(), port};
}

WebServer::WebServer(DeviceService& service, EventHub& events, std::string token)
    : service_(service), events_(events), token_(std::move(token)), server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(kMaxBody);
    server_->set_keep_alive_max_count(100);
    // Replies go out in several writes (head, body): without this, delayed
    // acknowledgements hold each answer back by tens of milliseconds.
    server_->set_tcp_nodelay(true);
    // Each open event stream keeps one of these 12 workers for as long as it lasts, so the number
    // must stay well above the number of pages expected at the same time.
    server_->new_task_queue = [] { return new httplib::ThreadPool(12); };
    Routes();
}

WebServer::~WebServer() { Stop(); }

// Takes the port without serving yet and returns the real one, which differs from the argument
// when that was 0. Must come before Run, which listens on the socket bound here.
int WebServer::Bind(const std::string& host, int port) {
    int bound = port;
    if (port == 0) {
        bound = server_->bind_to_any_port(host);
        if (bound < 0) throw HostError("cannot listen on " + host);
    } else if (!server_->bind_to_port(host, port)) {
        throw HostError("cannot listen on " + host + ":" + std::to_string(port) + " (in use or not this machine's)");
    }
    // Created only now because the guard needs the port that was really bound. Until then the
    // pre-routing handler answers 503.
    guard_ = std::make_unique<RequestGuard>(token_, host, bound);
    return bound;
}

void WebServer::Run() { server_->listen_after_bind(); }

// The hub is closed first, so that stream providers waiting in Next end and release their workers;
// the server cannot finish while they run. The destructor calls this again after an explicit Stop,
// so both steps must bear repeating.
void WebServer::Stop() {
    events_.Close();
    if (server_) server_->stop();
}

void WebServer::Routes() {
    auto& server = *server_;
    // The browser enforces these on the page: scripts and styles load only from this server,
    // inline ones are blocked, and images may also be blob: or data: URLs. With nosniff, a page
    // file with a wrong contentType can be refused, so new entries in PageFiles need the right
    // one.
    server.set_default_headers({
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
         "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'"},
    });
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // The members are filled by position and are nearly all plain strings, so a swapped pair
        // would compile and be checked as the wrong thing. The token is taken from a header and
        // from the query, since a browser's EventSource cannot set headers of its own.
        RequestFacts facts{request.method,
                           request.path,
                           request.get_header_value("Host"),
                           request.get_header_value("Origin"),
                           request.get_header_value("Sec-Fetch-Site"),
                           request.get_header_value(kTokenHeader),
                           request.get_param_value("token")};
        if (!guard_) {
            SendError(response, 503, "not ready");
            return httplib::Server::HandlerResponse::Handled;
        }
        const auto verdict = guard_->Check(facts);
        // Unhandled lets httplib go on to the routes; Handled sends the response as it stands, and
        // no route sees the request.
        if (verdict.allowed()) return httplib::Server::HandlerResponse::Unhandled;
        SendError(response, verdict.status, verdict.reason);
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        // httplib calls this for every error status, including those set by SendError. A body that
        // is already there is the more precise message and must stay.
        if (!response.body.empty()) return;
        if (response.status == 404) {
            SendError(response, 404, "nothing at " + request.path);
        } else if (response.status == 413) {
            SendError(response, 413, "the body is larger than " + std::to_string(kMaxBody) + " bytes");
        } else {
            SendError(response, response.status, "HTTP status " + std::to_string(response.status));
        }
    });
    // Reached by handlers outside Guarded, the page files and the event stream. The reply carries
    // no detail of the exception.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        SendError(response, 500, "internal error");
    });

    for (const auto& file : PageFiles()) {
        // The handler captures its own copy, because the loop variable is gone by the time a
        // request arrives.
        const PageFile page = file;
        server.Get(page.path, [page](const httplib::Request&, httplib::Response& response) {
            response.set_content(page.content, page.contentType);
        });
    }

    server.Get("/api/identity", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                   SendJson(response, service_.Identity(Language(request)));
               }));
    server.Get(R"(/api/picture/([a-z]+))",
               Guarded([this](const httplib::Request& request, httplib::Response& response) {
                   const auto bytes = service_.Picture(request.matches[1].str());
                   response.set_content(std::string(bytes.begin(), bytes.end()), "image/x-icon");
               }));
    server.Get("/api/menu", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                   SendJson(response, service_.Menu(request.get_param_value("root"), Language(request)));
               }));
    server.Get(R"(/api/variable/([A-Za-z0-9_]+))",
               Guarded([this](const httplib::Request& request, httplib::Response& response) {
                   SendJson(response, service_.Describe(request.matches[1].str(), Language(request)));
               }));
    server.Get("/api/status", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                   SendJson(response, service_.Status(Language(request)));
               }));
    server.Get("/api/table", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                   SendJson(response, service_.Table(Language(request)));
               }));
    server.Get("/api/dataset", Guarded([this](const httplib::Request&, httplib::Response& response) {
                   // The text is already JSON and goes out as the service wrote it, without being
                   // parsed and printed again.
                   response.set_content(service_.DataSetText(), kJson);
                   response.set_header("Content-Disposition", "attachment; filename=\"velomir-dataset.json\"");
               }));
    server.Post("/api/edit", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    const Json body = Body(request);
                    SendJson(response,
                             service_.Edit(Text(body, "variable"), ValueText(body), LanguageIn(body, request)));
                }));
    server.Post("/api/read", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    const Json body = Body(request);
                    SendJson(response, service_.Read(Text(body, "menu"), LanguageIn(body, request)));
                }));
    server.Post("/api/method", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    const Json body = Body(request);
                    // 202 tells the page that the method was started, not that it has finished.
                    SendJson(response, service_.StartMethod(Text(body, "method"), LanguageIn(body, request)), 202);
                }));
    server.Post("/api/prompt", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    const Json body = Body(request);
                    const auto id = body.find("id");
                    // JSON whole numbers without a sign parse as unsigned: 7 passes, while -1, 1.5
                    // and "7" are refused. The later get<std::uint64_t>() therefore never converts
                    // a negative or fractional value.
                    if (id == body.end() || !id->is_number_unsigned())
                        throw ServeError(400, ServiceMessage::ExpectedId);
                    const std::string answer = Text(body, "answer");
                    if (answer != "continue" && answer != "abort") {
                        throw ServeError(400, ServiceMessage::AnswerKind);
                    }
                    SendJson(response, service_.Answer(id->get<std::uint64_t>(), answer == "continue"));
                }));
    server.Post("/api/abort", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    // Called for its check alone: a body that is no JSON object is refused before
                    // the abort happens.
                    Body(request);
                    SendJson(response, service_.Abort());
                }));
    server.Post("/api/upload", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    Body(request);
                    SendJson(response, service_.StartUpload(), 202);
                }));
    server.Post("/api/download", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    Body(request);
                    // The body is the data set itself, so it is handed on as received and the
                    // language can come only from the query. The parsed copy serves just to refuse
                    // anything but an object. The diff route works the same way.
                    SendJson(response, service_.StartDownload(request.body, Language(request)), 202);
                }));
    server.Post("/api/diff", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    Body(request);
                    SendJson(response, service_.Diff(request.body, Language(request)));
                }));
    server.Post("/api/table/read", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    Body(request);
                    SendJson(response, service_.StartTableRead(), 202);
                }));
    server.Post("/api/table/write", Guarded([this](const httplib::Request& request, httplib::Response& response) {
                    const Json body = Body(request);
                    // A missing "points" is passed on as null, which leaves the decision about it
                    // to the service.
                    SendJson(response, service_.StartTableWrite(body.value("points", Json())), 202);
                }));
    server.Get("/api/events", [this](const httplib::Request&, httplib::Response& response) {
        events_.Subscribe();
        // Starts at the current end, so a new stream gets only messages that come later. Cursor
        // and greeting flag are shared pointers because httplib calls the provider again and again
        // and keeps it in a copyable std::function.
        auto cursor = std::make_shared<std::uint64_t>(events_.End());
        auto greeted = std::make_shared<bool>(false);
        response.set_header("X-Accel-Buffering", "no");
        response.set_chunked_content_provider(
            "text/event-stream",
            [this, cursor, greeted](std::size_t, httplib::DataSink& sink) {
                if (!*greeted) {
                    *greeted = true;
                    // The first call sends only this, so the client has an event before the first
                    // wait. "retry: 1000" makes the browser reconnect after one second, and the
                    // blank line ends the event.
                    const std::string hello = "retry: 1000\nevent: hello\ndata: {}\n\n";
                    return sink.write(hello.data(), hello.size());
                }
                // Returning false ends the connection. An empty result from Next after a quiet
                // wait is no error: the provider returns true and is called again, which brings it
                // back to this test.
                if (!sink.is_writable()) return false;
                const auto messages = events_.Next(*cursor, kEventWait);
                if (events_.closed()) {
                    sink.done();
                    return true;
                }
                for (const auto& message : messages) {
                    if (!sink.write(message.data(), message.size())) return false;
                }
                return true;
            },
            [this](bool) { events_.Unsubscribe(); });
    });
}

}  // namespace dd::ddhost::serve
