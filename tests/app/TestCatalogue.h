#pragma once

#include "Common.h"

#include <string>

// The catalogue every test of this folder sees in gxLLMsg: the alert caption is built
// once per process, so every test must find the same pieces in it. The caption's
// pieces hold UTF-8 to show that nothing cuts them.
inline const char* const kCaptionHead = "« ";
inline const char* const kAppName = "Quelvo ライフ";
inline const char* const kCaptionTail = " » ";
inline const std::string kCaption = std::string(kCaptionHead) + kAppName + kCaptionTail;

inline void UseTestCatalogue()
{
    static TLLMsg catalogue = [] {
        TLLMsg texts;
        texts.Entry[LL::CaptionHead] = kCaptionHead;
        texts.Entry[LL::AppName] = kAppName;
        texts.Entry[LL::CaptionTail] = kCaptionTail;
        texts.Entry[LL::Ok] = "Fine";
        texts.Entry[LL::HelpErrHead] = "No help in ";
        texts.Entry[LL::HelpErrTail] = ", sorry.";
        return texts;
    }();
    gxLLMsg = &catalogue;
}
