#pragma once

#include <atomic>

namespace dd {

// Counts the server's live objects and factory locks, for DllCanUnloadNow.
class ServerLifetime {
public:
    static void Acquire() { count().fetch_add(1); }
    static void Release() { count().fetch_sub(1); }
    static long Live() { return count().load(); }

private:
    static std::atomic<long>& count() {
        static std::atomic<long> live{0};
        return live;
    }
};

// Held by every object of the server for its whole life.
class LiveObject {
public:
    LiveObject() { ServerLifetime::Acquire(); }
    LiveObject(const LiveObject&) { ServerLifetime::Acquire(); }
    LiveObject& operator=(const LiveObject&) = default;
    ~LiveObject() { ServerLifetime::Release(); }
};

}  // namespace dd
