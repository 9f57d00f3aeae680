/*
 * Finds the keys that give the wanted symbols in the current keyboard mapping and fakes their
 * presses through XTest. PressWithAlt looks up both keys before it sends anything, so a missing
 * one throws with no key left down.
 */
#include "KeyPresser.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {
constexpr std::uint32_t kAltL = 0xffe9;  // XK_Alt_L
}

KeyPresser::KeyPresser(xcb_connection_t* connection) : connection_(connection)
{
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (xtest == nullptr || !xtest->present) throw std::runtime_error("the display has no XTest extension");
}

xcb_keycode_t KeyPresser::KeycodeOf(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Both ends count: keycodes 8 to 255 make 248, which still fits the byte the request takes.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(connection_,
            xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr),
        &std::free);
    if (!mapping) throw std::runtime_error("cannot read the keyboard mapping");
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int key = 0; key < count; ++key) {
        for (int column = 0; column < perKeycode; ++column) {
            // The table is flat, one row per key. With 7 symbols per key and a lowest keycode of
            // 8, index 30 is row 4, column 2, so keycode 12.
            if (keysyms[key * perKeycode + column] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + key);
        }
    }
    throw std::runtime_error("no key of the keyboard gives the wanted symbol");
}

void KeyPresser::Send(std::uint8_t type, xcb_keycode_t keycode)
{
    xcb_test_fake_input(connection_, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void KeyPresser::PressWithAlt(std::uint32_t keysym)
{
    const xcb_keycode_t alt = KeycodeOf(kAltL);
    const xcb_keycode_t key = KeycodeOf(keysym);
    Send(XCB_KEY_PRESS, alt);
    Send(XCB_KEY_PRESS, key);
    Send(XCB_KEY_RELEASE, key);
    Send(XCB_KEY_RELEASE, alt);
    // xcb buffers requests, so without the flush the four events could stay unsent.
    xcb_flush(connection_);
}
