// What counts as an activation of the main window.
#include "ActivationWatch.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ActivationWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each activation the watch reports bumps the counter; the window is shown and activated
        // right after, so every test starts from one.
        watch = new ActivationWatch(&window, [this] { ++activations; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Gives `other` the focus, closes it when asked, then returns to the main window.
    void visit(QWidget& other, bool close)
    {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        if (close)
            other.close();
        // Reactivating the main window is the step the watch may count.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QMainWindow window;
    ActivationWatch* watch = nullptr;
    int activations = 0;
};

} // namespace

TEST_F(ActivationWatchTest, FirstShowCounts)
{
    EXPECT_EQ(activations, 1);
}

TEST_F(ActivationWatchTest, ReturnFromAClosedDialogCounts)
{
    QDialog dialog;
    visit(dialog, true);
    EXPECT_EQ(activations, 2);
    QDialog modal(&window);
    // Queued to run once exec() has started the dialog's event loop; it waits until the dialog is
    // active, then ends it.
    QTimer::singleShot(0, &modal, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&modal));
        modal.reject();
    });
    modal.exec();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Returning from a modal dialog owned by the window counts just as returning from a free one
    // does.
    EXPECT_EQ(activations, 3);
}

TEST_F(ActivationWatchTest, MessageBoxesAndOtherWindowsDoNotCount)
{
    QMessageBox box(QMessageBox::Information, "Information", "text");
    visit(box, true);
    QWidget elsewhere; // as another application would
    // Left open: switching to another window and back does not count.
    visit(elsewhere, false);
    EXPECT_EQ(activations, 1);
}

TEST_F(ActivationWatchTest, StoppedWatchIsSilent)
{
    // Once the watch is stopped, the return from a closed dialog leaves the count at the first
    // show.
    watch->stop();
    QDialog dialog;
    visit(dialog, true);
    EXPECT_EQ(activations, 1);
}
