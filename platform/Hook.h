#pragma once

// A hook: a service a lower layer declares and the program fills at start (program/main.cpp), because
// its implementation lives in a layer above. One kind of slot for all of them: named, set once at
// start (tests may swap it), asked with has(), used with call() or get() from any thread. Every hook
// is listed by its name, so the program's test can see that none is left empty.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class HookBase
{
public:
    HookBase(const HookBase &) = delete;
    HookBase &operator=(const HookBase &) = delete;

    const char *name() const { return m_name; }
    virtual bool has() const = 0;

    // Every hook of the program's libraries, in the order they were made.
    static const std::vector<const HookBase *> &all() { return registry(); }

protected:
    explicit HookBase(const char *name) : m_name(name) { registry().push_back(this); }
    ~HookBase() { std::erase(registry(), this); }

private:
    // Never destroyed: hooks of every shared library leave it at their library's exit, in any order.
    static std::vector<const HookBase *> &registry()
    {
        static auto *hooks = new std::vector<const HookBase *>;
        return *hooks;
    }
    const char *m_name;
};

// A value hook: a table of functions or settings; empty until set.
template <typename T> class Hook : public HookBase
{
public:
    explicit Hook(const char *name) : HookBase(name) {}

    // Replaces the value (nothing empties it); answers the previous one.
    std::optional<T> set(std::optional<T> value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(m_value, value);
        return value;
    }
    bool has() const override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_value.has_value();
    }
    // A copy of the value; the fallback when empty.
    T get(T fallback = T()) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_value ? *m_value : fallback;
    }

private:
    mutable std::mutex m_lock;
    std::optional<T> m_value;
};

// An object hook: an object the program owns and lends (null: none).
template <typename T> class Hook<T *> : public HookBase
{
public:
    explicit Hook(const char *name) : HookBase(name) {}

    T *set(T *object) { return m_object.exchange(object); }
    bool has() const override { return m_object.load() != nullptr; }
    T *get() const { return m_object.load(); }

private:
    std::atomic<T *> m_object{nullptr};
};

// A function hook: empty until set; call() runs it outside the lock, so it may set hooks itself.
template <typename R, typename... Args> class Hook<std::function<R(Args...)>> : public HookBase
{
public:
    using Function = std::function<R(Args...)>;
    explicit Hook(const char *name) : HookBase(name) {}

    // Replaces the function (an empty one empties the hook); answers the previous one.
    Function set(Function function)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::swap(m_function, function);
        return function;
    }
    bool has() const override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<bool>(m_function);
    }
    Function get() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_function;
    }
    // Runs the function; an empty hook answers R's default.
    R call(Args... args) const
    {
        const Function function = get();
        if (!function) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R();
        }
        return function(std::forward<Args>(args)...);
    }

private:
    mutable std::mutex m_lock;
    Function m_function;
};
