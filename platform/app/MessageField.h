#pragma once

#include <SupportDefs.h>

#include <string>
#include <vector>

// One name of a message with its values, each held as the bytes of its type.
struct MessageField {
    std::string name;
    type_code type = 0;
    std::vector<std::string> values;
};
