// The viewer's text code page, a setting of WIN.INI:
//
//     [Plotvue]
//     CodePage=1252
//
// 850 (what the Psion writes) when the key is missing or holds a value we
// have no code page for; 1252 reads the bytes as Windows ANSI instead. The
// start-up code applies it once, before WinMain.
#pragma once

#include "platform/kernel/code_page.h"

namespace user {

const kernel::CodePage& CodePageSetting();

// Makes the setting the process's text code page.
void ApplyCodePageSetting();

} // namespace user
