/*
 * Checks how file paths become refs and how dropped files become one message. RefForPath() splits
 * a path into folder and name, and Drop() gathers the usable paths with the drop point. A path
 * that names no file is refused by the first and left out by the second.
 */
#include <InputMessage.h>

#include <AppDefs.h>
#include <EntryRef.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

namespace {

TEST(InputMessage, PathsSplitIntoFolderAndName)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    };
    // A slash at the end does not count as an empty name, and an entry directly under the root
    // keeps "/" as its folder.
    const Case cases[] = {
        { "/home/user/glider.qvf", "/home/user", "glider.qvf" },
        { "/home/user/patterns/", "/home/user", "patterns" },
        { "/top", "/", "top" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        entry_ref ref;
        ASSERT_TRUE(InputMessage::RefForPath(c.path, &ref));
        EXPECT_EQ(ref.directory, c.directory);
        EXPECT_EQ(ref.name, c.name);
    }

    char folder[PATH_MAX];
    ASSERT_NE(getcwd(folder, sizeof(folder)), nullptr);
    entry_ref relative;
    ASSERT_TRUE(InputMessage::RefForPath("a.qvf", &relative));
    EXPECT_EQ(relative.FullPath(), std::string(folder) + "/a.qvf");

    for (const char* path : { "", "/", "///" }) {
        // Filled beforehand to show that a refused path leaves the caller's ref as it was.
        entry_ref ref("/kept", "kept");
        EXPECT_FALSE(InputMessage::RefForPath(path, &ref)) << path;
        EXPECT_EQ(ref, entry_ref("/kept", "kept"));
    }
}

TEST(InputMessage, DropCarriesEveryUsableFileAndThePoint)
{
    // The root has no name to split off, so it is skipped without leaving a gap: the third path
    // becomes ref 1.
    std::unique_ptr<BMessage> drop
        = InputMessage::Drop({ "/a/one.qvf", "/", "/b/two.life" }, BPoint(5, 6));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->what, static_cast<uint32>(B_SIMPLE_DATA));
    entry_ref ref;
    ASSERT_EQ(drop->FindRef("refs", 0, &ref), B_OK);
    EXPECT_EQ(ref.FullPath(), "/a/one.qvf");
    ASSERT_EQ(drop->FindRef("refs", 1, &ref), B_OK);
    EXPECT_EQ(ref.FullPath(), "/b/two.life");
    EXPECT_NE(drop->FindRef("refs", 2, &ref), B_OK);
    BPoint point;
    ASSERT_EQ(drop->FindPoint("_drop_point_", &point), B_OK);
    EXPECT_EQ(point, BPoint(5, 6));

    // With no usable file there is no message at all, so callers must expect null.
    EXPECT_EQ(InputMessage::Drop({}, BPoint()), nullptr);
    EXPECT_EQ(InputMessage::Drop({ "", "/" }, BPoint()), nullptr);
}

} // namespace
