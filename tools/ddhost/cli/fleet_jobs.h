#pragma once

// The jobs of a fleet run for one device: its upload into the history, or
// its status.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "hart/link.h"
#include "host/core/reference_host.h"
#include "host/history/history_store.h"
#include "links/reactor.h"
#include "tools/ddhost/cli/fleet_run.h"

namespace dd::ddhost::fleet {

// Where uploads go: the history, one writer at a time. Held only while it
// is read or written; read and written off the devices' loop, on a thread
// of the history's own (a database blocks its caller for a disc write or a
// round trip to its server, and nobody else's reply should wait for that).
struct HistoryWriter {
    explicit HistoryWriter(host::HistoryStore& history) : store(history) {}

    // Stores one upload: its id, or a HistoryError saying why it was not
    // stored. On the fibers of one reactor the uploads that come while
    // others are being written wait and go together into the next write
    // (at most kUploadsPerWrite), one transaction and one write to the disc
    // for all of them rather than one each: a fleet's uploads all end at
    // about the same time. Outside a fiber, stored at once.
    std::int64_t Record(const std::string& uniqueId, const std::string& tag, const std::string& link,
                        const host::DataSetFile& dataSet);
    static constexpr std::size_t kUploadsPerWrite = 64;

    host::HistoryStore& store;
    std::mutex mutex;
    links::OffTheLoopLane lane;

private:
    struct Waiting {
        host::UploadToStore upload;
        host::StoreOutcome outcome;
        bool done = false;
    };
    std::vector<Waiting*> queued_;  // in the order they came
    bool writing_ = false;
    links::FiberWaitList written_;
};

// How fleet upload treats a device whose configuration has not changed.
struct UploadPolicy {
    // Checked with its identification alone while its configuration
    // changed flag stays clear and it has an upload stored; each full
    // upload resets the flag (command 38).
    bool changedOnly = false;
    // With changedOnly, every so many runs a device is uploaded in full
    // all the same.
    int fullEvery = 7;
};

// What the hosts of one run's devices compute alike (variable facts,
// command layouts), kept once for all of them: the devices' jobs run on
// one thread.
using FleetComputations = host::ReferenceHost::SharedComputations;

// Uploads one device and stores the upload: "uploaded", or "unchanged"
// when nothing differs from its last stored upload (or, with changedOnly,
// its flag says so). Its host shares `computations` (if any) with the
// other devices' hosts.
Outcome UploadOne(HistoryWriter& history, const UploadPolicy& policy, const std::atomic<bool>* stop,
                  const std::shared_ptr<FleetComputations>& computations, hart::Link& link, const Member& member);

// Reads one device's status: "clear", or "problems" naming each status
// byte or error that is set.
Outcome StatusOne(const std::shared_ptr<hart::Link>& link, const Member& member);

}  // namespace dd::ddhost::fleet
