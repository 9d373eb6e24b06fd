#pragma once

// Decides which entries a file panel lists. The panel asks once for every entry
// of the folder it shows; an entry for which Filter answers false is left out.

#include <sys/stat.h>

class BNode;
struct entry_ref;

class BRefFilter {
public:
    virtual ~BRefFilter() = default;
    // node is open on the entry when it could be opened; mimeType is the kind
    // of the entry as far as the panel knows it: "application/x-vnd.Be-directory"
    // for a folder, "application/octet-stream" for anything else.
    virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType)
        = 0;
};
