// A dialog resource (RT_DIALOG: DLGTEMPLATE, then DLGITEMTEMPLATEs, each
// DWORD-aligned) decoded into plain structs. Texts are ANSI (UTF-8) bytes
// (window_text.h). Coordinates and sizes are in dialog units.
#pragma once

#include "platform/kernel/resources/resource_id.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kernel {

// The predefined control classes, as the template names them by ordinal.
enum class ControlClass : uint16_t {
    None = 0, // the item names its class by string
    Button = 0x0080,
    Edit = 0x0081,
    Static = 0x0082,
    ListBox = 0x0083,
    ScrollBar = 0x0084,
    ComboBox = 0x0085,
};

struct DialogItemTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    uint16_t id = 0;
    ControlClass classOrdinal = ControlClass::None; // None when className is set
    std::string className;                          // a class named by string
    ResourceId title;                               // the text, or an ordinal (e.g. an icon's)
    std::vector<uint8_t> creationData;
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    std::optional<ResourceId> menu;      // nullopt: no menu
    std::optional<ResourceId> className; // nullopt: the standard dialog class
    std::string caption;
    bool hasFont = false; // DS_SETFONT: pointSize and faceName hold
    uint16_t pointSize = 0;
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

// Decodes the data of an RT_DIALOG resource in the standard (not the
// extended DLGTEMPLATEEX) form. Gives nullopt when the data ends inside the
// header, a string or an item, or when it is an extended template.
std::optional<DialogTemplate> DecodeDialogTemplate(std::span<const uint8_t> data);

} // namespace kernel
