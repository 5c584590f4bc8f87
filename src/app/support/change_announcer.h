// The values an object has signalled, so that after a change of its state it emits the NOTIFY
// signal of each value that really changed, and of no other: one state change can move several
// values, and a view bound to one of them must not be woken by the others.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaro {

class ChangeAnnouncer {
public:
    // Watches the value `read` gives (compared with ==), as it is now; `notify` runs when a later
    // announce() finds it changed.
    template <typename Read, typename Notify> void watch(Read read, Notify notify) {
        using Value = std::decay_t<std::invoke_result_t<Read &>>;
        Value first = read();
        m_checks.push_back([read = std::move(read), notify = std::move(notify),
                            last = std::move(first)]() mutable {
            Value now = read();
            if (now == last)
                return;
            last = std::move(now);
            notify();
        });
    }

    // Notifies, in the order they were watched, every value that differs from the last one
    // announced.
    void announce() {
        for (const std::function<void()> &check : m_checks)
            check();
    }

private:
    std::vector<std::function<void()>> m_checks;
};

} // namespace tessaro
