/*
 * Creates a uniquely named folder on construction, turns plain names into paths inside it for
 * reading and writing, and deletes the whole tree on destruction.
 */
#include "ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchFolder::ScratchFolder()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp")
        + "/quelvo-fuzz-XXXXXX";
    // mkdtemp overwrites the trailing X's in place, so pattern holds the real path only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    fPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
}

std::string ScratchFolder::PathOf(const char* name) const
{
    return fPath + "/" + name;
}

void ScratchFolder::WriteFile(const char* name, const void* data, size_t size) const
{
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing here makes a late write error show before the stream's destructor would swallow it.
    if (!out.flush())
        throw std::runtime_error("cannot write a scratch file");
}

std::string ScratchFolder::ReadFile(const char* name) const
{
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
