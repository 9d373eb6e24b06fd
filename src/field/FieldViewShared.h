#pragma once

#include "Common.h"
#include "ExtraMsg.h"

#include <SupportDefs.h>

// What the field view's source files share: the program's texts.
namespace FieldViewShared {

inline const char* Msg(int32 entry)
{
    return TLLMsg::Shown(entry);
}

inline const char* Extra(int32 entry)
{
    return TExtraMsg::Shown(entry);
}

inline const char* Caption()
{
    const char* caption = AlertCaption();
    return caption != nullptr ? caption : "";
}

} // namespace FieldViewShared
