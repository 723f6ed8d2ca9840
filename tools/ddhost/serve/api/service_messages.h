#pragma once

// What the web front end's service says when it refuses a request, in the
// languages of the page: a kind, its fields, and the error that carries
// them to the answer with an HTTP status.

#include <stdexcept>
#include <string>

#include "host/jobs/phrase.h"

namespace dd::ddhost::serve {

enum class ServiceMessage {
    Busy,
    NoPicture,   // name
    NoMenu,      // name
    NoVariable,  // name
    NoMethod,    // name
    OfflineNoRead,
    OfflineNoObserve,
    OfflineNoMethods,
    OfflineNoUpload,
    OfflineNoDownload,
    OfflineNoTableRead,
    OfflineNoTableWrite,
    NoOpenPrompt,  // id
    NoJob,
    NoDataSet,
    BrokenFile,      // problem
    NothingWritten,  // problem
    TableSize,       // size, given
    TablePoints,
    TablePointNumbers,  // point
    TableValue,         // point, problem, more
    MoreProblems,       // count
    MalformedLanguage,  // name
    BrokenJson,         // problem
    ExpectedObject,
    ExpectedText,  // key
    ExpectedValue,
    ValueKind,
    ExpectedId,
    AnswerKind,
    UnlockCode,  // given
    NothingToSave,
    NotSaved,  // problem
};

// The message in `language`; English for a language the host has no
// texts in.
std::string SayMessage(ServiceMessage message, const std::string& language, const host::PhraseFields& fields = {});

// A request the service refuses: the HTTP status and one line for a person,
// in English as what() and in any language by In().
class ServeError : public std::runtime_error {
public:
    ServeError(int status, ServiceMessage message, host::PhraseFields fields = {})
        : std::runtime_error(SayMessage(message, "en", fields)),
          status_(status),
          message_(message),
          fields_(std::move(fields)) {}
    int status() const { return status_; }
    std::string In(const std::string& language) const { return SayMessage(message_, language, fields_); }

private:
    int status_;
    ServiceMessage message_;
    host::PhraseFields fields_;
};

}  // namespace dd::ddhost::serve
