#pragma once

#include "IniFilePair.h"
#include "IniFileSection.h"

#include <GraphicsDefs.h>
#include <List.h>
#include <SupportDefs.h>
#include <TOVFile.h>

class BDirectory;
class BEntry;
struct entry_ref;

// An INI document bound to one open file. Opening reads the whole file into
// sections and pairs; the document is written back, whole, only when it was changed
// (or when Flush is forced). Every value is kept as text and converted by the typed
// ReadValue and WriteValue forms on the way out and in.
//
// Lines before the first header, comments and pairs alike, belong to the global
// section, which has a reserved name and is written without a header. Key, value and
// comment operations address the current section, chosen with ChangeSection.
//
// Every text the document holds has at most MaxLen characters; longer texts handed to
// it are cut, in lookups as in writes. MaxLen is at least the length of the global
// section's name. Between Unset and the next SetTo there is no current section: the key,
// value and comment operations then do nothing (and return false where they answer).
class TIniFile : public TTOVFile {
public:
    static constexpr const char* kGlobalSectionName = "_TIniF_GlobalSec";

    explicit TIniFile(int32 maxlen);
    TIniFile(const BFile& file, int32 maxlen);
    TIniFile(const BDirectory* dir, const char* path, uint32 openMode, int32 maxlen);
    TIniFile(const char* path, uint32 openMode, int32 maxlen);
    TIniFile(const BEntry* entry, uint32 openMode, int32 maxlen);
    TIniFile(const entry_ref* ref, uint32 openMode, int32 maxlen);
    ~TIniFile() override;

    virtual bool ChangeSection(const char* name);
    virtual bool DeleteKey(const char* key);
    virtual bool DeleteSection(const char* name);
    virtual void EnumKeys(BList* list);
    virtual void EnumSections(BList* list);
    // Rewrites the file when the document was changed or force is set: the whole
    // document goes to a new file beside it, which replaces the old file (keeping its
    // permissions) only when every write succeeded; the document then holds the new
    // file. Returns true only then; otherwise the old file keeps its bytes and the
    // document stays modified.
    virtual bool Flush(bool force = false);
    virtual bool KeyExists(const char* key);
    virtual bool ReadComment(char* buffer);
    virtual bool ReadValue(const char* key, char* buffer);
    virtual bool ReadValue(const char* key, int32* value);
    virtual bool ReadValue(const char* key, int64* value);
    virtual bool ReadValue(const char* key, float* value);
    virtual bool ReadValue(const char* key, rgb_color* value);
    virtual bool SectionExists(const char* name);
    virtual status_t SetTo(const entry_ref* ref, uint32 openMode, int32 maxlen);
    virtual status_t SetTo(const BEntry* entry, uint32 openMode, int32 maxlen);
    virtual status_t SetTo(const char* path, uint32 openMode, int32 maxlen);
    virtual status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode, int32 maxlen);
    virtual void Unset();
    virtual void WriteComment(const char* text);
    virtual void WriteValue(const char* key, const char* value);
    virtual void WriteValue(const char* key, int32 value);
    virtual void WriteValue(const char* key, int64 value);
    virtual void WriteValue(const char* key, float value);
    virtual void WriteValue(const char* key, rgb_color value);

    void Init(int32 maxlen);
    void Load();
    void DestroyVar();
    TIniFileSection* FindSection(const char* name) const;
    TIniFileSection* CreateSection(const char* name, int32 index = -1);

    TIniFileSection* SectionAt(int32 index) const;
    int32 CountSections() const;

    bool Modified = false;
    int32 MaxLen = 0;
    BList SectionList { 20 };
    TIniFileSection* CurSection = nullptr;

private:
    void ParseLine(char* line, char* key, char* value, TIniFileSection*& receiver);
    bool WriteDocument();
    bool WriteSection(const TIniFileSection* section);
    bool WriteText(const char* text);
    bool WriteTextLine(const char* text);
    void StoreValue(const char* key, const char* text);
    TIniFilePair* FindCurrentPair(const char* key) const;
    template <typename Integer> bool ReadInteger(const char* key, Integer* value);
};
