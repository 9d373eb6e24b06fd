#pragma once

#include "FieldSnapshot.h"

#include <cstddef>
#include <deque>

// The fields to go back to and forward again. Every change to the cells records the
// field as it was; undoing hands that back and keeps the field it replaces for redo.
// The history holds at most a number of steps and a number of bytes, whichever limit
// comes first, and lets its oldest steps go to stay within both.
class TUndoHistory {
public:
    static constexpr size_t kDefaultBytes = size_t(256) << 20;
    static constexpr size_t kDefaultSteps = 100;

    explicit TUndoHistory(size_t maxBytes = kDefaultBytes, size_t maxSteps = kDefaultSteps);

    // The field before a change; a new change ends every redo.
    void Record(TFieldSnapshot before);
    bool CanUndo() const { return !fUndo.empty(); }
    bool CanRedo() const { return !fRedo.empty(); }
    // Gives the field to restore and keeps `current`, the field it replaces, for the
    // way back; false, changing nothing, when there is nothing to go to.
    bool Undo(TFieldSnapshot current, TFieldSnapshot& restore);
    bool Redo(TFieldSnapshot current, TFieldSnapshot& restore);
    void Clear();

    size_t Steps() const { return fUndo.size() + fRedo.size(); }
    size_t Bytes() const { return fBytes; }

private:
    static bool Move(std::deque<TFieldSnapshot>& from, std::deque<TFieldSnapshot>& to,
        TFieldSnapshot current, TFieldSnapshot& restore, size_t& bytes);
    void Trim();

    size_t fMaxBytes;
    size_t fMaxSteps;
    size_t fBytes = 0;
    // The newest step of each is at its back.
    std::deque<TFieldSnapshot> fUndo;
    std::deque<TFieldSnapshot> fRedo;
};
