#pragma once

#include <SupportDefs.h>

#include <string>
#include <sys/types.h>

// A new file that takes the place of another only once it has been written in full,
// so that a failure on the way (a full disk, a file-size limit, a late write error)
// leaves the old file exactly as it was and no half-written file is ever seen.
//
// Begin makes the new file beside the target, under a name no file had (created
// exclusively, so nothing planted under that name is followed or reused), readable by
// its owner alone while it is written. Commit gives it the old file's permission bits
// and, where the user may, its group (a new file gets the mode a created file would),
// unless it is to stay private, puts its bytes on the disk and closes it, each step
// checked, since a late write error shows only in fsync or close, and renames it over
// the target. Any failure, and a replacement given up or destroyed before its commit,
// removes the new file.
//
// The target is the path given: a link standing there is itself replaced. A writer
// that saves through links resolves them first (see LinkRule).
//
// A store in a private folder (one only its user may enter, held by one writer at a
// time under a lock, such as the clipboard's) replaces its files through the folder's
// descriptor, so that every step works on the folder it checked, and names its new
// file itself: nobody else can plant a file there, and a new file left by a writer
// that died is reused by the next one instead of piling up.
class SafeReplace {
public:
    SafeReplace() = default;
    ~SafeReplace();
    SafeReplace(const SafeReplace&) = delete;
    SafeReplace& operator=(const SafeReplace&) = delete;

    // Opens the new file for writing. Refuses a target that exists but is not a
    // regular file or a link, or is a file this user could not write in place, and a
    // folder in which no file can be made.
    status_t Begin(const std::string& target);
    // The same for the entry name inside the open private folder, writing the new file
    // under the name temporary there (emptied when it exists, never opened through a
    // link); both files stay their owner's alone. The folder's descriptor stays the
    // caller's and must stay open until the commit or the discard.
    status_t BeginPrivate(int folder, const std::string& name, const std::string& temporary);
    // The new file's descriptor, open for writing; -1 unless begun.
    int Descriptor() const { return fDescriptor; }
    // Writes all of bytes to the new file.
    status_t Write(const std::string& bytes);
    // B_OK once the new file stands under the target's name.
    status_t Commit();
    // Removes the new file unless it was committed.
    void Discard();

private:
    status_t CheckTarget();
    status_t CreateTemporary();
    status_t CreateNamedTemporary(const std::string& temporary);
    status_t SetOwnership();
    void CloseFolder();

    int fFolder = -1;
    bool fOwnsFolder = false;
    std::string fName;
    std::string fTemporary;
    int fDescriptor = -1;
    bool fPrivate = false;
    bool fReplacesFile = false;
    mode_t fMode = 0;
    gid_t fGroup = 0;
};
