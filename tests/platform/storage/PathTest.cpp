/*
 * Pins how BPath turns a path and an optional leaf into an absolute, clean path, and which status
 * bad input leaves behind. The table drives SetTo, and the later tests cover Append, GetParent,
 * normalizing and Unset. Relative rows are compared with the process's current folder, so that
 * folder must not change while a test runs.
 */
#include <Path.h>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

struct PathCase {
    const char* path;
    const char* leaf;
    status_t status;
    const char* expected; // "." stands for the current folder
    const char* expectedLeaf;
};

// GoogleTest finds this by argument-dependent lookup and describes a row with it. The null checks
// are needed because streaming a null char pointer is undefined.
void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << (c.path != nullptr ? c.path : "(null)") << " + "
         << (c.leaf != nullptr ? c.leaf : "(null)");
}

std::string CurrentFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

std::string Expand(const char* expected)
{
    std::string text = expected;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with a dot. In /tmp, "./rel/x" becomes "/tmp/rel/x"; absolute paths pass
    // unchanged.
    if (text.rfind(".", 0) == 0)
        text = CurrentFolder() + text.substr(1);
    return text;
}

class BPathCleanTest : public ::testing::TestWithParam<PathCase> { };

TEST_P(BPathCleanTest, MakesPathsAbsoluteAndClean)
{
    const PathCase& c = GetParam();
    BPath path;
    EXPECT_EQ(path.SetTo(c.path, c.leaf), c.status);
    EXPECT_EQ(path.InitCheck(), c.status);
    if (c.status != B_OK) {
        // A failed SetTo leaves a null path, so the test must stop before building a std::string
        // from it.
        EXPECT_EQ(path.Path(), nullptr);
        return;
    }
    EXPECT_EQ(std::string(path.Path()), Expand(c.expected));
    EXPECT_STREQ(path.Leaf(), c.expectedLeaf);
}

// PathCase keeps bare pointers, so these strings live at namespace scope to outlast the tests. A
// leaf of exactly B_FILE_NAME_LENGTH characters already counts as too long.
const std::string kLongName(B_FILE_NAME_LENGTH, 'n');
const std::string kLongPath = [] {
    std::string path;
    // Each step adds ten characters but a name of only nine, so the total length is what breaks
    // the limit, not a single name.
    while (path.size() < B_PATH_NAME_LENGTH)
        path += "/abcdefghi";
    return path;
}();

// In "/a/b/../../c" the two ".." drop b and then a, leaving "/c"; at the root ".." has no effect.
// An absolute leaf is refused rather than replacing the path.
INSTANTIATE_TEST_SUITE_P(Cases, BPathCleanTest,
    ::testing::Values(PathCase { "/a/b", nullptr, B_OK, "/a/b", "b" },
        PathCase { "/a//b/./c/", nullptr, B_OK, "/a/b/c", "c" },
        PathCase { "/a/b/../../c", nullptr, B_OK, "/c", "c" },
        PathCase { "/../..", nullptr, B_OK, "/", "" }, PathCase { "/", nullptr, B_OK, "/", "" },
        PathCase { "///", nullptr, B_OK, "/", "" }, PathCase { "/a", "b/c", B_OK, "/a/b/c", "c" },
        PathCase { "/a", "..", B_OK, "/", "" }, PathCase { "/a", "", B_OK, "/a", "a" },
        PathCase { "rel/x", nullptr, B_OK, "./rel/x", "x" },
        PathCase { "/a", "/b", B_BAD_VALUE, nullptr, nullptr },
        PathCase { "", nullptr, B_BAD_VALUE, nullptr, nullptr },
        PathCase { nullptr, nullptr, B_BAD_VALUE, nullptr, nullptr },
        PathCase { "/a", kLongName.c_str(), B_NAME_TOO_LONG, nullptr, nullptr },
        PathCase { kLongPath.c_str(), nullptr, B_NAME_TOO_LONG, nullptr, nullptr }));

TEST(BPathTest, CurrentFolderHasItsOwnLeaf)
{
    BPath path(".");
    std::string folder = CurrentFolder();
    EXPECT_EQ(std::string(path.Path()), folder);
    // For a current folder of "/" this yields an empty string, which matches the root's empty leaf
    // in the table.
    EXPECT_EQ(std::string(path.Leaf()), folder.substr(folder.rfind('/') + 1));
}

TEST(BPathTest, GetParentWalksUpToTheRoot)
{
    BPath path("/a/b/c");
    std::vector<std::string> seen;
    BPath parent;
    // The loop ends because the root has no parent; GetParent must fail there or it would run
    // forever.
    while (path.GetParent(&parent) == B_OK) {
        seen.push_back(parent.Path());
        path = parent;
    }
    EXPECT_EQ(seen, (std::vector<std::string> { "/a/b", "/a", "/" }));
    EXPECT_EQ(path.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

TEST(BPathTest, AppendJoinsCleanlyAndRefusesAbsoluteLeaves)
{
    BPath path("/settings");
    ASSERT_EQ(path.Append("TOVEMA//"), B_OK);
    ASSERT_EQ(path.Append("./Quelvo.ini"), B_OK);
    EXPECT_STREQ(path.Path(), "/settings/TOVEMA/Quelvo.ini");
    EXPECT_EQ(path.Append("/etc"), B_BAD_VALUE);
    // Unlike a failed SetTo, a failed Append keeps the earlier path.
    EXPECT_STREQ(path.Path(), "/settings/TOVEMA/Quelvo.ini");

    BPath unset;
    EXPECT_EQ(unset.Append("x"), B_NO_INIT);
    EXPECT_EQ(unset.Path(), nullptr);
}

TEST(BPathTest, NormalizeRequiresTheFolderToExist)
{
    BPath path;
    EXPECT_EQ(path.SetTo("/quelvo-no-such-folder/file", nullptr, true), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(path.SetTo("/quelvo-no-such-folder/file", nullptr, false), B_OK);
    // Normalizing asks only for the folder to exist; the last name may be missing.
    EXPECT_EQ(path.SetTo("/", "quelvo-no-such-file", true), B_OK);
}

TEST(BPathTest, UnsetForgetsThePath)
{
    BPath path("/a");
    path.Unset();
    EXPECT_EQ(path.InitCheck(), B_NO_INIT);
    EXPECT_EQ(path.Path(), nullptr);
    EXPECT_EQ(path.Leaf(), nullptr);
}

} // namespace
