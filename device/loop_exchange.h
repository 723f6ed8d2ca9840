#pragma once

// What one request did on a simulated HART loop: which loop carried it and
// how many bytes went each way, preambles included. A server that plays the
// loop's speed takes its time from this.

#include <cstddef>

namespace dd::device {

struct LoopExchange {
    int loop = 0;  // a gateway's channels are loops 0, 1, ...; a loop of its own is 0
    std::size_t requestBytes = 0;
    std::size_t replyBytes = 0;  // 0: nobody answered
};

}  // namespace dd::device
