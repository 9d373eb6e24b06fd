#include "QuitSignals.h"

#include <AppDefs.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };
// What Stop writes to the pipe: no signal has this number.
constexpr unsigned char kStopWatching = 0;

// The pipe's end the handler writes to; one set of handlers exists at a time.
std::atomic<int> sWriteEnd { -1 };
struct sigaction sFormer[std::size(kSignals)];

void PassOn(int signal)
{
    const int saved = errno;
    const int pipe = sWriteEnd.load();
    if (pipe >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // Non-blocking: with the pipe full, a quit is on its way already.
        [[maybe_unused]] ssize_t written = write(pipe, &number, 1);
    }
    errno = saved;
}

} // namespace

TQuitSignals::TQuitSignals()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    fReadEnd = ends[0];
    sWriteEnd.store(ends[1]);
    struct sigaction action = {};
    action.sa_handler = PassOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < std::size(kSignals); i++)
        sigaction(kSignals[i], &action, &sFormer[i]);
}

TQuitSignals::~TQuitSignals()
{
    Stop();
    if (fReadEnd < 0)
        return;
    for (size_t i = 0; i < std::size(kSignals); i++)
        sigaction(kSignals[i], &sFormer[i], nullptr);
    close(sWriteEnd.exchange(-1));
    close(fReadEnd);
}

void TQuitSignals::Watch(BMessenger application)
{
    if (fReadEnd < 0 || fWatcher.joinable())
        return;
    fWatcher = std::thread(&TQuitSignals::WatchPipe, this, application);
}

void TQuitSignals::Stop()
{
    if (!fWatcher.joinable())
        return;
    const int pipe = sWriteEnd.load();
    unsigned char stop = kStopWatching;
    // A full pipe is being emptied by the watcher, so the write gets through soon.
    while (write(pipe, &stop, 1) < 0 && (errno == EINTR || errno == EAGAIN)) { }
    fWatcher.join();
}

void TQuitSignals::WatchPipe(BMessenger application)
{
    for (;;) {
        unsigned char number = kStopWatching;
        ssize_t got = read(fReadEnd, &number, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || number == kStopWatching)
            return;
        application.SendMessage(B_QUIT_REQUESTED);
    }
}
