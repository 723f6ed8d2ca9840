/*
 * Turns an exchange's byte counts into seconds and queues exchanges loop by loop.
 */
#include "device/fsk_loop_timing.h"

#include <algorithm>

namespace dd::device {

double FskExchangeSeconds(const LoopExchange& exchange) {
    const std::size_t characters = exchange.requestBytes + (exchange.replyBytes > 0
                                                                 ? kTurnaroundCharacters + exchange.replyBytes
                                                                 : kSlaveTimeoutCharacters);
    return static_cast<double>(characters) * kFskCharacterSeconds;
}

double FskLoops::ReplyDelay(const LoopExchange& exchange, double now) {
    double& busy = busyUntil_[exchange.loop];
    // A loop busy until 5.2 s that gets a 0.3 s exchange at 5.0 s is then busy until 5.5 s, a
    // delay of 0.5 s. Each call books the loop, so call once per exchange.
    busy = std::max(busy, now) + FskExchangeSeconds(exchange);
    return busy - now;
}

}  // namespace dd::device
