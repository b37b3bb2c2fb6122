#pragma once
#include "src/CorvoStudio/Frame/01_Base/HandlerList.h"

#include <tuple>
#include <typeinfo>

namespace CorvoStudio::Frame::_02_Manager {

// typeid of the payload type, typeid(void) for none.
template <class... Args> const std::type_info& PayloadTypeOf() {
    if constexpr (sizeof...(Args) == 0)
        return typeid(void);
    else
        return typeid(std::tuple_element_t<0, std::tuple<Args...>>);
}

// One event's entry on the bus. Its payload type is fixed when the entry is made.
class IEventAction {
public:
    virtual ~IEventAction() = default;
    virtual const std::type_info& PayloadType() const = 0;
    // Takes out the handler AddListener gave this id; false when it is gone already.
    virtual bool RemoveId(int id) = 0;
};

// The handlers of one event: EventAction<> for events without payload, EventAction<T> for
// events that carry a T.
template <class... Args> class EventAction final : public IEventAction {
public:
    const std::type_info& PayloadType() const override { return PayloadTypeOf<Args...>(); }
    bool RemoveId(int id) override { return action.RemoveId(id); }

    _01_Base::HandlerList<Args...> action;
};

} // namespace CorvoStudio::Frame::_02_Manager
