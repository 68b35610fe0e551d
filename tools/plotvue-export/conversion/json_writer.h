// The diagram tables as one JSON object.
#pragma once

#include <string>
#include <string_view>

namespace plotvue_export {

// Appends bytes as a JSON string: every byte becomes the code point of the
// same value (0x9C is U+009C, 0xE9 is U+00E9), so the bytes round-trip.
void append_json_string(std::string &out, std::string_view bytes);

// Appends a file name as a JSON string of the characters the system spells
// it with (UTF-8). A byte that is not part of a UTF-8 character becomes the
// lone surrogate U+DC00 plus the byte ("\udce9" for 0xE9), as Python's
// surrogateescape reads names, so that the bytes can be had back.
void append_json_name(std::string &out, std::string_view name);

// The loaded diagram, read from the tables, as a JSON object that ends in a
// line feed. file is the input's path as given, as append_json_name writes it. "text" and "lines" are the
// bytes as above; "codePage" is the process's text code page, and each
// node's "displayLines" are its lines as the characters drawn in it (UTF-8,
// U+FFFD for a byte without a character). With measured, each node
// also carries what the last drawing measured ("visible", "textWidth",
// "textHeight", "lineWidths", "frame") and the object ends with the
// renderer's "lineHeight".
std::string diagram_json(std::string_view file, bool measured = false);

} // namespace plotvue_export
