/*
 * Checks how a program's arguments become one message naming the files to open. Split cuts a block
 * of zero-terminated strings into arguments, and RefsMessage turns those that name files into
 * absolute refs, resolved against a given folder, or returns null when none remain.
 */
#include <AppDefs.h>
#include <CommandLine.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(CommandLine, SplitDropsTheProgramName)
{
    // The s suffix keeps the zero bytes inside the literal; a plain C string would end at the
    // first one.
    EXPECT_EQ(CommandLine::Split("quelvo\0a.qvf\0dir/b c.qvf\0"s),
        (std::vector<std::string> { "a.qvf", "dir/b c.qvf" }));
    EXPECT_EQ(CommandLine::Split("quelvo\0\0last"s), (std::vector<std::string> { "", "last" }));
    EXPECT_TRUE(CommandLine::Split("quelvo"s).empty());
    EXPECT_TRUE(CommandLine::Split(""s).empty());
}

TEST(CommandLine, FileArgumentsBecomeOneRefsMessageOfAbsoluteRefs)
{
    // Six of the ten yield a ref. The option, the empty string and the two paths that come to the
    // root are dropped. From /home/user, "x/../.." comes to /home, so its ref is "home" in "/".
    std::vector<std::string> arguments = { "a.qvf", "--gtest_filter=x", "/abs/b.qvf", "",
        "../up/c.qvf", "./-dash", "sub/./d/", "/", "x/../..", "x/../../.." };
    std::unique_ptr<BMessage> message = CommandLine::RefsMessage(arguments, "/home/user");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->what, uint32(B_REFS_RECEIVED));
    EXPECT_EQ(message->CountNames(), 1);
    std::vector<entry_ref> expected = {
        { "/home/user", "a.qvf" },
        { "/abs", "b.qvf" },
        { "/home/up", "c.qvf" },
        { "/home/user", "-dash" },
        { "/home/user/sub", "d" },
        { "/", "home" },
    };
    type_code type;
    int32 count;
    ASSERT_EQ(message->GetInfo("refs", &type, &count), B_OK);
    EXPECT_EQ(type, type_code(B_REF_TYPE));
    ASSERT_EQ(count, int32(expected.size()));
    for (int32 i = 0; i < count; i++) {
        entry_ref ref;
        ASSERT_EQ(message->FindRef("refs", i, &ref), B_OK);
        EXPECT_EQ(ref, expected[size_t(i)]) << i << ": " << ref.FullPath();
    }
}

TEST(CommandLine, NoFileArgumentsMeansNoMessage)
{
    EXPECT_EQ(CommandLine::RefsMessage({}, "/home"), nullptr);
    EXPECT_EQ(CommandLine::RefsMessage({ "-v", "--", "" }, "/home"), nullptr);
    // A relative path has nothing to be resolved against when the folder is empty.
    EXPECT_EQ(CommandLine::RefsMessage({ "relative" }, ""), nullptr);
}

} // namespace
