#pragma once

// Every function defined between QUELVO_TARGET_BEGIN("avx2") and QUELVO_TARGET_END is
// compiled for that instruction set, the templates defined there included, while the
// rest of the file keeps the processor the program was built for. A kernel's test of
// the processor must therefore stand outside the region. GCC and clang each spell the
// region their own way.

#define QUELVO_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define QUELVO_TARGET_BEGIN(isa)                                                                   \
    QUELVO_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define QUELVO_TARGET_END QUELVO_PRAGMA(clang attribute pop)
#else
#define QUELVO_TARGET_BEGIN(isa) QUELVO_PRAGMA(GCC push_options) QUELVO_PRAGMA(GCC target(isa))
#define QUELVO_TARGET_END QUELVO_PRAGMA(GCC pop_options)
#endif

// The vector operations of a kernel must inline into its body; forcing them makes a
// body compiled for the wrong instruction set fail to build instead of running slowly.
#define QUELVO_VECTOR_OP __attribute__((always_inline)) static inline
