#pragma once

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result {
    B_SKIP_MESSAGE,
    B_DISPATCH_MESSAGE,
};

// How a message came; every message of this platform is delivered by a program of
// the same process, so only the "any" and "programmed"/"local" kinds ever match.
enum message_delivery {
    B_ANY_DELIVERY,
    B_DROPPED_DELIVERY,
    B_PROGRAMMED_DELIVERY,
};

enum message_source {
    B_ANY_SOURCE,
    B_REMOTE_SOURCE,
    B_LOCAL_SOURCE,
};

typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

// Looks at messages before they are dispatched, and may drop them or send them to
// another handler of the same looper. A filter applies to the messages of its command,
// or to every message when it filters any command.
class BMessageFilter {
public:
    BMessageFilter(uint32 command, filter_hook hook = nullptr);
    // A command of 0 filters every command.
    BMessageFilter(message_delivery delivery, message_source source, uint32 command = 0,
        filter_hook hook = nullptr);
    virtual ~BMessageFilter();

    BMessageFilter(const BMessageFilter&) = delete;
    BMessageFilter& operator=(const BMessageFilter&) = delete;

    // The default calls the hook, or dispatches when there is none.
    virtual filter_result Filter(BMessage* message, BHandler** target);

    uint32 Command() const { return fCommand; }
    bool FiltersAnyCommand() const { return fAnyCommand; }
    message_delivery MessageDelivery() const { return fDelivery; }
    message_source MessageSource() const { return fSource; }
    filter_hook FilterFunction() const { return fHook; }
    // The looper the filter was added to, or null.
    BLooper* Looper() const { return fLooper; }

    // Whether the filter is to see the message.
    bool AppliesTo(const BMessage* message) const;

private:
    friend class BLooper;

    uint32 fCommand;
    bool fAnyCommand;
    message_delivery fDelivery;
    message_source fSource;
    filter_hook fHook;
    BLooper* fLooper = nullptr;
};
