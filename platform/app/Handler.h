#pragma once

#include <SupportDefs.h>

#include <string>

class BLooper;
class BMessage;

// Something that messages can be addressed to. A handler belongs to at most one
// looper, which delivers its messages in the looper's thread.
class BHandler {
public:
    BHandler(const char* name = nullptr);
    virtual ~BHandler();

    BHandler(const BHandler&) = delete;
    BHandler& operator=(const BHandler&) = delete;

    // Messages nobody handles end here and are dropped.
    virtual void MessageReceived(BMessage* message);

    // The looper the handler was added to, or null.
    BLooper* Looper() const { return fLooper; }
    const char* Name() const;
    void SetName(const char* name);

private:
    friend class BLooper;

    std::string fName;
    bool fHasName = false;
    BLooper* fLooper = nullptr;
};
