#include "TempFolder.h"

#include <OS.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr bigtime_t kTimeout = 60000000;
constexpr bigtime_t kPoll = 10000;

// The program itself, started headless with settings and clipboard in a folder of the
// test's own.
class RunningProgram {
public:
    explicit RunningProgram(const TempFolder& folder)
    {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; variable++) {
            std::string text = *variable;
            if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0
                && text.rfind("XDG_CONFIG_HOME=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0
                && text.rfind("QUELVO_DISPLAY=", 0) != 0)
                variables.push_back(text);
        }
        variables.push_back("QUELVO_DISPLAY=headless");
        variables.push_back("XDG_CONFIG_HOME=" + folder / "config");
        variables.push_back("XDG_RUNTIME_DIR=" + folder.Path());
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::string program = QUELVO_BINARY_DIR "/bin/quelvo";
        char* arguments[] = { program.data(), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // It says on its error output that it runs headless.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&fPid, program.c_str(), &actions, nullptr, arguments, environment.data())
            != 0)
            fPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningProgram()
    {
        if (fPid > 0 && !fEnded) {
            kill(fPid, SIGKILL);
            waitpid(fPid, nullptr, 0);
        }
    }

    pid_t Pid() const { return fPid; }

    // Whether the program has its own handler for the signal yet.
    bool Catches(int signal) const
    {
        std::ifstream status("/proc/" + std::to_string(fPid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
        }
        return false;
    }

    // Waits for the program to end; its wait status, or -1 when it did not end in time.
    int WaitForEnd()
    {
        for (bigtime_t waited = 0; waited < kTimeout; waited += kPoll) {
            int status = 0;
            if (waitpid(fPid, &status, WNOHANG) == fPid) {
                fEnded = true;
                return status;
            }
            snooze(kPoll);
        }
        return -1;
    }

private:
    pid_t fPid = -1;
    bool fEnded = false;
};

// A logout, Ctrl+C and a closed terminal end the program as its Quit command does: the
// settings are written and nothing is left beside them.
TEST(QuitSignalsTest, TermIntAndHupQuitTheProgramWritingItsSettings)
{
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder folder;
        RunningProgram program(folder);
        ASSERT_GT(program.Pid(), 0);
        bool caught = false;
        for (bigtime_t waited = 0; !caught && waited < kTimeout; waited += kPoll) {
            caught = program.Catches(signal);
            if (!caught)
                snooze(kPoll);
        }
        ASSERT_TRUE(caught) << "the program never handles the signal";
        ASSERT_EQ(kill(program.Pid(), signal), 0);
        int status = program.WaitForEnd();
        ASSERT_NE(status, -1) << "the program did not end";
        EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        const std::string settings = folder / "config/TOVEMA/Quelvo.ini";
        EXPECT_NE(TempFolder::Read(settings).find("[ ExitState ]\n"), std::string::npos);
        if (fs::exists(folder / "config/TOVEMA")) {
            EXPECT_EQ(std::distance(fs::directory_iterator(folder / "config/TOVEMA"),
                          fs::directory_iterator()),
                1);
        }
    }
}

} // namespace
