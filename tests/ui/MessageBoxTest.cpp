/*
 * Checks ui::MessageBox both ways. With no recorder, it opens a real modal QMessageBox and returns
 * once a button is clicked. While a MessageBoxRecorder is alive, the call is recorded, no box
 * appears, and IdOk comes back at once.
 */
#include "ui/MessageBox.h"

#include "MessageBoxRecorder.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, ShowsAModalBoxWithCaptionTextAndIcon)
{
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Queued before the call, this zero-delay timer fires inside the box's own modal loop. It
    // reads the shown box and clicks Ok, which is what lets MessageBox return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ui::MessageBox(nullptr, QStringLiteral("A new version of the software has been downloaded and installed!"),
                             QStringLiteral("Software updated"), ui::MbOk | ui::MbIconInformation),
              ui::IdOk);
    EXPECT_EQ(caption, "Software updated");
    EXPECT_EQ(text, "A new version of the software has been downloaded and installed!");
    EXPECT_EQ(icon, QMessageBox::Information);
}

TEST(MessageBox, HandlerTakesThePlaceOfTheBox)
{
    MessageBoxRecorder recorder;
    EXPECT_EQ(ui::MessageBox(nullptr, QStringLiteral("Error de transmisión 1 !"), QStringLiteral("Information"), ui::MbOk),
              ui::IdOk);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, QString::fromUtf8("Error de transmisión 1 !"));
    EXPECT_EQ(recorder.boxes[0].caption, "Information");
    EXPECT_EQ(recorder.boxes[0].flags, ui::MbOk);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
