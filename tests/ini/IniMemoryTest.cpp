#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// Every allocation through operator new in this test program is counted, so a test can
// see what loading a document costs.
namespace {
std::atomic<size_t> sAllocated { 0 };

void* Allocate(size_t size)
{
    sAllocated += size;
    if (void* memory = malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void operator delete(void* memory) noexcept
{
    free(memory);
}
void operator delete[](void* memory) noexcept
{
    free(memory);
}
void operator delete(void* memory, size_t) noexcept
{
    free(memory);
}
void operator delete[](void* memory, size_t) noexcept
{
    free(memory);
}

namespace {

// A document of many short lines must cost memory in proportion to its file, not a
// maximum-length buffer per text.
TEST(IniMemory, LoadingFollowsTheFileSize)
{
    TempFolder folder;
    std::string path = folder / "short.ini";
    std::string bytes;
    for (int i = 0; i < 20000; i++)
        bytes += i % 100 == 0 ? "[s]\n" : "a\n";
    ASSERT_TRUE(TempFolder::Write(path, bytes));

    size_t before = sAllocated;
    {
        TIniFile ini(path.c_str(), B_READ_ONLY, 2048);
        ASSERT_EQ(ini.CountSections(), 201);
        char value[2049];
        ini.ChangeSection("s");
        EXPECT_TRUE(ini.ReadValue("", value));
        EXPECT_STREQ(value, "a");
    }
    size_t used = sAllocated - before;
    // A pair and its two texts take a few dozen bytes; a line of the file two.
    EXPECT_LT(used, 40 * bytes.size()) << used;
}

} // namespace
