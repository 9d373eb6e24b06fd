#pragma once

#include "Common.h"
#include "ExtraMsg.h"

#include <SupportDefs.h>

// What the field view's source files share: the program's texts and the bound on
// pointer positions.
namespace FieldViewShared {

// Pointer positions are clamped to this many pixels either way before they become
// cells, which keeps every product and difference of them inside 64 bits.
constexpr double kFarPixel = 1 << 30;

inline const char* Msg(int32 entry)
{
    return gxLLMsg != nullptr ? gxLLMsg->Text(entry) : "";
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
