// Starting a coroutine that nobody awaits (a drain loop, a save, a dialog round trip). Whatever
// it throws is reported on the console instead of vanishing with the task.
#pragma once

#include <QCoroTask>

namespace tessaro {

// `what` names the work in the report ("Clip queue", "Restoring the output folder"); it must
// outlive the task (a string literal).
void startDetached(QCoro::Task<void> task, const char *what);

} // namespace tessaro
