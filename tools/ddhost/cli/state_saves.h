#pragma once

// When `ddhost simulate` saves its device's state, and what it says about
// it. A save is tried at every tick while something changed since the last
// save that went through, so a failed save is tried again until one goes
// through. A problem is said once, not at every tick, and again only when
// another problem came between or saves went through meanwhile; a save
// that goes through after failures says so. The last save, at the end,
// says its problem whatever was said before.

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace dd::ddhost {

class StateSaves {
public:
    // Saves the state; the problem when it could not.
    using Save = std::function<std::optional<std::string>()>;
    // Tells the person running the simulator.
    using Say = std::function<void(const std::string&)>;

    StateSaves(Save save, Say say) : save_(std::move(save)), say_(std::move(say)) {}

    void Changed() { pending_ = true; }

    // The regular save: nothing when nothing changed.
    void Tick() {
        if (pending_) Attempt(false);
    }

    // The save at the end; false when the state could not be kept.
    bool Last() { return !pending_ || Attempt(true); }

private:
    bool Attempt(bool last) {
        const auto problem = save_();
        if (!problem) {
            pending_ = false;
            if (said_) say_("the device state is kept again");
            said_.reset();
            return true;
        }
        if (last || problem != said_) say_(*problem);
        said_ = problem;
        return false;
    }

    Save save_;
    Say say_;
    bool pending_ = false;
    std::optional<std::string> said_;  // the problem said last, while saves fail
};

}  // namespace dd::ddhost
