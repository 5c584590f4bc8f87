// Who may run a tool now: any number of shared users side by side (clips, subtitle listings), or
// one exclusive user alone (an update that replaces the tool). An exclusive user waits for the
// shared users already running and holds back every shared user that comes after it. All on the
// event-loop thread; waiting is done on the operations it hands out.
#pragma once

#include "support/async_operation.h"

namespace tessaro {

class ToolUseGate {
public:
    // Counts one shared use, unless an exclusive use is waiting or running: then false, and the
    // caller waits for exclusiveEnded() and asks again. Pair a true answer with leave().
    [[nodiscard]] bool tryEnter();
    void leave();
    // Finished while no exclusive use is waiting or running.
    [[nodiscard]] AsyncOperation exclusiveEnded() const { return m_exclusiveEnded; }

    // Holds back new shared users from now on; the answer finishes once the running ones have
    // left. Pair with endExclusive(). One exclusive use at a time.
    [[nodiscard]] AsyncOperation beginExclusive();
    void endExclusive();

    [[nodiscard]] bool isExclusive() const { return m_exclusive; }
    [[nodiscard]] int users() const { return m_users; }

private:
    int m_users = 0;
    bool m_exclusive = false;
    AsyncOperation m_noUsers;
    AsyncOperation m_exclusiveEnded;
};

} // namespace tessaro
