// The progress of the running work on the program's taskbar button.
#pragma once

#include <windows.h>

#include <shobjidl.h>
#include <wrl/client.h>

#include <optional>

namespace tessaro::win {

// Progress on the taskbar button of one window. Without a taskbar (Explorer not running, or the
// shell refusing the object) nothing is shown, and every call does nothing.
//
// The taskbar ignores these calls until it has made the window's button. It then sends the window
// the message registered as "TaskbarButtonCreated" (RegisterWindowMessageW), and again whenever
// Explorer restarts and makes a new button; the window calls reapply() on that message.
class TaskbarProgress {
public:
    // `taskbar` is the shell's own taskbar list unless a test hands in another. COM must be
    // initialised on the calling thread.
    explicit TaskbarProgress(HWND window, ITaskbarList3 *taskbar = nullptr);

    // The part of the work done, clamped to [0, 1]; none (or NaN) while it cannot be told.
    void show(std::optional<double> fraction);
    void clear();
    // Sends the current state to a new button, which starts without progress.
    void reapply();

private:
    struct State {
        TBPFLAG flag = TBPF_NOPROGRESS;
        ULONGLONG completed = 0;
        bool operator==(const State &) const = default;
    };
    void change(State next);
    // Sends what differs from `shown`, the state the button has now.
    void send(State shown);

    HWND m_window;
    Microsoft::WRL::ComPtr<ITaskbarList3> m_taskbar;
    State m_state;
};

} // namespace tessaro::win
