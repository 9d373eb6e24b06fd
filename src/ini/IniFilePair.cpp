/*
 * Builds a pair from its own copies of both texts.
 */
#include "IniFilePair.h"

#include "IniFileSection.h"

TIniFilePair::TIniFilePair(const char* key, const char* value, int32 maxlen)
    : Key(IniCutCopy(key, maxlen))
    , Value(IniCutCopy(value, maxlen))
{
}
