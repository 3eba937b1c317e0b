// The helper's allocator: glibc's, watched for failures. Under its address-space limit a decoder's malloc() of a
// size from a hostile header returns null, and C code then gives up with a vague error (a damaged picture) or,
// where it does not check, crashes; either way the helper knows it ran out of memory (noteFailedAllocation()),
// and the picture is said to need more memory than a picture may take. These definitions in the executable take
// the place of the C library's for every library the helper loads; the memory is the C library's own
// (__libc_malloc() and the others), freed by its free().
//
// Left out of AddressSanitizer builds, whose own allocator takes the place of these (and which set no limit).

#include "pictures/decoder_helper.h"

#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PICTOSORT_WATCH_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTOSORT_WATCH_ALLOCATIONS 0
#endif
#endif
#ifndef PICTOSORT_WATCH_ALLOCATIONS
#define PICTOSORT_WATCH_ALLOCATIONS 1
#endif

#if PICTOSORT_WATCH_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

namespace {
void* watched(void* memory, size_t size) {
    if (!memory && size != 0)
        noteFailedAllocation();
    return memory;
}
} // namespace

void* malloc(size_t size) {
    return watched(__libc_malloc(size), size);
}

void* calloc(size_t count, size_t size) {
    return watched(__libc_calloc(count, size), count == 0 ? 0 : 1);
}

void* realloc(void* memory, size_t size) {
    return watched(__libc_realloc(memory, size), size);
}

void* memalign(size_t alignment, size_t size) {
    return watched(__libc_memalign(alignment, size), size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    return watched(__libc_memalign(alignment, size), size);
}

int posix_memalign(void** memory, size_t alignment, size_t size) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* aligned = watched(__libc_memalign(alignment, size), size);
    if (!aligned && size != 0)
        return ENOMEM;
    *memory = aligned;
    return 0;
}
}
#endif
