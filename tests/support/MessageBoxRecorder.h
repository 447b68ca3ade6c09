#pragma once

#include "QtPrinters.h"
#include "ui/MessageBox.h"

#include <QString>

#include <vector>

// Records every message box instead of showing it, for as long as it lives.
class MessageBoxRecorder {
public:
    struct Box {
        QString text;
        QString caption;
        unsigned flags;
    };

    MessageBoxRecorder()
    {
        ui::setMessageBoxHandler([this](QWidget*, const QString& text, const QString& caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return ui::IdOk;
        });
    }
    ~MessageBoxRecorder() { ui::setMessageBoxHandler({}); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> boxes;
};
