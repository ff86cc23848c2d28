#pragma once

// Per-class free lists for the code model. A parse makes and drops many small objects of a few classes,
// so every model class takes its blocks from a pool of its own: the most recently released block first
// (LIFO), at most 100 kept, the rest back to the heap. One mutex per pool; no pool operation holds two.
// Blocks never move between classes: each class declares its own operator new/delete and getPool
// (CODE_MODEL_POOLED in the class, CODE_MODEL_POOL_DEFINE in its source file).
//
// Sanitizer builds poison the blocks a pool holds, so a use of an object after its release is still
// reported even though its memory did not go back to the heap.

#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_POOL_ASAN 1
#endif
#endif
#ifdef KORVANE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

template <class T> class ObjectPool
{
public:
    static constexpr size_t kMaxHeldBlocks = 100;

    ObjectPool() { pthread_mutex_init(&lock_, nullptr); }
    virtual ~ObjectPool()
    {
        for (T *block : freeList_) {
            unpoison(block);
            std::free(block);
        }
        freeList_.clear();
        pthread_mutex_destroy(&lock_);
    }
    ObjectPool(const ObjectPool &) = delete;
    ObjectPool &operator=(const ObjectPool &) = delete;

    // A block for one T: the last one released, else a new one of size bytes from the heap (null when the
    // heap has none). Every held block has the class's size, so size is not compared.
    void *acquireObject(size_t size)
    {
        pthread_mutex_lock(&lock_);
        void *block;
        if (freeList_.empty()) {
            block = std::malloc(size);
        } else {
            block = freeList_.back();
            freeList_.pop_back();
            unpoison(block);
        }
        pthread_mutex_unlock(&lock_);
        return block;
    }

    // Runs inside operator delete, so it never throws: when the list cannot grow the block goes back to
    // the heap as it does when the list is full.
    void releaseObject(void *block) noexcept
    {
        if (!block)
            return;
        pthread_mutex_lock(&lock_);
        bool kept = false;
        if (freeList_.size() < kMaxHeldBlocks) {
            try {
                freeList_.push_back(static_cast<T *>(block));
                kept = true;
            } catch (...) {
            }
        }
        if (kept)
            poison(block);
        else
            std::free(block);
        pthread_mutex_unlock(&lock_);
    }

    size_t heldBlocks()
    {
        pthread_mutex_lock(&lock_);
        const size_t n = freeList_.size();
        pthread_mutex_unlock(&lock_);
        return n;
    }

private:
    static void poison([[maybe_unused]] void *block)
    {
#ifdef KORVANE_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(block, sizeof(T));
#endif
    }
    static void unpoison([[maybe_unused]] void *block)
    {
#ifdef KORVANE_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(T));
#endif
    }

    std::vector<T *> freeList_;
    pthread_mutex_t lock_;
};

// Declares the class's own allocation: operator new from its pool (std::bad_alloc when the pool yields
// nothing), operator delete back to it, and the pool itself.
#define CODE_MODEL_POOLED(Class)                                                                             \
public:                                                                                                      \
    static void *operator new(size_t size);                                                                  \
    static void operator delete(void *block) noexcept;                                                       \
    static ObjectPool<Class> *getPool();

#define CODE_MODEL_POOL_DEFINE(Class)                                                                        \
    ObjectPool<Class> *Class::getPool()                                                                      \
    {                                                                                                        \
        static ObjectPool<Class> pool;                                                                       \
        return &pool;                                                                                        \
    }                                                                                                        \
    void *Class::operator new(size_t size)                                                                   \
    {                                                                                                        \
        void *block = getPool()->acquireObject(size);                                                        \
        if (!block)                                                                                          \
            throw std::bad_alloc();                                                                          \
        return block;                                                                                        \
    }                                                                                                        \
    void Class::operator delete(void *block) noexcept                                                        \
    {                                                                                                        \
        getPool()->releaseObject(block);                                                                     \
    }
