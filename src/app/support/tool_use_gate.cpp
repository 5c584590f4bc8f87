#include "support/tool_use_gate.h"

namespace tessaro {

bool ToolUseGate::tryEnter() {
    if (m_exclusive)
        return false;
    if (m_users++ == 0)
        m_noUsers = AsyncOperation::started();
    return true;
}

void ToolUseGate::leave() {
    if (m_users == 0)
        return;
    if (--m_users == 0)
        m_noUsers.finish();
}

AsyncOperation ToolUseGate::beginExclusive() {
    if (!m_exclusive) {
        m_exclusive = true;
        m_exclusiveEnded = AsyncOperation::started();
    }
    return m_noUsers;
}

void ToolUseGate::endExclusive() {
    if (!m_exclusive)
        return;
    m_exclusive = false;
    m_exclusiveEnded.finish();
}

} // namespace tessaro
