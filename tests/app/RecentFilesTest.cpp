#include "RecentFiles.h"

#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class RecentFilesTest : public testing::Test {
protected:
    std::string File(const std::string& name)
    {
        std::string path = fFolder / name;
        EXPECT_TRUE(TempFolder::Write(path, "x"));
        return path;
    }

    TempFolder fFolder;
};

TEST_F(RecentFilesTest, KeepsTheEightNewestOnceEachAcrossRuns)
{
    const std::string list = fFolder / "settings/TOVEMA/QuelvoRecent.txt";
    std::vector<std::string> files;
    for (int i = 0; i < 10; i++)
        files.push_back(File("f" + std::to_string(i) + ".qvf"));
    {
        TRecentFiles recent(list);
        recent.Load();
        EXPECT_TRUE(recent.Paths().empty());
        for (const std::string& file : files)
            ASSERT_TRUE(recent.Add(file));
        ASSERT_TRUE(recent.Add(files[5])); // opened again: first, and only once
    }
    TRecentFiles again(list);
    again.Load();
    const std::vector<std::string> expected
        = { files[5], files[9], files[8], files[7], files[6], files[4], files[3], files[2] };
    EXPECT_EQ(again.Paths(), expected);
}

TEST_F(RecentFilesTest, LeavesOutMissingFilesAndRefusesWhatALineCannotHold)
{
    const std::string list = fFolder / "QuelvoRecent.txt";
    const std::string kept = File("kept.qvf");
    ASSERT_TRUE(TempFolder::Write(list,
        fFolder / "gone.qvf" + "\nrelative.qvf\n\n" + kept + "\n" + kept + "\n" + fFolder.Path()
            + "\n"));
    TRecentFiles recent(list);
    recent.Load();
    EXPECT_EQ(recent.Paths().size(), 3u); // gone, kept, the folder: absolute, once each
    EXPECT_EQ(recent.Existing(), std::vector<std::string> { kept });
    EXPECT_FALSE(recent.Add("relative.qvf"));
    EXPECT_FALSE(recent.Add("/a\nb.qvf"));
    EXPECT_EQ(recent.Paths().size(), 3u);
}

TEST_F(RecentFilesTest, AFailedWriteKeepsTheOldList)
{
    const std::string list = fFolder / "QuelvoRecent.txt";
    ASSERT_TRUE(TempFolder::Write(list, "/old.qvf\n"));
    const std::string added = File("new.qvf");
    // A file-size limit below the new list's size makes its write fail.
    struct sigaction ignore = {}, kept = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &kept);
    rlimit limit, before;
    getrlimit(RLIMIT_FSIZE, &before);
    limit = before;
    limit.rlim_cur = 9;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    TRecentFiles recent(list);
    recent.Load();
    const bool accepted = recent.Add(added);
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &kept, nullptr);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(TempFolder::Read(list), "/old.qvf\n");
    // Nothing is left beside it but the lock file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fFolder.Path()),
                  std::filesystem::directory_iterator()),
        3);
}

// What one copy of the program does to note each file it saves; the lists it wrote go
// to record, one a line, their paths separated by tabs. The copies wait at start until
// the test lets them all go at once.
int AddOneByOne(
    const std::string& list, int writer, int count, const std::string& record, int start)
{
    char go;
    if (read(start, &go, 1) != 0)
        return 3;
    std::ofstream out(record);
    for (int i = 0; i < count; i++) {
        TRecentFiles recent(list);
        recent.Load();
        if (!recent.Add("/writer" + std::to_string(writer) + "/" + std::to_string(i) + ".qvf"))
            return 1;
        for (const std::string& path : recent.Paths())
            out << path << '\t';
        out << '\n';
    }
    out.flush();
    return out ? 0 : 2;
}

std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Every addition is made on the list as the last one left it, so the lists written
// form one chain: each is its new path put before the list written just before it,
// cut to the eight kept, and each list is the base of at most one other. A lost
// addition shows as two lists built on one, a torn list as a list on disk that
// nobody wrote.
TEST_F(RecentFilesTest, CopiesAddingAtOnceLoseNoAdditionAndNeverTearTheList)
{
    const std::string list = fFolder / "settings/QuelvoRecent.txt";
    constexpr int kWriters = 2;
    constexpr int kAdds = 1000;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; w++) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(start[1]);
            _exit(AddOneByOne(list, w, kAdds, fFolder / ("record" + std::to_string(w)), start[0]));
        }
        writers.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    std::map<std::string, std::vector<std::string>> byNewest;
    for (int w = 0; w < kWriters; w++) {
        std::ifstream in(fFolder / ("record" + std::to_string(w)));
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> written = Split(line, '\t');
            ASSERT_FALSE(written.empty());
            ASSERT_TRUE(byNewest.emplace(written.front(), written).second) << line;
        }
    }
    ASSERT_EQ(byNewest.size(), size_t(kWriters * kAdds));
    std::map<std::string, int> builtOn;
    int firsts = 0, unchained = 0;
    std::string example;
    for (const auto& [newest, written] : byNewest) {
        if (written.size() == 1) {
            firsts++;
            continue;
        }
        auto base = byNewest.find(written[1]);
        std::vector<std::string> expected { newest };
        if (base != byNewest.end()) {
            size_t kept = std::min(base->second.size(), TRecentFiles::kMax - 1);
            expected.insert(expected.end(), base->second.begin(), base->second.begin() + kept);
        }
        if (written != expected) {
            unchained++;
            example = newest;
        }
        builtOn[written[1]]++;
    }
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(unchained, 0) << "e.g. the list headed by " << example;
    int lost = 0;
    std::vector<std::string> last;
    for (const auto& [newest, written] : byNewest) {
        int bases = builtOn.count(newest) ? builtOn[newest] : 0;
        if (bases > 1)
            lost += bases - 1;
        if (bases == 0)
            last.push_back(newest);
    }
    EXPECT_EQ(lost, 0) << "additions lost";
    ASSERT_EQ(last.size(), 1u);
    std::string expectedFile;
    for (const std::string& path : byNewest[last.front()])
        expectedFile += path + "\n";
    EXPECT_EQ(TempFolder::Read(list), expectedFile);
}

TEST(RecentFiles, LiveBesideTheSettingsFile)
{
    ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/quelvo-config");
    EXPECT_EQ(TRecentFiles::DefaultPath(), "/tmp/quelvo-config/TOVEMA/QuelvoRecent.txt");
}

} // namespace
