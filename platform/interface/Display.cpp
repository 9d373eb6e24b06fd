/*
 * Keeps the program's one display behind a lock, made by the registered factory on the first
 * request or swapped in whole by Set().
 */
#include "Display.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex sLock;
std::unique_ptr<Display> sDisplay;
std::unique_ptr<Display> (*sFactory)() = nullptr;

} // namespace

Display* Display::Get()
{
    std::lock_guard<std::mutex> guard(sLock);
    if (sDisplay == nullptr && sFactory != nullptr)
        sDisplay = sFactory();
    if (sDisplay == nullptr) {
        std::fprintf(stderr, "quelvo: no display is available to show windows on\n");
        std::abort();
    }
    return sDisplay.get();
}

void Display::SetFactory(std::unique_ptr<Display> (*factory)())
{
    std::lock_guard<std::mutex> guard(sLock);
    sFactory = factory;
}

void Display::Set(std::unique_ptr<Display> display)
{
    // Declared outside the locked block, so the old display is destroyed after the lock is
    // released and its destructor cannot deadlock on it.
    std::unique_ptr<Display> old;
    {
        std::lock_guard<std::mutex> guard(sLock);
        old = std::move(sDisplay);
        sDisplay = std::move(display);
    }
}
