/*
 * Decodes a binary dialog template, the header first and then its controls, into a DialogTemplate.
 * One ByteReader moves through the data and stays failed once a read passes the end, so fields are
 * read unchecked and the failure is tested after the header and after each control. A short
 * template, an extended one or a control without a class gives nullopt, not a partial dialog.
 */
#include "platform/kernel/resources/dialog_template.h"

#include "platform/kernel/window_text.h"
#include "platform/kernel/resources/byte_reader.h"

namespace kernel {

namespace {

constexpr uint32_t kSetFont = 0x40; // DS_SETFONT

// A menu or class field: 0x0000 for none, 0xFFFF and an ordinal, or a
// zero-terminated UTF-16 string.
std::optional<ResourceId> ReadField(ByteReader& reader)
{
    // The copy looks ahead, because a first word that is neither marker is already the string's
    // first character and must stay unread.
    ByteReader peek = reader;
    uint16_t first = peek.u16();
    if (reader.failed() || peek.failed()) {
        reader.fail();
        return std::nullopt;
    }
    if (first == 0x0000) {
        reader.u16();
        return std::nullopt;
    }
    if (first == 0xFFFF) {
        reader.u16();
        return ResourceId(reader.u16());
    }
    return ResourceId(window_text::FromUtf16(reader.utf16z()));
}

// A control's title: 0xFFFF and an ordinal, or a string, empty included.
ResourceId ReadTitle(ByteReader& reader)
{
    // Unlike in ReadField, a first word of 0 is an empty string here, and utf16z() consumes it as
    // the terminator.
    ByteReader peek = reader;
    if (peek.u16() == 0xFFFF) {
        reader.u16();
        return ResourceId(reader.u16());
    }
    return ResourceId(window_text::FromUtf16(reader.utf16z()));
}

} // namespace

std::optional<DialogTemplate> DecodeDialogTemplate(std::span<const uint8_t> data)
{
    ByteReader reader(data);
    DialogTemplate dialog;
    dialog.style = reader.u32();
    dialog.exStyle = reader.u32();
    // DLGTEMPLATEEX opens with the version 1 and the signature 0xFFFF.
    if (reader.ok() && (dialog.style & 0xFFFF) == 1 && (dialog.style >> 16) == 0xFFFF)
        return std::nullopt;
    uint16_t count = reader.u16();
    dialog.x = reader.i16();
    dialog.y = reader.i16();
    dialog.cx = reader.i16();
    dialog.cy = reader.i16();
    dialog.menu = ReadField(reader);
    dialog.className = ReadField(reader);
    dialog.caption = window_text::FromUtf16(reader.utf16z());
    if (dialog.style & kSetFont) {
        dialog.hasFont = true;
        dialog.pointSize = reader.u16();
        dialog.faceName = window_text::FromUtf16(reader.utf16z());
    }
    if (reader.failed())
        return std::nullopt;

    dialog.items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        // Each control starts on a 4-byte boundary counted from the start of the data: one ending
        // at offset 30 is followed by one at 32.
        reader.align(4);
        DialogItemTemplate item;
        item.style = reader.u32();
        item.exStyle = reader.u32();
        item.x = reader.i16();
        item.y = reader.i16();
        item.cx = reader.i16();
        item.cy = reader.i16();
        item.id = reader.u16();
        std::optional<ResourceId> itemClass = ReadField(reader);
        if (itemClass && itemClass->isOrdinal())
            item.classOrdinal = static_cast<ControlClass>(itemClass->ordinal());
        else if (itemClass)
            item.className = itemClass->name();
        item.title = ReadTitle(reader);
        uint16_t extra = reader.u16();
        std::span<const uint8_t> creation = reader.bytes(extra);
        // ReadField also gives nullopt for a 0x0000 class, which does not fail the reader, so the
        // class needs its own test.
        if (reader.failed() || !itemClass)
            return std::nullopt;
        item.creationData.assign(creation.begin(), creation.end());
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

} // namespace kernel
