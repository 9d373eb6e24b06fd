#pragma once

#include <FileLock.h>
#include <SupportDefs.h>

#include <string>

class SafeReplace;

// The files behind one named clipboard, shared by every process of the user on this
// machine. They live in a private folder: $XDG_RUNTIME_DIR/quelvo, or, when no runtime
// folder is set, quelvo-clipboard in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache), which other users cannot create for us as they could a name in /tmp. The
// folder is created with mode 0700 (the cache folder too, when it is missing) and is
// refused unless it is a real folder (not a link), owned by the user and closed to
// everyone else, because its contents are read back into the program.
//
// A clipboard called "system" is held as "system.clip" (the flattened data message)
// and "system.lock", a file that exists only to be locked with flock so that one
// process at a time works on the clipboard. The data file is replaced as a whole by
// a finished "system.tmp" (see SafeReplace), so a reader never sees half of a commit.
//
// Beside the data, "system.names" lists the names and types of the data message's
// fields, so that asking whether a field is there costs a small read however large
// the data is. The list opens with a stamp of the data file it describes (its inode,
// size and time); a list whose stamp does not match, left by a writer that died
// between the two renames, is not used.
class ClipboardStore {
public:
    explicit ClipboardStore(std::string name);
    ~ClipboardStore();

    ClipboardStore(const ClipboardStore&) = delete;
    ClipboardStore& operator=(const ClipboardStore&) = delete;

    // Opens the folder and takes the lock between processes, waiting up to timeout
    // microseconds for another process to release it. B_TIMED_OUT when it does not,
    // B_NOT_ALLOWED when the folder is not private.
    status_t Acquire(bigtime_t timeout);
    void Release();
    bool IsAcquired() const { return fLock.IsHeld(); }

    // The stored bytes; an empty string when nothing has been stored yet or what is
    // stored is not a regular file of a sane size.
    status_t Read(std::string* bytes) const;
    // Replaces the stored bytes as a whole, with the list of their field names when
    // one is given (any text without a NUL; see ReadNames) and without a list otherwise.
    status_t Write(const std::string& bytes, const std::string* names = nullptr);
    // The list written with the stored bytes: empty when nothing is stored;
    // B_BAD_DATA when there is no list for the stored bytes.
    status_t ReadNames(std::string* names) const;

    // The folder the store uses with the current environment; empty when there is
    // neither a runtime folder nor a home to find the cache folder in.
    static std::string FolderPath();
    // A name becomes part of file names, so only a plain word is accepted.
    static bool IsValidName(const std::string& name);

private:
    static std::string CacheFolder();
    status_t OpenFolder();
    status_t WriteReplacement(SafeReplace* replacement, const std::string& fileName,
        const std::string& tempName, const std::string& bytes, std::string* stamp = nullptr);

    std::string fName;
    int fFolder = -1;
    FileLock fLock;
};
