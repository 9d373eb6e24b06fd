/*
 * Saves by writing to a temporary file beside the target and renaming it over the target at the
 * end, so a failed save leaves the old file as it was. SetToReplace must succeed first, then the
 * contents are written through this object, then Commit puts them in place. Discard, which the
 * destructor also calls, removes a temporary that was not committed.
 */
#include "SafeSaveFile.h"

#include <Path.h>

#include <chrono>
#include <random>
#include <string>

namespace {

// Enough tries that only a folder already full of our names would run out.
constexpr int kNameTries = 64;

} // namespace

TSafeSaveFile::TSafeSaveFile() = default;

TSafeSaveFile::~TSafeSaveFile()
{
    Discard();
}

status_t TSafeSaveFile::SetToReplace(const BEntry* target)
{
    Discard();
    if (target == nullptr || target->InitCheck() != B_OK)
        return B_BAD_VALUE;
    BPath path;
    status_t status = target->GetPath(&path);
    if (status != B_OK)
        return status;
    // Following a symbolic link here means the file it points to is replaced and the link itself
    // survives.
    status = fTarget.SetTo(path.Path(), true);
    if (status != B_OK)
        return status;

    fTargetExisted = fTarget.Exists();
    if (fTargetExisted) {
        // The rename would replace anything, so the old file must be one this user
        // could have overwritten in place.
        if (!fTarget.IsFile())
            return B_IS_A_DIRECTORY;
        // Opened only to learn whether writing is allowed; nothing is written, and it closes at
        // the end of the block.
        BFile probe;
        status = probe.SetTo(&fTarget, B_WRITE_ONLY);
        if (status != B_OK)
            return status;
        status = fTarget.GetPermissions(&fPermissions);
        if (status != B_OK)
            return status;
    }
    std::string full = fTarget.FullPath();
    return OpenTemporary(BPath::FolderOf(full), BPath::LeafOf(full));
}

status_t TSafeSaveFile::OpenTemporary(const std::string& folder, const std::string& leaf)
{
    std::minstd_rand random(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    status_t status = B_ERROR;
    for (int attempt = 0; attempt < kNameTries; attempt++) {
        // Staying in the target's folder keeps the final rename within one file system.
        std::string name = folder + "/." + leaf + ".";
        for (int i = 0; i < 6; i++)
            name += digits[random() % (sizeof digits - 1)];
        status = SetTo(name.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
        if (status == B_OK)
            return fTemporary.SetTo(name.c_str());
        // Only a name already taken is worth another try; other errors would meet the next name
        // too.
        if (status != B_FILE_EXISTS)
            break;
    }
    return status;
}

status_t TSafeSaveFile::Commit()
{
    if (InitCheck() != B_OK || fTemporary.InitCheck() != B_OK)
        return B_NO_INIT;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    status_t status = Sync();
    if (status == B_OK && fTargetExisted)
        status = SetPermissions(fPermissions);
    Unset();
    if (status == B_OK)
        status = fTemporary.Rename(fTarget.FullPath().c_str(), true);
    if (status != B_OK) {
        Discard();
        return status;
    }
    // Once renamed, the entry must be forgotten, or the Discard in the destructor could remove the
    // file just saved.
    fTemporary.Unset();
    return B_OK;
}

void TSafeSaveFile::Discard()
{
    Unset();
    if (fTemporary.InitCheck() == B_OK)
        fTemporary.Remove();
    fTemporary.Unset();
}
