#include "IniFilePair.h"

TIniFilePair::TIniFilePair(int32 maxlen)
    : Key(std::make_unique<char[]>(maxlen + 1))
    , Value(std::make_unique<char[]>(maxlen + 1))
{
}
