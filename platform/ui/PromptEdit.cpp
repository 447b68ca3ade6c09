#include "ui/PromptEdit.h"

#include <limits>

#include <QPalette>

namespace ui {

PromptEdit::PromptEdit(QWidget* parent)
    : QLineEdit(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, colours.color(QPalette::Disabled, QPalette::Text));
    setPalette(colours);
    // No length limit of its own (a line edit's default stops at 32767 characters).
    setMaxLength(std::numeric_limits<int>::max());
}

void PromptEdit::setEmptyValue(const QString& prompt)
{
    emptyValue_ = prompt;
    showPrompt(!hasFocus());
}

QString PromptEdit::Text() const
{
    const QString typed = text();
    return typed == emptyValue_ ? QString() : typed;
}

void PromptEdit::focusInEvent(QFocusEvent* event)
{
    showPrompt(false);
    QLineEdit::focusInEvent(event);
}

void PromptEdit::focusOutEvent(QFocusEvent* event)
{
    showPrompt(true);
    QLineEdit::focusOutEvent(event);
}

// Qt draws the placeholder only while the text is empty, which is when the prompt shows.
void PromptEdit::showPrompt(bool shown)
{
    setPlaceholderText(shown ? emptyValue_ : QString());
}

} // namespace ui
