// A menu resource (RT_MENU, the standard MENUHEADER followed by its items)
// decoded into a tree. Texts are ANSI (UTF-8) bytes, converted from the
// resource's UTF-16 (window_text.h): every character keeps its form, a lone
// half of a surrogate pair becomes U+FFFD.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kernel {

struct MenuItem {
    uint16_t flags = 0;             // MF_* bits as stored, MF_END (0x80) cleared
    uint16_t id = 0;                // command id; 0 for pop-ups
    std::string text;               // as written in the script, '&' and '\t' included
    std::vector<MenuItem> children; // the items of a pop-up

    bool isPopup() const { return (flags & 0x0010) != 0; } // MF_POPUP
    bool isSeparator() const { return !isPopup() && id == 0 && text.empty() && flags == 0; }
};

struct MenuTemplate {
    std::vector<MenuItem> items; // the menu bar
};

// Decodes the data of an RT_MENU resource. Gives nullopt for anything but a
// version 0 header, for data that ends inside an item or a text, for a level
// that lacks its MF_END item, and for pop-ups nested deeper than 16 levels.
std::optional<MenuTemplate> DecodeMenuTemplate(std::span<const uint8_t> data);

} // namespace kernel
