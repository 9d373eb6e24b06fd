#pragma once

#include <StorageDefs.h>

#include <sys/stat.h>

// Something whose file-system status can be asked for: an open node or an entry.
class BStatable {
public:
    virtual ~BStatable();

    virtual status_t GetStat(struct stat* st) const = 0;
    virtual status_t GetSize(off_t* size) const;
    status_t GetModificationTime(time_t* mtime) const;
    // The permission bits (and set-id and sticky bits) of the mode.
    status_t GetPermissions(mode_t* permissions) const;

    bool IsFile() const;
    bool IsDirectory() const;
    bool IsSymLink() const;

private:
    bool HasType(mode_t type) const;
};
