#pragma once

// The folder a file panel shows, shared by the panel object and its window so
// that the panel can answer it from any thread, even once the window has gone
// (the application may close the window first when it quits).

#include <mutex>
#include <string>

class PanelFolder {
public:
    void Set(const std::string& path)
    {
        std::lock_guard guard(fLock);
        fPath = path;
    }
    std::string Get() const
    {
        std::lock_guard guard(fLock);
        return fPath;
    }

private:
    mutable std::mutex fLock;
    std::string fPath = "/";
};
