#pragma once

#include <Statable.h>

class BEntry;
struct entry_ref;

// An open file-system node: owns one file descriptor, closed by Unset or when the
// node is destroyed. A node that is not open reports B_NO_INIT, or the error that
// made opening it fail.
class BNode : public BStatable {
public:
    BNode();
    explicit BNode(const char* path);
    explicit BNode(const entry_ref* ref);
    explicit BNode(const BEntry* entry);
    // A copy refers to the same node through a duplicate of the descriptor.
    BNode(const BNode& other);
    BNode& operator=(const BNode& other);
    ~BNode() override;

    status_t SetTo(const char* path);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    void Unset();
    status_t InitCheck() const;

    status_t GetStat(struct stat* st) const override;
    // Sets the permission bits (and set-id and sticky bits) of the node.
    status_t SetPermissions(mode_t permissions);
    // Waits until everything written to the node is on the disk.
    status_t Sync();

protected:
    int Descriptor() const { return fDescriptor; }
    // Takes ownership of an open descriptor in place of the current one.
    void Adopt(int descriptor);
    // Closes the node and records why it is not open; gives back that reason.
    status_t Fail(status_t status);
    // Called whenever the descriptor is closed or replaced, so that a subclass can drop
    // what it has cached about the old file.
    virtual void DescriptorChanged();

private:
    void Close();
    void CopyFrom(const BNode& other);

    int fDescriptor = -1;
    status_t fStatus = B_NO_INIT;
};
