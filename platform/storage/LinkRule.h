#pragma once

#include <SupportDefs.h>

#include <string>
#include <sys/types.h>

// When a writer may go through a symbolic link. In a folder that everyone may write to
// but only owners may delete from (sticky and world-writable, as /tmp), any user can
// plant a link under a name another user is about to save to, pointing at that user's
// own files. The kernel therefore refuses to follow a link there unless it belongs to
// the user following it or to the folder's owner. A writer that resolves links itself,
// to replace the file a link names rather than the link, would bypass that guard, so
// it resolves them here under the same rule, whatever the kernel is set to do.
class LinkRule {
public:
    // Whether user may follow a link owned by linkOwner that stands in a folder of the
    // given mode and owner.
    static bool MayFollow(uid_t linkOwner, mode_t folderMode, uid_t folderOwner, uid_t user);

    // The path without links that the absolute path names, every link on the way (in
    // the folders and at the end) followed only when MayFollow allows it for user:
    // B_NOT_ALLOWED when one may not be. The last entry need not exist, so a link to a
    // file not made yet gives that file; the folders must.
    static status_t Resolve(const std::string& path, uid_t user, std::string* resolved);
};
