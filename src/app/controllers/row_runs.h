// Removing many rows of a list model with as few announcements as the rows allow.
#pragma once

#include <QtGlobal>

namespace tessaro {

// Calls removeRun(first, end) for each run of consecutive items that `matches`, the last run
// first, so that the rows before a run keep their numbers while it goes; `end` is one past the
// run's last row. removeRun removes exactly those rows from `items` (announcing them to views).
template <typename List, typename Matches, typename RemoveRun>
void removeMatchingRuns(const List &items, Matches matches, RemoveRun removeRun) {
    for (qsizetype end = items.size(); end > 0;) {
        if (!matches(items.at(end - 1))) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && matches(items.at(first - 1)))
            --first;
        removeRun(first, end);
        end = first;
    }
}

} // namespace tessaro
