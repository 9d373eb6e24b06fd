/*
 * Owns one file descriptor and the status that goes with it. The SetTo forms end in Adopt or Fail,
 * and both close the old descriptor first, so a failed SetTo also gives up the file that was open
 * before. Each close calls DescriptorChanged, where a subclass drops what it kept about the old
 * file.
 */
#include "Node.h"

#include "Entry.h"
#include "EntryPaths.h"
#include "EntryRef.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BNode::BNode() = default;

BNode::BNode(const char* path)
{
    SetTo(path);
}

BNode::BNode(const entry_ref* ref)
{
    SetTo(ref);
}

BNode::BNode(const BEntry* entry)
{
    SetTo(entry);
}

BNode::BNode(const BNode& other)
    : BStatable(other)
{
    CopyFrom(other);
}

BNode& BNode::operator=(const BNode& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

BNode::~BNode()
{
    // The derived part is already gone here, so DescriptorChanged reaches the version of this
    // class and not an override.
    Close();
}

status_t BNode::SetTo(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return Fail(B_BAD_VALUE);
    // Without O_NONBLOCK, opening a named pipe would wait until someone opened it for writing.
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return Fail(status_from_errno(errno));
    Adopt(descriptor);
    return B_OK;
}

status_t BNode::SetTo(const entry_ref* ref)
{
    if (ref == nullptr || ref->IsEmpty())
        return Fail(B_BAD_VALUE);
    return SetTo(ref->FullPath().c_str());
}

status_t BNode::SetTo(const BEntry* entry)
{
    std::string path;
    status_t status = EntryPaths::OfEntry(entry, &path);
    return status == B_OK ? SetTo(path.c_str()) : Fail(status);
}

void BNode::Unset()
{
    Fail(B_NO_INIT);
}

status_t BNode::InitCheck() const
{
    return fStatus;
}

status_t BNode::GetStat(struct stat* st) const
{
    if (st == nullptr)
        return B_BAD_VALUE;
    if (fDescriptor < 0)
        return B_NO_INIT;
    if (fstat(fDescriptor, st) != 0)
        return status_from_errno(errno);
    return B_OK;
}

status_t BNode::SetPermissions(mode_t permissions)
{
    if (fDescriptor < 0)
        return B_NO_INIT;
    // The mask drops the file type bits, so a whole st_mode can be passed in.
    if (fchmod(fDescriptor, permissions & 07777) != 0)
        return status_from_errno(errno);
    return B_OK;
}

status_t BNode::Sync()
{
    if (fDescriptor < 0)
        return B_NO_INIT;
    if (fsync(fDescriptor) != 0)
        return status_from_errno(errno);
    return B_OK;
}

void BNode::Adopt(int descriptor)
{
    Close();
    fDescriptor = descriptor;
    fStatus = B_OK;
}

status_t BNode::Fail(status_t status)
{
    Close();
    fStatus = status;
    return status;
}

void BNode::DescriptorChanged() { }

void BNode::Close()
{
    if (fDescriptor >= 0) {
        close(fDescriptor);
        fDescriptor = -1;
    }
    fStatus = B_NO_INIT;
    // Comes after the fields are cleared and before Adopt stores a new descriptor, so an override
    // sees a closed node.
    DescriptorChanged();
}

void BNode::CopyFrom(const BNode& other)
{
    if (other.fDescriptor < 0) {
        Fail(other.fStatus);
        return;
    }
    // The duplicate has its own number, so each object closes its own, but both share one open
    // file with its offset and status flags.
    int descriptor = fcntl(other.fDescriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0)
        Fail(status_from_errno(errno));
    else
        Adopt(descriptor);
}
