#pragma once

#include "IniFilePair.h"

#include <List.h>
#include <String.h>
#include <SupportDefs.h>

#include <memory>

// One section of an INI document: its name, its comment lines and its pairs in
// file order. The section owns its pairs. Its name, like every text of its pairs, is
// kept at its own length, cut to MaxLen.
//
// Comments is a sequence of lines, each ended by a line feed, and CommentPos is a
// read cursor over it: ReadComment hands out one line per call and moves on.
class TIniFileSection {
public:
    TIniFileSection(const char* name, int32 maxlen);
    ~TIniFileSection();
    TIniFileSection(const TIniFileSection&) = delete;
    TIniFileSection& operator=(const TIniFileSection&) = delete;

    // The first pair whose key equals key ignoring ASCII case.
    TIniFilePair* FindPair(const char* key) const;
    // Appends a new pair without looking for an existing key. Texts longer than
    // MaxLen are cut to MaxLen characters.
    TIniFilePair* CreatePair(const char* key, const char* value);
    bool DeletePair(const char* key);
    // Appends the section's own key arrays, not copies.
    void EnumKeys(BList* list) const;
    // Adds one comment line per line of text, each cut to MaxLen characters.
    void AddComment(const char* text);
    // Copies the next comment line into buffer (MaxLen + 1 bytes); false when none is left.
    bool ReadComment(char* buffer);

    TIniFilePair* PairAt(int32 index) const;
    int32 CountPairs() const;

    std::unique_ptr<char[]> Name;
    int32 CommentPos = 0;
    int32 MaxLen;
    BList PairList { 20 };
    BString Comments;
};

// Whether a stored name or key equals the wanted one ignoring the case of ASCII
// letters, the wanted text taken as its first maxlen characters as it would be stored.
bool IniNamesEqual(const char* stored, const char* wanted, int32 maxlen);

// Copies at most maxlen characters of source into dest and terminates it.
void IniCopyCut(char* dest, const char* source, int32 maxlen);

// A new array holding the first maxlen characters of source and a NUL, no longer
// than that.
std::unique_ptr<char[]> IniCutCopy(const char* source, int32 maxlen);
