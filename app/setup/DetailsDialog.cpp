/*
 * Builds a details dialog from its DetailsLayout: two buttons and six PromptEdit boxes placed by
 * the layout's geometry, with the tab chain Cancel, the boxes, Save. The constructor fills the
 * boxes from the settings file once, through FormCreate; later showings keep whatever the boxes
 * hold. Save writes each box to the detail its field names, in field order, and then accepts;
 * Cancel rejects. Both clicks run inside ui::guarded.
 */
#include "setup/DetailsDialog.h"

#include "ui/GuardedApplication.h"
#include "ui/PromptEdit.h"

#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // No default button: Enter does not press either of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

DetailsDialog::DetailsDialog(const DetailsLayout& layout, const QString& appDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , layout_(layout)
    , settings_(appDir)
{
    setObjectName(QString::fromLatin1(layout_.windowName));
    setWindowTitle(QString::fromLatin1(layout_.caption));
    setFixedSize(424, 189);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);

    // Created in tab order: "Cancel" first, the boxes, "Save" last.
    btnSetupCancel = makeButton(this, "btnSetupCancel", "Cancel", QRect(232, 151, 107, 25));
    // Box i belongs to fields[i], so the order of the fields fixes both the tab order and the
    // order in which Save writes.
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const DetailsField& field = layout_.fields[i];
        auto* edit = new ui::PromptEdit(this);
        edit->setObjectName(QString::fromLatin1(field.editName));
        edit->setEmptyValue(QString::fromLatin1(field.prompt));
        edit->setGeometry(field.geometry);
        edits_[i] = edit;
    }
    btnSetupSave = makeButton(this, "btnSetupSave", "Save", QRect(96, 151, 107, 25));

    QWidget::setTabOrder(btnSetupCancel, edits_.front());
    for (std::size_t i = 1; i < edits_.size(); ++i)
        QWidget::setTabOrder(edits_[i - 1], edits_[i]);
    QWidget::setTabOrder(edits_.back(), btnSetupSave);
    // Focus starts on Cancel, the first stop of the tab chain.
    btnSetupCancel->setFocus();

    // Each handler runs inside ui::guarded. When a write throws, accept() is never reached, so the
    // dialog stays open.
    connect(btnSetupSave, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnSetupSaveClick(); }); });
    connect(btnSetupCancel, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnSetupCancelClick(); }); });

    FormCreate();
}

void DetailsDialog::FormCreate()
{
    const TesterSettings::Details stored = settings_.details();
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(stored[std::size_t(layout_.fields[i].detail)]);
}

void DetailsDialog::btnSetupSaveClick()
{
    for (std::size_t i = 0; i < edits_.size(); ++i)
        settings_.setDetail(layout_.fields[i].detail, edits_[i]->Text());
    accept();
}

void DetailsDialog::btnSetupCancelClick()
{
    reject();
}

void DetailsDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog; here it does nothing. The close box still closes it.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepting the event here keeps QDialog::keyPressEvent from seeing it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DetailsDialog::showEvent(QShowEvent* event)
{
    // The base class handles the event first; the move below then replaces wherever the window was
    // placed.
    QDialog::showEvent(event);
    // Centred on the screen, not on the main window.
    if (const QScreen* where = screen()) {
        // frameGeometry includes the title bar, so the whole window is centred on the available
        // area, which leaves out reserved areas such as a taskbar.
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}
