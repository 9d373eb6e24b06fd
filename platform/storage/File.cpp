/*
 * Reads and writes a regular file at a position kept in the object, with a read buffer and a
 * remembered size in front of the descriptor. The SetTo forms end in Open, which checks the new
 * descriptor before handing it to BNode; that resets the state kept here, and only then are mode,
 * size and position filled in. Small reads go through the buffer, large ones pass it by. Writes
 * reach the file first and then bring buffer and size up to date, so any new way of changing the
 * file must do the same.
 */
#include "File.h"

#include "Directory.h"
#include "Entry.h"
#include "EntryPaths.h"
#include "EntryRef.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both the amount one fill asks for and the size from which a read bypasses the buffer.
const size_t kBufferSize = 64 * 1024;

// The open(2) flags of an open mode, or -1 for a mode without a valid access mode.
int OpenFlags(uint32 openMode)
{
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (openMode & B_ACCESS_MODE_MASK) {
    case B_READ_ONLY:
        flags |= O_RDONLY;
        break;
    case B_WRITE_ONLY:
        flags |= O_WRONLY;
        break;
    case B_READ_WRITE:
        flags |= O_RDWR;
        break;
    default:
        return -1;
    }
    if (openMode & B_CREATE_FILE)
        flags |= O_CREAT;
    if (openMode & B_ERASE_FILE)
        flags |= O_TRUNC;
    if (openMode & B_FAIL_IF_EXISTS)
        flags |= O_EXCL;
    if (openMode & B_OPEN_AT_END)
        flags |= O_APPEND;
    return flags;
}

// Reads until the size is reached or the file ends; a failure after some bytes
// still gives those bytes.
ssize_t ReadFully(int descriptor, off_t position, char* out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t got = pread(descriptor, out + done, size - done, position + done);
        // An interrupted call transferred nothing, so it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return done > 0 ? static_cast<ssize_t>(done) : status_from_errno(errno);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

ssize_t WriteFully(int descriptor, off_t position, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t put = pwrite(descriptor, data + done, size - done, position + done);
        if (put < 0 && errno == EINTR)
            continue;
        // An error after some bytes is reported as a short count; the caller meets the error
        // itself only if a further write fails too.
        if (put < 0)
            return done > 0 ? static_cast<ssize_t>(done) : status_from_errno(errno);
        done += put;
    }
    return done;
}

// Only regular files are opened; a file opened without blocking is switched back.
status_t PrepareRegularFile(int descriptor, int flags, struct stat* st)
{
    if (fstat(descriptor, st) != 0)
        return status_from_errno(errno);
    if (S_ISDIR(st->st_mode))
        return B_IS_A_DIRECTORY;
    if (!S_ISREG(st->st_mode))
        return B_BAD_TYPE;
    // F_SETFL replaces the changeable flags as a whole: leaving out O_NONBLOCK clears it, and
    // O_APPEND has to be passed again or it would be lost.
    if (fcntl(descriptor, F_SETFL, flags & O_APPEND) != 0)
        return status_from_errno(errno);
    return B_OK;
}

// Keeps a transfer within what its ssize_t result can report.
size_t ClampedSize(size_t size)
{
    return std::min<size_t>(size, SSIZE_MAX);
}

} // namespace

BFile::BFile() = default;

BFile::BFile(const char* path, uint32 openMode)
{
    SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
    SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
    SetTo(entry, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
{
    SetTo(dir, path, openMode);
}

BFile::BFile(const BFile& other)
    : BNode(other)
{
    // While the BNode part was being built, its call to DescriptorChanged reached the empty base
    // version; the members here started from their default values instead.
    CopyStateFrom(other);
}

BFile& BFile::operator=(const BFile& other)
{
    if (this != &other) {
        // The base goes first, because it resets this object's state through DescriptorChanged and
        // would wipe out anything copied before it.
        BNode::operator=(other);
        CopyStateFrom(other);
    }
    return *this;
}

BFile::~BFile() = default;

status_t BFile::SetTo(const char* path, uint32 openMode)
{
    return Open(path, openMode);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
    std::string path;
    status_t status = EntryPaths::OfRef(ref, &path);
    return status == B_OK ? Open(path.c_str(), openMode) : Fail(status);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
    std::string path;
    status_t status = EntryPaths::OfEntry(entry, &path);
    return status == B_OK ? Open(path.c_str(), openMode) : Fail(status);
}

status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
    std::string full;
    status_t status = EntryPaths::Below(dir, path, &full);
    return status == B_OK ? Open(full.c_str(), openMode) : Fail(status);
}

bool BFile::IsReadable() const
{
    return InitCheck() == B_OK && (fOpenMode & B_ACCESS_MODE_MASK) != B_WRITE_ONLY;
}

bool BFile::IsWritable() const
{
    return InitCheck() == B_OK && (fOpenMode & B_ACCESS_MODE_MASK) != B_READ_ONLY;
}

ssize_t BFile::Read(void* buffer, size_t size)
{
    // The call is virtual, so a subclass that overrides ReadAt changes Read as well. ReadAt leaves
    // the position alone; it moves here, and only by bytes actually delivered.
    ssize_t got = ReadAt(fPosition, buffer, size);
    if (got > 0)
        fPosition += got;
    return got;
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
    if (InitCheck() != B_OK)
        return B_NO_INIT;
    if (!IsReadable())
        return B_PERMISSION_DENIED;
    if (position < 0 || (buffer == nullptr && size > 0))
        return B_BAD_VALUE;
    char* out = static_cast<char*>(buffer);
    size = ClampedSize(size);
    size_t done = 0;
    // Each round either copies buffered bytes or fetches more. With bytes 0 to 65535 buffered, a
    // read of 100 bytes at 65500 copies 36, refills at 65536 and copies up to 64 more. If the file
    // ends at 65536, the refill gives 0 and the result is 36.
    while (done < size) {
        off_t at = position + done;
        if (IsBuffered(at)) {
            done += CopyFromBuffer(at, out + done, size - done);
            continue;
        }
        bool direct = size - done >= kBufferSize;
        ssize_t got = direct ? ReadDirect(at, out + done, size - done) : FillBuffer(at);
        if (got < 0)
            return done > 0 ? static_cast<ssize_t>(done) : got;
        if (direct)
            done += got;
        // A direct read has already gone on until it was satisfied or could get no more, and an
        // empty fill means the end of the file. Without the second test the loop would never
        // finish there.
        if (direct || got == 0)
            break;
    }
    return done;
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
    ssize_t put = WriteAt(fPosition, buffer, size);
    // Others may have appended too, so the old position plus the count need not be the end.
    // WriteAt has just marked the size as unknown, which makes GetSize ask the file.
    if (put > 0 && IsAppending()) {
        off_t end;
        if (GetSize(&end) == B_OK)
            fPosition = end;
    } else if (put > 0) {
        fPosition += put;
    }
    return put;
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (InitCheck() != B_OK)
        return B_NO_INIT;
    if (!IsWritable())
        return B_PERMISSION_DENIED;
    if (position < 0 || (buffer == nullptr && size > 0))
        return B_BAD_VALUE;
    const char* data = static_cast<const char*>(buffer);
    ssize_t put = WriteFully(Descriptor(), position, data, ClampedSize(size));
    if (put <= 0)
        return put;
    if (IsAppending()) {
        // The kernel put the bytes at the end, wherever that was by then.
        fBufferLength = 0;
        fSizeKnown = false;
    } else {
        // The count written is used, not the count asked for, since a short write leaves the rest
        // of the file as it was.
        UpdateBuffer(position, data, put);
        NoteExtent(position + put);
    }
    return put;
}

off_t BFile::Seek(off_t position, uint32 seekMode)
{
    if (InitCheck() != B_OK)
        return B_NO_INIT;
    off_t base = 0;
    switch (seekMode) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = fPosition;
        break;
    case SEEK_END: {
        status_t status = GetSize(&base);
        if (status != B_OK)
            return status;
        break;
    }
    default:
        return B_BAD_VALUE;
    }
    off_t target;
    // A target past the end is allowed, one below zero is not: in a file of 100 bytes, SEEK_END
    // with -10 gives 90, while -101 gives -1 and is refused.
    if (__builtin_add_overflow(base, position, &target) || target < 0)
        return B_BAD_VALUE;
    fPosition = target;
    return target;
}

off_t BFile::Position() const
{
    if (InitCheck() != B_OK)
        return B_NO_INIT;
    return fPosition;
}

status_t BFile::SetSize(off_t size)
{
    if (InitCheck() != B_OK)
        return B_NO_INIT;
    if (!IsWritable())
        return B_PERMISSION_DENIED;
    if (size < 0)
        return B_BAD_VALUE;
    int result;
    do
        result = ftruncate(Descriptor(), size);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        status_t status = status_from_errno(errno);
        fSizeKnown = false;
        return status;
    }
    fSize = size;
    fSizeKnown = true;
    // Bytes cut off the file must leave the buffer too, or later reads would still return them.
    // With 500 bytes buffered from 1000, a new size of 1200 keeps 200 of them and a size of 800
    // keeps none.
    if (fBufferStart + static_cast<off_t>(fBufferLength) > size)
        fBufferLength = size > fBufferStart ? size - fBufferStart : 0;
    return B_OK;
}

status_t BFile::GetSize(off_t* size) const
{
    if (size == nullptr)
        return B_BAD_VALUE;
    if (InitCheck() != B_OK)
        return B_NO_INIT;
    if (!fSizeKnown) {
        struct stat st;
        status_t status = GetStat(&st);
        if (status != B_OK)
            return status;
        fSize = st.st_size;
        fSizeKnown = true;
    }
    *size = fSize;
    return B_OK;
}

// Runs whenever BNode closes or replaces the descriptor. The buffer's memory is kept for reuse; a
// length of 0 is enough to make its contents unreachable.
void BFile::DescriptorChanged()
{
    fOpenMode = 0;
    fPosition = 0;
    fSize = 0;
    fSizeKnown = false;
    fBufferStart = 0;
    fBufferLength = 0;
}

status_t BFile::Open(const char* path, uint32 openMode)
{
    int flags = OpenFlags(openMode);
    if (path == nullptr || path[0] == '\0' || flags < 0)
        return Fail(B_BAD_VALUE);
    // Opened without blocking so that a named pipe cannot hang the program; only a
    // regular file is kept.
    int descriptor = open(path, flags, 0666);
    if (descriptor < 0)
        return Fail(status_from_errno(errno));
    struct stat st;
    status_t status = PrepareRegularFile(descriptor, flags, &st);
    if (status != B_OK) {
        // The descriptor belongs to this function until Adopt takes it over, so it has to be
        // closed here.
        close(descriptor);
        return Fail(status);
    }
    Adopt(descriptor);
    fOpenMode = openMode;
    fSize = st.st_size;
    fSizeKnown = true;
    fPosition = IsAppending() ? fSize : 0;
    return B_OK;
}

void BFile::CopyStateFrom(const BFile& other)
{
    // If the descriptor could not be duplicated, the reset state stays. The buffer is never
    // copied; the copy fills its own when it needs one.
    if (InitCheck() != B_OK)
        return;
    fOpenMode = other.fOpenMode;
    fPosition = other.fPosition;
    fSize = other.fSize;
    fSizeKnown = other.fSizeKnown;
}

bool BFile::IsAppending() const
{
    return (fOpenMode & B_OPEN_AT_END) != 0;
}

bool BFile::IsBuffered(off_t position) const
{
    // Subtracting the start, rather than adding the length to it, cannot overflow for positions
    // near the largest off_t. An empty buffer matches no position.
    return position >= fBufferStart && position - fBufferStart < static_cast<off_t>(fBufferLength);
}

ssize_t BFile::CopyFromBuffer(off_t position, char* out, size_t size) const
{
    size_t offset = position - fBufferStart;
    // Needs a position for which IsBuffered holds; otherwise the subtraction would wrap around to
    // a huge count.
    size_t count = std::min(size, fBufferLength - offset);
    memcpy(out, fBuffer.get() + offset, count);
    return count;
}

ssize_t BFile::FillBuffer(off_t position)
{
    if (!fBuffer)
        fBuffer = std::make_unique<char[]>(kBufferSize);
    // Emptied before the bytes are replaced, so that a failed read leaves an empty buffer and not
    // a range that no longer fits its contents.
    fBufferLength = 0;
    ssize_t got = ReadFully(Descriptor(), position, fBuffer.get(), kBufferSize);
    if (got < 0)
        return got;
    fBufferStart = position;
    fBufferLength = got;
    // A full buffer proves that the file reaches at least to its end; a short one casts doubt on
    // the kept size.
    if (static_cast<size_t>(got) < kBufferSize)
        NoteShortRead();
    else
        NoteExtent(position + got);
    return got;
}

ssize_t BFile::ReadDirect(off_t position, char* out, size_t size)
{
    ssize_t got = ReadFully(Descriptor(), position, out, size);
    if (got >= 0 && static_cast<size_t>(got) < size)
        NoteShortRead();
    else if (got > 0)
        NoteExtent(position + got);
    return got;
}

void BFile::NoteShortRead()
{
    // The file ended sooner than the read asked for; the kept size may be stale if
    // the file has changed behind this object, so it is asked for again when needed.
    fSizeKnown = false;
}

void BFile::UpdateBuffer(off_t position, const char* data, size_t size)
{
    off_t bufferEnd = fBufferStart + static_cast<off_t>(fBufferLength);
    // Only the overlap of the write and the buffer is copied. With bytes 100 to 199 buffered, 20
    // bytes written at 90 overlap from 100 to 110, so 10 bytes go from data + 10 to the buffer's
    // start. With an empty buffer, start is never below end, so a buffer not yet allocated is not
    // touched.
    off_t start = std::max(position, fBufferStart);
    off_t end = std::min(position + static_cast<off_t>(size), bufferEnd);
    if (start < end)
        memcpy(fBuffer.get() + (start - fBufferStart), data + (start - position), end - start);
}

void BFile::NoteExtent(off_t end)
{
    // An unknown size stays unknown, since the end of one transfer does not show where the file
    // ends.
    if (fSizeKnown && end > fSize)
        fSize = end;
}
