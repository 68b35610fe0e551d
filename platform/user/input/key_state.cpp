// GetKeyState over the key state that the queue makes current.
#include "platform/user/input/key_state.h"

namespace user {
namespace {

uint8_t currentState = 0;

} // namespace

uint8_t KeyStateOf(Qt::KeyboardModifiers modifiers)
{
    uint8_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= kShiftDown;
    if (modifiers & Qt::ControlModifier)
        state |= kControlDown;
    if (modifiers & Qt::AltModifier)
        state |= kAltDown;
    return state;
}

void SetCurrentKeyState(uint8_t state)
{
    currentState = state;
}

} // namespace user

int GetKeyState(int nVirtKey)
{
    uint8_t bit = 0;
    switch (nVirtKey) {
    case VK_SHIFT: bit = user::kShiftDown; break;
    case VK_CONTROL: bit = user::kControlDown; break;
    case VK_MENU: bit = user::kAltDown; break;
    default: return 0;
    }
    // The high bit set: the key is down.
    return (user::currentState & bit) ? static_cast<int16_t>(0x8000) : 0;
}
