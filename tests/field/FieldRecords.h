#pragma once

// The program's global records, made fresh for one test and removed after it, as
// main makes them. Tests change them freely: each starts from the defaults.

#include <Common.h>

#include <memory>

class FieldRecords {
public:
    FieldRecords()
    {
        gxCustomSet = new TCustomSet;
        gxExitState = new TExitState;
        gxAppPrivacy = new TAppPrivacy;
        gxLLMsg = new TLLMsg;
    }
    ~FieldRecords()
    {
        delete gxLLMsg;
        delete gxAppPrivacy;
        delete gxExitState;
        delete gxCustomSet;
        gxLLMsg = nullptr;
        gxAppPrivacy = nullptr;
        gxExitState = nullptr;
        gxCustomSet = nullptr;
    }
    FieldRecords(const FieldRecords&) = delete;
    FieldRecords& operator=(const FieldRecords&) = delete;
};
