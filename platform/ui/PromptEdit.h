#pragma once

#include <QLineEdit>
#include <QString>

namespace ui {

// A one-line edit box with a prompt: while it is empty and has no focus it shows its
// emptyValue in the grey-text colour; the prompt goes when it gets the focus and comes back
// when it loses the focus empty.
//
// Text() is the value to store: empty while the prompt shows, and also when the typed text
// equals the prompt exactly, so a prompt never reaches a file. text() stays QLineEdit's own
// and returns what is typed.
class PromptEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString emptyValue READ emptyValue WRITE setEmptyValue)
public:
    explicit PromptEdit(QWidget* parent = nullptr);

    QString emptyValue() const { return emptyValue_; }
    void setEmptyValue(const QString& prompt);

    QString Text() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showPrompt(bool shown);

    QString emptyValue_;
};

} // namespace ui
