#include "window_core/carrier_state.h"

#include <utility>

#include "window_core/window_services.h"

namespace velmic {

CarrierState CarrierState::clean(std::int64_t size) {
    CarrierState state;
    state.m_kind = Kind::Clean;
    state.m_cleanSize = size;
    return state;
}

CarrierState CarrierState::cryptic(std::string recoveredFileName) {
    CarrierState state;
    state.m_kind = Kind::Cryptic;
    state.m_recoveredFileName = std::move(recoveredFileName);
    return state;
}

bool CarrierState::enables(Command command) const {
    if (command == Command::Message) return m_kind == Kind::Clean;
    return m_kind != Kind::None;
}

}  // namespace velmic
