#pragma once

#include "TOVFile.h"

#include <Entry.h>

// A line file written in place of another without ever leaving a half-written file
// behind. The lines go to a new file beside the target (beside the file a symbolic
// link names, so the link stays and its file is replaced), and Commit() puts that file
// on the disk and makes it the target in one rename, with the old file's permission
// bits. Until then, and whenever anything fails, the old file is untouched; a save that
// is given up, or fails, removes the new file.
class TSafeSaveFile : public TTOVFile {
public:
    TSafeSaveFile();
    // Removes the new file unless it was committed.
    ~TSafeSaveFile() override;

    // Opens a new file beside the target for writing. Refuses a target that exists
    // but is not a regular file or cannot be written, and a folder in which no file
    // can be made.
    status_t SetToReplace(const BEntry* target);
    // Makes the written file the target. Any failure leaves the old file as it was.
    status_t Commit();

private:
    status_t OpenTemporary(const std::string& folder, const std::string& leaf);
    void Discard();

    BEntry fTarget;
    BEntry fTemporary;
    bool fTargetExisted = false;
    mode_t fPermissions = 0;
};
