#pragma once

#include <Framebuffer.h>

#include <vector>

// Saves the framebuffer as an 8-bit RGB PNG file. On failure no partial file is
// left behind: the status tells why (the errno of opening the file, B_BAD_VALUE for
// an empty buffer or no path, B_IO_ERROR when encoding or writing failed).
status_t WritePng(const Framebuffer& source, const char* path);
// The same picture as the bytes of a PNG file, for a caller that writes the file its
// own way; B_BAD_VALUE for an empty buffer, B_NO_MEMORY or B_IO_ERROR when encoding fails.
status_t EncodePng(const Framebuffer& source, std::vector<uint8>* png);
