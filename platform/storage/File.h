#pragma once

#include <Node.h>

#include <memory>

class BDirectory;
class BEntry;
struct entry_ref;

// A regular file opened for reading, writing or both.
//
// Reads are served from a buffer of the file's bytes and the file's size is kept, so
// that a reader taking one byte at a time, asking each time for the size and the
// position, costs no system call per byte. Every write goes straight to the file and
// also updates the buffered bytes it covers and the kept size, so what is read back is
// exactly what an unbuffered file would give. The file is read and written at this
// object's own position (pread/pwrite): a copy shares the file but not the position.
// The kept size is taken again from the file when a read finds the file shorter than
// expected; other changes made behind this object's back are not seen.
class BFile : public BNode {
public:
    BFile();
    BFile(const char* path, uint32 openMode);
    BFile(const entry_ref* ref, uint32 openMode);
    BFile(const BEntry* entry, uint32 openMode);
    BFile(const BDirectory* dir, const char* path, uint32 openMode);
    BFile(const BFile& other);
    BFile& operator=(const BFile& other);
    ~BFile() override;

    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const entry_ref* ref, uint32 openMode);
    status_t SetTo(const BEntry* entry, uint32 openMode);
    // The path is taken relative to the folder unless it is absolute.
    status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode);

    bool IsReadable() const;
    bool IsWritable() const;

    // Byte counts, or a negative status code when nothing could be transferred.
    virtual ssize_t Read(void* buffer, size_t size);
    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
    virtual ssize_t Write(const void* buffer, size_t size);
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);

    // The new position, or a negative status code with the position unchanged.
    virtual off_t Seek(off_t position, uint32 seekMode);
    virtual off_t Position() const;
    virtual status_t SetSize(off_t size);
    status_t GetSize(off_t* size) const override;

protected:
    void DescriptorChanged() override;

private:
    status_t Open(const char* path, uint32 openMode);
    void CopyStateFrom(const BFile& other);
    bool IsAppending() const;

    bool IsBuffered(off_t position) const;
    ssize_t CopyFromBuffer(off_t position, char* out, size_t size) const;
    ssize_t FillBuffer(off_t position);
    ssize_t ReadDirect(off_t position, char* out, size_t size);
    void NoteShortRead();
    void UpdateBuffer(off_t position, const char* data, size_t size);
    // Grows the kept size to cover bytes known to be in the file.
    void NoteExtent(off_t end);

    uint32 fOpenMode = 0;
    off_t fPosition = 0;
    mutable off_t fSize = 0;
    mutable bool fSizeKnown = false;
    std::unique_ptr<char[]> fBuffer;
    off_t fBufferStart = 0;
    size_t fBufferLength = 0;
};
