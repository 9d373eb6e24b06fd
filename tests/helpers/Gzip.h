#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

// The text as a gzip file of one member, as gzip writes it.
inline std::string Gzipped(const std::string& text, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string();
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END ? out : std::string();
}

// A gzip file of count zero bytes, made without holding them all at once: a small file
// that inflates to a large text.
inline std::string GzippedZeros(size_t count)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY)
        != Z_OK)
        return std::string();
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char piece[1 << 16];
    size_t left = count;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        size_t now = std::min(left, zeros.size());
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(now);
        left -= now;
        do {
            z.next_out = reinterpret_cast<Bytef*>(piece);
            z.avail_out = sizeof piece;
            result = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.append(piece, sizeof piece - z.avail_out);
        } while (z.avail_out == 0);
        if (result == Z_STREAM_ERROR)
            break;
    }
    deflateEnd(&z);
    return out;
}
