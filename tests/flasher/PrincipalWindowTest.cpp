/*
 * Checks the main window as it first appears: a fixed size with its children at set places, the
 * two start lines and the progress caption for each language argument, and a status box that
 * ignores typing. Each case builds a new FlasherRig with the given arguments and reads the window
 * through it, so no state carries over from one case to the next.
 */
#include "FlasherRig.h"
#include "ui/GradientProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(PrincipalWindow, LayoutAsTheUserSeesIt)
{
    FlasherRig rig;
    TPrincipal& w = *rig.window;
    EXPECT_EQ(w.windowTitle(), "Multifunction tester updater");
    EXPECT_EQ(w.size(), QSize(496, 264));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("Memo2")->geometry(), QRect(8, 8, 481, 185));
    EXPECT_EQ(w.findChild<ui::GradientProgress*>("pb2")->geometry(), QRect(8, 199, 481, 42));
    const auto* version = w.findChild<QLabel*>("lblVersion");
    EXPECT_EQ(version->geometry(), QRect(10, 245, 62, 14));
    EXPECT_EQ(version->text(), "Version 2.0");
    // The diagnostic log lies outside the client area.
    EXPECT_FALSE(w.rect().intersects(w.findChild<QPlainTextEdit*>("Memo1")->geometry()));
    EXPECT_EQ(rig.pb2()->percent(), 0);
}

// One language case: the arguments given to the rig, the two start lines expected in the status
// box, and the progress caption at 0 %.
struct StartCase {
    QStringList arguments;
    const char* firstLine;
    const char* secondLine;
    const char* caption;
};

TEST(PrincipalWindow, StartLinesAndCaptionInTheChosenLanguage)
{
    const char* tester = "Turn off the tester, then press power button until device is detected.";
    const char* device = "Turn off the device, then press power button until device is detected.";
    // Only the exact spelling chooses a language: "SPANISH" falls back to English, and with two
    // arguments the first, Hungarian, is the one used.
    const StartCase cases[] = {
        {{}, tester, "Waiting for device...", "Progress...[0%]"},
        {{"SPANISH"}, tester, "Waiting for device...", "Progress...[0%]"},
        {{"Spanish"},
         "Apague el tester, entonces presione el boton de puesta en marcha hasta que el tester sea detectado.",
         "Esperando dispositivo...", "Progreso...[0%]"},
        {{"German"}, device, "Auf Ger\u00e4t warten", "Forschitts...[0%]"},
        {{"Italian"}, device, "In attesa del dispositivo", "in corso...[0%]"},
        {{"Hungarian", "Spanish"}, device, "V\u00e1rakoz\u00e1s a m\u0171szerre", "Folyamatban...[0%]"},
    };
    for (const StartCase& c : cases) {
        FlasherRig rig(c.arguments);
        EXPECT_EQ(rig.memo2(), QStringList({QString::fromUtf8(c.firstLine), QString::fromUtf8(c.secondLine)}))
            << c.arguments.join('|').toStdString();
        EXPECT_EQ(rig.pb2()->displayedCaption(), QString::fromUtf8(c.caption));
        // Nothing is logged before a device appears.
        EXPECT_TRUE(rig.memo1().isEmpty());
    }
}

// The status box is read, not written: typed text would shift the line the progress rewrites.
TEST(PrincipalWindow, StatusBoxTakesNoTyping)
{
    FlasherRig rig;
    QPlainTextEdit* memo = rig.window->findChild<QPlainTextEdit*>("Memo2");
    const QStringList shown = rig.memo2();
    // Return is among the keys because a new line would add a status line and shift the line the
    // progress rewrites.
    const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_X, "x"}, {Qt::Key_Return, "\r"}, {Qt::Key_Y, "y"}};
    for (const auto& [key, text] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(memo, &press);
    }
    EXPECT_EQ(rig.memo2(), shown);
    EXPECT_EQ(memo->toPlainText(), shown.join('\n'));
}

} // namespace
