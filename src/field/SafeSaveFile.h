#pragma once

#include "TOVFile.h"

#include <Entry.h>
#include <SafeReplace.h>

#include <unistd.h>

class BPath;

// A line file written in place of another without ever leaving a half-written file
// behind (see SafeReplace): the lines go to a new file beside the target, and Commit()
// puts that file on the disk and makes it the target in one rename, with the old
// file's permission bits. Until then, and whenever anything fails, the old file is
// untouched; a save that is given up, or fails, removes the new file.
//
// A symbolic link at the target (or on the way to it) is followed, so the link stays
// and the file it names is replaced, but only a link the kernel itself would follow
// for this user (see LinkRule): one planted by another user in a shared folder such as
// /tmp is refused and nothing is written.
class TSafeSaveFile : public TTOVFile {
public:
    TSafeSaveFile();
    // Removes the new file unless it was committed.
    ~TSafeSaveFile() override;

    // Opens a new file beside the file the target names for writing. Refuses a link
    // user may not follow (B_NOT_ALLOWED), a target that exists but is not a regular
    // file or cannot be written, and a folder in which no file can be made.
    status_t SetToReplace(const BEntry* target, uid_t user = geteuid());
    // Makes the written file the target. Any failure leaves the old file as it was.
    status_t Commit();
    // Gives the save up and removes the new file.
    void Discard();

    // The file a save to target replaces: the target itself, or the file its links
    // lead to. B_NOT_ALLOWED when a link on the way may not be followed by user.
    static status_t ReplacedPath(const BEntry* target, BPath* path, uid_t user = geteuid());

private:
    SafeReplace fReplace;
};
