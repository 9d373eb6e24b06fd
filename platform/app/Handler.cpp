#include "Handler.h"

#include "Looper.h"

BHandler::BHandler(const char* name)
{
    SetName(name);
}

BHandler::~BHandler()
{
    // A handler destroyed while it still belongs to a looper leaves it first, so that
    // the looper never delivers to a dead object.
    if (fLooper != nullptr && fLooper != this)
        fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage*) { }

const char* BHandler::Name() const
{
    return fHasName ? fName.c_str() : nullptr;
}

void BHandler::SetName(const char* name)
{
    fHasName = name != nullptr;
    fName = fHasName ? name : "";
}
