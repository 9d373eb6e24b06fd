#pragma once

#include <File.h>
#include <SupportDefs.h>

// A file read and written one line at a time. A line ends at a line feed, which is
// consumed but never stored; a carriage return is an ordinary character. Reading goes
// one byte per call, each after an end-of-file test, and relies on BFile's buffer to be
// cheap. When a read fails before the end (a file opened for writing only, an I/O
// error), the line ends there and the file is moved to its end, so that no reading
// loop waits for bytes that will never come.
class TTOVFile : public BFile {
public:
    TTOVFile();
    virtual ~TTOVFile();

    // True when the position is at or past the end, or the file cannot say.
    virtual bool Eof();
    // Stores at most size - 1 characters and a NUL; returns the characters stored.
    virtual int32 ReadLine(char* buffer, int32 size);
    // Skips empty lines and lines with a slash as first or second character; returns
    // the length of the line found, or 0 when the file ended first.
    virtual int32 ReadValidLine(char* buffer, int32 size);
    // Writes the text and a line feed and returns the bytes written, the text's length
    // plus one. When a write fails, the line feed is not written after a text that did
    // not get out whole, and the result is that first failure's code.
    virtual int32 WriteLine(const char* text);
};
