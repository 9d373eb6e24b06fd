/*
 * Checks the rule that decides whether a symbolic link may be followed, and the path resolver that
 * applies it along a path. The first test passes owners and modes straight to MayFollow, so it
 * needs no second account. The second builds a small tree of links and compares where paths lead.
 * The last plants links in a shared folder and resolves them first as a user the rule turns away,
 * then as the link's owner.
 */
#include "SharedFolderLink.h"
#include "TempFolder.h"

#include <LinkRule.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(LinkRuleTest, LinksInSharedFoldersAreFollowedOnlyForTheirOwnersAndTheFoldersOwner)
{
    constexpr uid_t me = 1000, other = 1001, root = 0;
    struct Case {
        const char* what;
        uid_t linkOwner;
        mode_t folderMode;
        uid_t folderOwner;
        bool followed;
    };
    // A link is refused only when its folder is both sticky (01000) and writable by others (0002),
    // and its owner is neither the follower nor the folder's owner. Mode 01775 lacks the second
    // bit and 0777 the first, so both of those rows follow.
    const Case cases[] = {
        { "another user's link in /tmp", other, 01777, root, false },
        { "another user's link in a shared folder of mine", other, 01777, me, false },
        { "another user's link in a shared folder of theirs", other, 01777, other, true },
        { "my own link in /tmp", me, 01777, root, true },
        { "root's link in /tmp", root, 01777, root, true },
        { "another user's link in a sticky folder others cannot write", other, 01775, root, true },
        { "another user's link in a world-writable folder that is not sticky", other, 0777, root,
            true },
        { "another user's link in a plain folder", other, 0755, root, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table holds permission bits only; S_IFDIR completes them to the st_mode a folder
        // would have.
        EXPECT_EQ(LinkRule::MayFollow(c.linkOwner, S_IFDIR | c.folderMode, c.folderOwner, me),
            c.followed);
    }
}

TEST(LinkRuleTest, ResolveFollowsLinksInFoldersAndAtTheEndAsTheKernelDoes)
{
    TempFolder folder;
    // The expected results start with this same text, so the comparison needs a temporary folder
    // whose own path contains no links.
    const std::string base = folder.Path();
    fs::create_directories(base + "/real/deep");
    ASSERT_TRUE(TempFolder::Write(base + "/real/deep/file", "x"));
    fs::create_directory_symlink("real/deep", base + "/down");
    // A relative target counts from the folder holding the link, so this one leads to
    // real/deep/file.
    fs::create_symlink("deep/file", base + "/real/relative");
    fs::create_symlink(base + "/real/relative", base + "/absolute");
    fs::create_symlink("../deep/new", base + "/real/deep/dangling");
    fs::create_symlink("loop", base + "/loop");
    const uid_t me = geteuid();

    struct Case {
        std::string path;
        std::string resolved;
    };
    // The "/absolute" row takes two hops: first to real/relative, then to real/deep/file.
    const Case cases[] = {
        { base + "/real/deep/file", base + "/real/deep/file" },
        { base + "/down/file", base + "/real/deep/file" },
        { base + "/absolute", base + "/real/deep/file" },
        // ".." after a link goes up from where the link led, not from the link.
        { base + "/down/../deep/./file", base + "/real/deep/file" },
        // A link to a file not made yet names that file; so does a new name.
        { base + "/down/dangling", base + "/real/deep/new" },
        { base + "/down/fresh", base + "/real/deep/fresh" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string resolved;
        ASSERT_EQ(LinkRule::Resolve(c.path, me, &resolved), B_OK);
        EXPECT_EQ(resolved, c.resolved);
    }
    std::string resolved;
    // The link names itself, so Resolve has to give up instead of circling.
    EXPECT_NE(LinkRule::Resolve(base + "/loop", me, &resolved), B_OK);
    // Only the last name of a path may be missing; a missing folder on the way is an error.
    EXPECT_NE(LinkRule::Resolve(base + "/missing/file", me, &resolved), B_OK);
    EXPECT_NE(LinkRule::Resolve(base + "/real/deep/file/below", me, &resolved), B_OK);
    EXPECT_EQ(LinkRule::Resolve("relative/path", me, &resolved), B_BAD_VALUE);
}

TEST(LinkRuleTest, ResolveRefusesALinkPlantedInASharedFolder)
{
    TempFolder home;
    const std::string notes = home / "notes.txt";
    ASSERT_TRUE(TempFolder::Write(notes, "mine"));
    SharedFolderLink planted(notes);
    if (!planted.IsSet())
        GTEST_SKIP() << "no shared folder to plant a link in";
    // The marker text shows that a refusal leaves the caller's string untouched.
    std::string resolved = "unchanged";
    EXPECT_EQ(LinkRule::Resolve(planted.Path(), planted.Refused(), &resolved), B_NOT_ALLOWED);
    EXPECT_EQ(resolved, "unchanged");
    // A folder link on the way is checked as the last one is.
    SharedFolderLink folderLink(home.Path());
    ASSERT_TRUE(folderLink.IsSet());
    EXPECT_EQ(LinkRule::Resolve(folderLink.Path() + "/notes.txt", folderLink.Refused(), &resolved),
        B_NOT_ALLOWED);

    // The link's owner may follow it.
    struct stat link;
    // lstat reads the link's own owner; stat would follow it and report the owner of the notes
    // file.
    ASSERT_EQ(lstat(planted.Path().c_str(), &link), 0);
    ASSERT_EQ(LinkRule::Resolve(planted.Path(), link.st_uid, &resolved), B_OK);
    EXPECT_EQ(resolved, notes);
}

} // namespace
