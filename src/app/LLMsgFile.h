#pragma once

#include <String.h>
#include <SupportDefs.h>

class BDirectory;
class TTOVFile;
struct TLLMsg;

// Reads a language file into the catalogue. The file is a text of lines; empty lines
// and lines with a slash as first or second character are comments. The first 65 of
// the others are the texts, in an order of their own (menus together, messages first),
// and the 66th must be "@End". A backslash followed by "n" in a text stands for a line
// break.
class TLLMsgFile {
public:
    // Entry number of the text on each of the 65 lines, in line order.
    static const int32 kLineEntry[65];

    // Fills the catalogue from the language file of the given language beside the
    // running executable. A file that cannot be opened leaves every text empty and is
    // not reported; one that does not end with "@End" after its 65 texts keeps what was
    // read and is reported with an alert. A language other than 0 or 1 reads the
    // English file, the default.
    static void Load(TLLMsg& catalogue, int32 language);
    // The same from the given folder.
    static void Load(TLLMsg& catalogue, int32 language, const BDirectory& folder);
    // Reads the 65 texts and the end mark from an open file; true when the end mark is
    // exactly "@End".
    static bool ReadAll(TTOVFile& file, TLLMsg& catalogue);
    // Reads the next text into text, with its line breaks; leaves text unchanged when
    // the file holds no further text.
    static void ReadLLMsg(TTOVFile& file, BString& text);
};
