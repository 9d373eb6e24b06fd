#pragma once

#include <LifeWorkerPool.h>

#include <SupportDefs.h>

// The memory floor of a generation: the least any engine could take to read one cell
// map and write another of the same size, measured by copying one into the other with
// nothing computed on the way. The copy uses the widest vector loads and stores the
// processor has, either plain stores or non-temporal ones that bypass the cache (and so
// save the read a plain store makes of every line it writes). Columns are cut into
// bands over a worker pool the way the engine cuts them, so a row of the benchmark can
// set the engine beside its floor at the same thread count.
class MemoryProbe {
public:
    explicit MemoryProbe(int32 threads);

    void Copy(
        const uint8* const* from, uint8* const* to, int32 columns, int32 rows, bool streaming);

private:
    LifeWorkerPool fPool;
};
