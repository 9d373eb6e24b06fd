/*
 * Keeps two stacks of field snapshots, one for each direction, with a running byte total over
 * both. Undo and Redo are the same Move with the stacks exchanged, followed by Trim. The total
 * stays right only if a snapshot reports the same Bytes() on leaving as on entering.
 */
#include "UndoHistory.h"

#include <utility>

TUndoHistory::TUndoHistory(size_t maxBytes, size_t maxSteps)
    : fMaxBytes(maxBytes)
    , fMaxSteps(maxSteps)
{
}

void TUndoHistory::Record(TFieldSnapshot before)
{
    for (const TFieldSnapshot& step : fRedo)
        fBytes -= step.Bytes();
    fRedo.clear();
    // The size is read before the move, which may empty the snapshot.
    fBytes += before.Bytes();
    fUndo.push_back(std::move(before));
    Trim();
}

bool TUndoHistory::Move(std::deque<TFieldSnapshot>& from, std::deque<TFieldSnapshot>& to,
    TFieldSnapshot current, TFieldSnapshot& restore, size_t& bytes)
{
    if (from.empty())
        return false;
    restore = std::move(from.back());
    from.pop_back();
    bytes -= restore.Bytes();
    bytes += current.Bytes();
    to.push_back(std::move(current));
    return true;
}

bool TUndoHistory::Undo(TFieldSnapshot current, TFieldSnapshot& restore)
{
    if (!Move(fUndo, fRedo, std::move(current), restore, fBytes))
        return false;
    // The snapshot just stored can be larger than the one handed out, so the budget is checked
    // again.
    Trim();
    return true;
}

bool TUndoHistory::Redo(TFieldSnapshot current, TFieldSnapshot& restore)
{
    if (!Move(fRedo, fUndo, std::move(current), restore, fBytes))
        return false;
    Trim();
    return true;
}

void TUndoHistory::Clear()
{
    fUndo.clear();
    fRedo.clear();
    fBytes = 0;
}

void TUndoHistory::Trim()
{
    // The step farthest from the present goes first: the oldest undo, else the
    // farthest redo. The newest step is kept even alone over the budget.
    while (Steps() > 1 && (Steps() > fMaxSteps || fBytes > fMaxBytes)) {
        std::deque<TFieldSnapshot>& side = fUndo.size() > 1 || fRedo.empty() ? fUndo : fRedo;
        fBytes -= side.front().Bytes();
        side.pop_front();
    }
}
