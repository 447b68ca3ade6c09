#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// Message box flags, as the programs pass them.
enum MessageBoxFlags : unsigned {
    MbOk = 0x00,
    MbIconError = 0x10,
    MbIconInformation = 0x40,
};
constexpr int IdOk = 1;

// Shows a modal message box and returns the button pressed (IdOk). Main thread only.
int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags);

// Replaces what MessageBox does (tests record the box instead of showing it); an empty
// handler restores the real box.
using MessageBoxHandler =
    std::function<int(QWidget* parent, const QString& text, const QString& caption, unsigned flags)>;
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace ui
