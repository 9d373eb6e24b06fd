/*
 * Keeps one section's pairs as heap objects in a list and its comments as one string. Lookup and
 * deletion both walk the list through FindPair, which compares names with IniNamesEqual, so a
 * wanted key is cut just as the stored one was. CreatePair hands a pair over to the list, and
 * DeletePair or the destructor frees it. CommentPos only moves forward here.
 */
#include "IniFileSection.h"

#include <algorithm>
#include <cstring>

namespace {

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Compared in place: a lookup walks every pair of a section, so a copy per comparison
// would make each lookup cost an allocation per line of the file.
bool IniNamesEqual(const char* stored, const char* wanted, int32 maxlen)
{
    if (stored == nullptr)
        stored = "";
    if (wanted == nullptr)
        wanted = "";
    // With maxlen 4, "width" is compared as "widt" and so matches a stored "Widt"; a negative
    // maxlen counts as 0.
    size_t length = strnlen(wanted, maxlen > 0 ? static_cast<size_t>(maxlen) : 0);
    for (size_t i = 0; i < length; i++) {
        if (stored[i] == '\0' || AsciiUpper(stored[i]) != AsciiUpper(wanted[i]))
            return false;
    }
    // The stored name must end here too, or "wid" would match "Width".
    return stored[length] == '\0';
}

// dest needs room for maxlen + 1 bytes and must not overlap source.
void IniCopyCut(char* dest, const char* source, int32 maxlen)
{
    size_t length = strnlen(source, maxlen);
    memcpy(dest, source, length);
    dest[length] = '\0';
}

std::unique_ptr<char[]> IniCutCopy(const char* source, int32 maxlen)
{
    size_t length = strnlen(source, maxlen);
    auto copy = std::make_unique_for_overwrite<char[]>(length + 1);
    memcpy(copy.get(), source, length);
    copy[length] = '\0';
    return copy;
}

// Name is initialised before MaxLen, so the cut uses the parameter and not the member.
TIniFileSection::TIniFileSection(const char* name, int32 maxlen)
    : Name(IniCutCopy(name, maxlen))
    , MaxLen(maxlen)
{
}

TIniFileSection::~TIniFileSection()
{
    // The list holds bare pointers and does not free what they point to.
    for (int32 i = CountPairs() - 1; i >= 0; i--)
        delete PairAt(i);
}

TIniFilePair* TIniFileSection::PairAt(int32 index) const
{
    return static_cast<TIniFilePair*>(PairList.ItemAt(index));
}

int32 TIniFileSection::CountPairs() const
{
    return PairList.CountItems();
}

TIniFilePair* TIniFileSection::FindPair(const char* key) const
{
    for (int32 i = 0; i < CountPairs(); i++) {
        if (IniNamesEqual(PairAt(i)->Key.get(), key, MaxLen))
            return PairAt(i);
    }
    return nullptr;
}

TIniFilePair* TIniFileSection::CreatePair(const char* key, const char* value)
{
    auto pair = std::make_unique<TIniFilePair>(key, value, MaxLen);
    if (!PairList.AddItem(pair.get()))
        return nullptr;
    // Ownership is released only once the list holds the pointer; when AddItem fails, the
    // unique_ptr frees the pair.
    return pair.release();
}

// Removes only the first match, so a later pair with the same key becomes the one FindPair
// returns.
bool TIniFileSection::DeletePair(const char* key)
{
    TIniFilePair* pair = FindPair(key);
    if (pair == nullptr)
        return false;
    PairList.RemoveItem(pair);
    delete pair;
    return true;
}

// The pointers handed out dangle once their pair is deleted.
void TIniFileSection::EnumKeys(BList* list) const
{
    for (int32 i = 0; i < CountPairs(); i++)
        list->AddItem(PairAt(i)->Key.get());
}

void TIniFileSection::AddComment(const char* text)
{
    // Every stored line fits the MaxLen + 1 bytes buffer that ReadComment fills.
    for (;;) {
        // An empty text still adds one empty line, and "a\n\nb" adds three.
        size_t length = strcspn(text, "\n");
        Comments.Append(text, static_cast<int32>(std::min<size_t>(length, MaxLen)));
        Comments += '\n';
        if (text[length] == '\0')
            return;
        text += length + 1;
    }
}

bool TIniFileSection::ReadComment(char* buffer)
{
    int32 size = Comments.Length();
    if (CommentPos >= size)
        return false;
    const char* start = Comments.String() + CommentPos;
    const char* end = static_cast<const char*>(memchr(start, '\n', size - CommentPos));
    int32 length = end != nullptr ? static_cast<int32>(end - start) : size - CommentPos;
    IniCopyCut(buffer, start, length < MaxLen ? length : MaxLen);
    // Moves past the whole line even when the copy was cut. With "ab\ncd\n" the cursor goes from 0
    // to 3 to 6, and the next call returns false.
    CommentPos += length + 1;
    return true;
}
