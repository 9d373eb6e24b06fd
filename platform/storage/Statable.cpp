/*
 * Answers questions about size, permissions, time and type by calling the subclass's GetStat and
 * picking one field from the result. Nothing is kept between calls. Output values are written only
 * on success, and a null pointer is refused before GetStat runs.
 */
#include "Statable.h"

BStatable::~BStatable() = default;

status_t BStatable::GetSize(off_t* size) const
{
    if (size == nullptr)
        return B_BAD_VALUE;
    struct stat st;
    status_t status = GetStat(&st);
    if (status == B_OK)
        *size = st.st_size;
    return status;
}

status_t BStatable::GetPermissions(mode_t* permissions) const
{
    if (permissions == nullptr)
        return B_BAD_VALUE;
    struct stat st;
    status_t status = GetStat(&st);
    if (status == B_OK)
        *permissions = st.st_mode & 07777;
    return status;
}

status_t BStatable::GetModificationTime(time_t* mtime) const
{
    if (mtime == nullptr)
        return B_BAD_VALUE;
    struct stat st;
    status_t status = GetStat(&st);
    if (status == B_OK)
        *mtime = st.st_mtime;
    return status;
}

bool BStatable::IsFile() const
{
    return HasType(S_IFREG);
}

bool BStatable::IsDirectory() const
{
    return HasType(S_IFDIR);
}

bool BStatable::IsSymLink() const
{
    return HasType(S_IFLNK);
}

// A failing GetStat also gives false, so false does not prove that the node has another type.
bool BStatable::HasType(mode_t type) const
{
    struct stat st;
    return GetStat(&st) == B_OK && (st.st_mode & S_IFMT) == type;
}
