#pragma once
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"

#include <type_traits>

namespace CorvoStudio::Frame::_01_Base {

// A callback that is a (target, method) pair, so that a subscriber can remove it later by
// building an equal one from the same target and method. Args is empty for a handler that
// takes nothing, or the one payload type it takes.
template <class... Args> class Handler {
public:
    static_assert(sizeof...(Args) <= 1, "a handler takes at most one payload");
    using Thunk = void (*)(void* target, const Args&... args);

    Handler(void* target, const void* methodKey, Thunk thunk, Engine::Ref<Engine::Object> liveness,
            bool tracksLiveness)
        : target_(target), methodKey_(methodKey), thunk_(thunk), liveness_(liveness),
          tracksLiveness_(tracksLiveness) {}

    void operator()(const Args&... args) const { thunk_(target_, args...); }

    // False once the target is an engine object that has been destroyed: calling it then
    // would reach freed memory, so lists skip and drop such handlers.
    bool IsAlive() const { return !tracksLiveness_ || static_cast<bool>(liveness_); }

    // Same target object and same method.
    bool operator==(const Handler& other) const {
        return target_ == other.target_ && methodKey_ == other.methodKey_ &&
               liveness_.GetHandle() == other.liveness_.GetHandle();
    }

private:
    void* target_;
    const void* methodKey_;
    Thunk thunk_;
    Engine::Ref<Engine::Object> liveness_;
    bool tracksLiveness_;
};

namespace Detail {

// One distinct address per bound method: the identity half of a handler.
template <auto Method> inline constexpr char kMethodKey = 0;

template <class Method> struct MethodTraits;

template <class C, class R, class... P, bool NoExcept>
struct MethodTraits<R (C::*)(P...) noexcept(NoExcept)> {
    using Class = C;
    using HandlerType = Handler<std::decay_t<P>...>;
    template <auto Method> static void Call(void* target, const std::decay_t<P>&... args) {
        (static_cast<C*>(target)->*Method)(args...);
    }
};

template <class C, class R, class... P, bool NoExcept>
struct MethodTraits<R (C::*)(P...) const noexcept(NoExcept)> {
    using Class = C;
    using HandlerType = Handler<std::decay_t<P>...>;
    template <auto Method> static void Call(void* target, const std::decay_t<P>&... args) {
        (static_cast<const C*>(target)->*Method)(args...);
    }
};

} // namespace Detail

// Bind<&UI_TileSpawnList::OnNumChange>(this): a handler of that method on that object. Its
// payload type is the method's parameter type without reference and const.
template <auto Method> auto Bind(typename Detail::MethodTraits<decltype(Method)>::Class* target) {
    using Traits = Detail::MethodTraits<decltype(Method)>;
    using Class = typename Traits::Class;
    using Result = typename Traits::HandlerType;
    Engine::Ref<Engine::Object> liveness;
    constexpr bool isEngineObject = std::is_base_of_v<Engine::Object, Class>;
    if constexpr (isEngineObject) liveness = Engine::Ref<Engine::Object>(target);
    return Result(static_cast<void*>(target), &Detail::kMethodKey<Method>, &Traits::template Call<Method>,
                  liveness, isEngineObject);
}

} // namespace CorvoStudio::Frame::_01_Base
