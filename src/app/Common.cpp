#include "Common.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

TCustomSet* gxCustomSet = nullptr;
TExitState* gxExitState = nullptr;
TAppPrivacy* gxAppPrivacy = nullptr;
TLLMsg* gxLLMsg = nullptr;

const char LLMsgFName[2][32] = { "QuelvoJp.llm", "QuelvoEn.llm" };

const char* TLLMsg::Text(int32 n) const
{
    if (n < 0 || n >= LL::Count)
        return "";
    return Entry[n].String();
}

void Swap(float& a, float& b)
{
    float kept = a;
    a = b;
    b = kept;
}

int StrToInt(const char* text, int len)
{
    if (text == nullptr || len <= 0)
        return 0;
    // strncpy pads a shorter text with NULs, so nothing past its end is read.
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(len) + 1);
    strncpy(buffer.get(), text, len);
    buffer[len] = '\0';
    long value = strtol(buffer.get(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float Max(float a, float b)
{
    return a > b ? a : b;
}
