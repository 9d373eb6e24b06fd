/*
 * Runs TSampleList::InFolder on a temporary folder filled with special cases, then on the samples
 * installed beside the test program. Labels reduces the result to its names, so that a whole list
 * can be compared at once, order included.
 */
#include "SampleList.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Labels(const std::vector<TSampleList::Sample>& samples)
{
    std::vector<std::string> labels;
    for (const TSampleList::Sample& sample : samples)
        labels.push_back(sample.label);
    return labels;
}

TEST(SampleListTest, ListsThePatternFilesByTheirNamesInOrder)
{
    TempFolder folder;
    std::string longName(60, 'a');
    // A name cut at 48 bytes falls inside "é" (bytes 47 and 48), which is left out whole.
    std::string accented = std::string(47, 'b') + "\xc3\xa9" + "tail";
    // The spaces and the carriage return around the name are not part of the label.
    ASSERT_TRUE(TempFolder::Write(folder / "z.rle", "#N  Zebra pattern \r\nx = 1, y = 1\no!\n"));
    ASSERT_TRUE(
        TempFolder::Write(folder / "nameless.rle", "#C only a comment\nx = 1, y = 1\no!\n"));
    ASSERT_TRUE(TempFolder::Write(folder / "long.rle", "#N " + longName + "\no!\n"));
    ASSERT_TRUE(TempFolder::Write(folder / "accent.rle", "#N " + accented + "\no!\n"));
    ASSERT_TRUE(
        TempFolder::Write(folder / "tree.mc", "[M2] (golly 3.3)\n#N Tree\n*$\n4 1 0 0 0\n"));
    // Neither this text file nor the folder with a pattern file's ending may appear in the list.
    ASSERT_TRUE(TempFolder::Write(folder / "notes.txt", "#N Not a sample\n"));
    ASSERT_TRUE(std::filesystem::create_directory(folder / "folder.rle"));

    std::vector<TSampleList::Sample> samples = TSampleList::InFolder(folder / "");
    // The order ignores case: by plain bytes "Tree" would come before "nameless". The file without
    // a name line is listed by its file name without the ending.
    EXPECT_EQ(Labels(samples),
        (std::vector<std::string> {
            std::string(48, 'a'), std::string(47, 'b'), "nameless", "Tree", "Zebra pattern" }));
    ASSERT_EQ(samples.size(), 5u);
    // Compared as paths, so a doubled slash makes no difference.
    EXPECT_EQ(std::filesystem::path(samples[4].path), std::filesystem::path(folder / "z.rle"));
    EXPECT_TRUE(TSampleList::InFolder(folder / "missing").empty());
}

TEST(SampleListTest, TheSamplesStandBesideTheExecutable)
{
    // Found from the running program, so the working directory does not matter.
    std::string here = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    std::vector<std::string> labels = Labels(TSampleList::InFolder(here + "/samples"));
    // The exact number has to change whenever a sample is added or removed.
    EXPECT_EQ(labels.size(), 12u);
    for (const char* name : { "Glider", "Gosper glider gun", "R-pentomino", "Acorn" })
        EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;
}

} // namespace
