#include "IniFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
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

// Every kind of line costs a bounded amount however large MaxLen is: a few dozen
// bytes beside its own characters.
TEST(IniMemory, EveryKindOfLineCostsABoundedAmount)
{
    TempFolder folder;
    for (const char* line : { "a\n", "[\n", ";\n", "key = value\n", "=\n" }) {
        SCOPED_TRACE(line);
        std::string path = folder / "kind.ini";
        std::string bytes;
        const size_t lines = 20000;
        for (size_t i = 0; i < lines; i++)
            bytes += line;
        ASSERT_TRUE(TempFolder::Write(path, bytes));
        size_t before = sAllocated;
        {
            TIniFile ini(path.c_str(), B_READ_ONLY, 1 << 20);
        }
        size_t used = sAllocated - before;
        // Three line buffers of MaxLen + 1 bytes are made once for the whole load.
        EXPECT_LT(used, 3 * ((1 << 20) + 1) + lines * (strlen(line) + 128)) << used;
    }
}

// A lookup compares the names where they stand: it costs no memory however many
// lines the section has.
TEST(IniMemory, LookupsAllocateNothing)
{
    TempFolder folder;
    std::string path = folder / "many.ini";
    std::string bytes = "[Section]\n";
    for (int i = 0; i < 20000; i++)
        bytes += "key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    ASSERT_TRUE(TempFolder::Write(path, bytes));
    TIniFile ini(path.c_str(), B_READ_ONLY, 2048);
    ASSERT_TRUE(ini.ChangeSection("Section"));
    char value[2049];
    size_t before = sAllocated;
    EXPECT_TRUE(ini.ReadValue("KEY19999", value));
    EXPECT_FALSE(ini.KeyExists("missing"));
    EXPECT_TRUE(ini.SectionExists("sEcTiOn"));
    EXPECT_TRUE(ini.ChangeSection("SECTION"));
    EXPECT_EQ(sAllocated - before, 0u);
    EXPECT_STREQ(value, "19999");
}

} // namespace
