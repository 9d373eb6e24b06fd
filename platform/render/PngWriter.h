#pragma once

#include <Framebuffer.h>

// Saves the framebuffer as an 8-bit RGB PNG file. On failure no partial file is
// left behind: the status tells why (the errno of opening the file, B_BAD_VALUE for
// an empty buffer or no path, B_IO_ERROR when encoding or writing failed).
status_t WritePng(const Framebuffer& source, const char* path);
