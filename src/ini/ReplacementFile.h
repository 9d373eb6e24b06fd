#pragma once

#include <File.h>
#include <SafeReplace.h>
#include <SupportDefs.h>

#include <string>

// A new file that takes the place of an open one only once it has been written in
// full, so that a failure on the way (a full disk, a file-size limit) leaves the old
// file exactly as it was.
//
// Begin creates a hidden file in the folder of the open file (see SafeReplace), open to
// its owner alone until Commit gives it the old file's permissions. The caller writes
// through File() (or a copy of it), then Commit makes the new file's bytes durable and
// renames it over the old one; a replacement that is not committed removes its file
// when it is destroyed. The open file's own name is
// found from its descriptor, so a file opened through a symbolic link is replaced
// where it really stands and the link stays.
class TReplacementFile {
public:
    TReplacementFile() = default;
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    // descriptor is the open file to replace. Fails when that file has no name any
    // more, or when no file can be made beside it.
    status_t Begin(int descriptor);
    BFile& File() { return fFile; }
    // B_OK once the new file stands under the old one's name.
    status_t Commit();

private:
    void Discard();

    SafeReplace fReplace;
    BFile fFile;
};
