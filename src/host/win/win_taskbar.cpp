#include "win_taskbar.h"

#include <algorithm>
#include <cmath>

namespace tessaro::win {

namespace {

// Steps of the progress value: finer than any taskbar button is wide, coarse enough that a
// stream of tiny advances does not become a stream of calls.
constexpr ULONGLONG progressTotal = 1000;

} // namespace

TaskbarProgress::TaskbarProgress(HWND window, ITaskbarList3 *taskbar) : m_window(window) {
    if (taskbar)
        m_taskbar = taskbar;
    else if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_PPV_ARGS(&m_taskbar))))
        return;
    if (FAILED(m_taskbar->HrInit()))
        m_taskbar.Reset();
}

void TaskbarProgress::show(std::optional<double> fraction) {
    if (!fraction || std::isnan(*fraction)) {
        change({TBPF_INDETERMINATE, 0});
        return;
    }
    const double done = std::clamp(*fraction, 0.0, 1.0);
    change({TBPF_NORMAL, static_cast<ULONGLONG>(std::lround(done * progressTotal))});
}

void TaskbarProgress::clear() {
    change({});
}

void TaskbarProgress::reapply() {
    send({});
}

void TaskbarProgress::change(State next) {
    if (next == m_state)
        return;
    const State shown = m_state;
    m_state = next;
    send(shown);
}

void TaskbarProgress::send(State shown) {
    if (!m_taskbar)
        return;
    if (m_state.flag != shown.flag)
        m_taskbar->SetProgressState(m_window, m_state.flag);
    if (m_state.flag == TBPF_NORMAL)
        m_taskbar->SetProgressValue(m_window, m_state.completed, progressTotal);
}

} // namespace tessaro::win
