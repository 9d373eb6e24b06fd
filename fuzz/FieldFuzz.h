#pragma once

// What the field view's fuzz targets share: the global records, a bare field view of a
// chosen size, and a check that stops the fuzzer.

#include "FuzzCheck.h"

#include <Common.h>
#include <FieldView.h>

#include <memory>

// Records made once for the whole run; each input gets a field of its own size.
inline std::unique_ptr<TFieldView> MakeField(int32 columns, int32 rows)
{
    static bool made = [] {
        gxCustomSet = new TCustomSet;
        gxExitState = new TExitState;
        gxAppPrivacy = new TAppPrivacy;
        gxLLMsg = new TLLMsg;
        return true;
    }();
    (void)made;
    gxCustomSet->XBlocks = columns;
    gxCustomSet->YBlocks = rows;
    return std::make_unique<TFieldView>(BRect(0, 0, 99, 99));
}
