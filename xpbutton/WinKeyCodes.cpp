// SPDX-License-Identifier: GPL-3.0-or-later
#include "xpbutton/WinKeyCodes.h"

#include <QHash>

namespace kel {

// Takes a Qt::Key value and returns one code, with no modifiers folded in.
qint16 winKeyCode(int qtKey) {
    // Letters, digits and space carry the same code in both worlds.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) ||
        qtKey == Qt::Key_Space)
        return qint16(qtKey);
    // F1 to F24 run in the same order in both sets. For example, F1 gives 0x70 and F24 gives 0x70
    // + 23 = 0x87.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return qint16(0x70 + (qtKey - Qt::Key_F1));

    // Built on first use. A shifted symbol maps to the same code as its unshifted key: Key_Colon
    // and Key_Semicolon both give 0xBA, and Tab and Backtab both give 0x09.
    static const QHash<int, qint16> codes{
        {Qt::Key_Backspace, 0x08},   {Qt::Key_Tab, 0x09},          {Qt::Key_Backtab, 0x09},
        {Qt::Key_Clear, 0x0C},       {Qt::Key_Return, 0x0D},       {Qt::Key_Enter, 0x0D},
        {Qt::Key_Shift, 0x10},       {Qt::Key_Control, 0x11},      {Qt::Key_Alt, 0x12},
        {Qt::Key_Pause, 0x13},       {Qt::Key_CapsLock, 0x14},     {Qt::Key_Escape, 0x1B},
        {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},     {Qt::Key_End, 0x23},
        {Qt::Key_Home, 0x24},        {Qt::Key_Left, 0x25},         {Qt::Key_Up, 0x26},
        {Qt::Key_Right, 0x27},       {Qt::Key_Down, 0x28},         {Qt::Key_Print, 0x2C},
        {Qt::Key_Insert, 0x2D},      {Qt::Key_Delete, 0x2E},       {Qt::Key_Help, 0x2F},
        {Qt::Key_Meta, 0x5B},        {Qt::Key_Menu, 0x5D},         {Qt::Key_NumLock, 0x90},
        {Qt::Key_ScrollLock, 0x91},  {Qt::Key_Semicolon, 0xBA},    {Qt::Key_Colon, 0xBA},
        {Qt::Key_Equal, 0xBB},       {Qt::Key_Plus, 0xBB},         {Qt::Key_Comma, 0xBC},
        {Qt::Key_Less, 0xBC},        {Qt::Key_Minus, 0xBD},        {Qt::Key_Underscore, 0xBD},
        {Qt::Key_Period, 0xBE},      {Qt::Key_Greater, 0xBE},      {Qt::Key_Slash, 0xBF},
        {Qt::Key_Question, 0xBF},    {Qt::Key_QuoteLeft, 0xC0},    {Qt::Key_AsciiTilde, 0xC0},
        {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},    {Qt::Key_Backslash, 0xDC},
        {Qt::Key_Bar, 0xDC},         {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
        {Qt::Key_Apostrophe, 0xDE},  {Qt::Key_QuoteDbl, 0xDE},
    };
    // Any key not listed, and not caught above, gives 0.
    return codes.value(qtKey, 0);
}

// Only Shift, Control and Alt count; any other modifier adds nothing. For example, Shift+Alt gives
// 1 | 4 = 5.
qint16 winShiftState(Qt::KeyboardModifiers modifiers) {
    qint16 state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::ControlModifier)
        state |= 2;
    if (modifiers & Qt::AltModifier)
        state |= 4;
    return state;
}

// Left plus middle gives 1 | 4 = 5. Buttons other than the three listed add nothing. With
// event->button() only one bit can be set.
qint16 winMouseButtons(Qt::MouseButtons buttons) {
    qint16 state = 0;
    if (buttons & Qt::LeftButton)
        state |= 1;
    if (buttons & Qt::RightButton)
        state |= 2;
    if (buttons & Qt::MiddleButton)
        state |= 4;
    return state;
}

} // namespace kel
