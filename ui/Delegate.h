#pragma once

namespace Qx::UI {

template <typename Signature>
class Delegate;

// An object and a function to call on it: how the toolkit reaches code of
// the application (event handlers, area creators, the tooltip builder)
// without owning it. Calling an empty delegate does nothing and yields a
// value-initialised result (false, null).
template <typename Result, typename... Arguments>
class Delegate<Result(Arguments...)> {
public:
    using Function = Result (*)(void* object, Arguments... arguments);

    Delegate() = default;
    Delegate(void* object, Function function) : mObject(object), mFunction(function) {}

    // A member function of `object`: Delegate<...>::Bind<&Class::Method>(this).
    template <auto Method, typename Object>
    static Delegate Bind(Object* object) {
        return Delegate(object, [](void* target, Arguments... arguments) -> Result {
            return (static_cast<Object*>(target)->*Method)(arguments...);
        });
    }

    // A callable object (a lambda, a functor) that the caller keeps alive for
    // as long as the delegate may be called.
    template <typename Callable>
    static Delegate To(Callable* callable) {
        return Delegate(callable, [](void* target, Arguments... arguments) -> Result {
            return (*static_cast<Callable*>(target))(arguments...);
        });
    }

    bool IsEmpty() const { return !mFunction; }
    void Clear() { *this = Delegate(); }

    Result operator()(Arguments... arguments) const {
        if (!mFunction) return Result();
        return mFunction(mObject, arguments...);
    }

private:
    void* mObject = nullptr;
    Function mFunction = nullptr;
};

}  // namespace Qx::UI
