/*
 * Drives both details dialogs as a user would. It covers their fixed layout and tab order, reading
 * their section when created, and Save writing the six keys and closing. It checks that Cancel,
 * the close box, Enter and Escape leave the file unchanged, and, on Unix, what happens when a
 * file-size limit cuts a write short or a FIFO stands in place of the file. Expected file contents
 * are built from the case table by sectionText and fullFile rather than taken from the dialogs.
 * Each test gets its own temporary folder holding Tester.ini, and modal runs go through runModal,
 * whose timer ends a dialog that never closes.
 */
#include "DetailsDialogCases.h"

#include "CaseName.h"
#include "FileSizeLimit.h"
#include "MessageBoxRecorder.h"
#include "ui/GuardedApplication.h"
#include "ui/PromptEdit.h"
#include "WatchedFifo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using Values = std::array<QString, 6>;

// Non-ASCII letters check that the file is written and read back as UTF-8.
const Values typed = {"WAUZZZ8K9BA012345", QString::fromUtf8("Škoda"), "Octavia Combi", "M-AB 1234",
                      QString::fromUtf8("Jürgen"), QString::fromUtf8("Łódź")};
const Values old = {"old 1", "old 2", "old 3", "old 4", "old 5", "old 6"};

// Builds one section as the dialog should write it: the header, then key=value with CRLF for each
// field in table order. An empty value still gets its line, as in "VIN=\r\n".
QByteArray sectionText(const DialogCase& dialog, const Values& values)
{
    QString text = QStringLiteral("[%1]\r\n").arg(QString::fromLatin1(dialog.layout.section));
    for (std::size_t i = 0; i < values.size(); ++i)
        text += QString::fromLatin1(dialog.layout.fields[i].key) + u'=' + values[i] + QStringLiteral("\r\n");
    return text.toUtf8();
}

// A settings file with the edition and both sets of details.
QByteArray fullFile(const Values& customer, const Values& workshop)
{
    // The comment, the OEM section and the blank lines between sections must survive a Save byte
    // for byte, which is why each test compares the whole file.
    return "; Tester settings\r\n[OEM]\r\nOEM=Velko\r\n\r\n" + sectionText(dialogCases[0], customer) + "\r\n" +
           sectionText(dialogCases[1], workshop);
}

class DetailsDialogTest : public ::testing::TestWithParam<DialogCase> {
protected:
    // This title becomes the caption of the error boxes, as the refused-write test checks.
    void SetUp() override { ui::setApplicationTitle(QStringLiteral("Tarnvale")); }

    QString appDir() const { return folder_.path() + u'/'; }
    QString iniPath() const { return appDir() + QStringLiteral("Tester.ini"); }

    void writeFile(const QByteArray& bytes) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readFile() const
    {
        QFile file(iniPath());
        // A missing file reads as a marker text, so a comparison against any expected content
        // fails visibly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    std::unique_ptr<DetailsDialog> create() const { return GetParam().create(appDir()); }

    static ui::PromptEdit* edit(DetailsDialog& dialog, std::size_t index)
    {
        // GetParam is static in gtest, which lets these static helpers read the current case.
        auto* found = dialog.findChild<ui::PromptEdit*>(QString::fromLatin1(GetParam().layout.fields[index].editName));
        EXPECT_NE(found, nullptr) << GetParam().layout.fields[index].editName;
        return found;
    }
    static QPushButton* button(DetailsDialog& dialog, const char* name)
    {
        auto* found = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void type(DetailsDialog& dialog, const Values& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            ui::PromptEdit* box = edit(dialog, i);
            // Cleared first so the typed text replaces whatever was read from the file.
            box->clear();
            // Key by key, as typed; QTest::keyClicks takes ASCII only.
            for (const QChar ch : values[i])
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    static Values shown(DetailsDialog& dialog)
    {
        Values result;
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = edit(dialog, i)->text();
        return result;
    }
    static void showActive(DetailsDialog& dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Runs the dialog modally, as the menu does, with `whileOpen` running inside its loop.
    static int runModal(DetailsDialog& dialog, const std::function<void()>& whileOpen)
    {
        // Runs whileOpen once exec's event loop has started; with the dialog as context, the call
        // is dropped if the dialog is gone.
        QTimer::singleShot(0, &dialog, whileOpen);
        QTimer guard; // ends a dialog that did not close, so that the test fails instead of hanging
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &dialog, [&dialog] {
            ADD_FAILURE() << "the dialog did not close";
            // done(-1) makes exec return -1, which is neither Accepted nor Rejected.
            dialog.done(-1);
        });
        // Ten seconds; the guard is destroyed when runModal returns, so it cannot fire during a
        // later run.
        guard.start(10000);
        return dialog.exec();
    }

    QTemporaryDir folder_;
};

TEST_P(DetailsDialogTest, HasItsFixedLayout)
{
    const auto dialog = create();
    EXPECT_EQ(dialog->objectName(), GetParam().layout.windowName);
    EXPECT_EQ(dialog->windowTitle(), GetParam().layout.caption);
    // Equal minimum and maximum sizes fix the window at 424 by 189.
    EXPECT_EQ(dialog->minimumSize(), QSize(424, 189));
    EXPECT_EQ(dialog->maximumSize(), QSize(424, 189));
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(GetParam().settingsOf(*dialog).path(), iniPath());

    for (std::size_t i = 0; i < GetParam().layout.fields.size(); ++i) {
        ui::PromptEdit* box = edit(*dialog, i);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->geometry(), GetParam().layout.fields[i].geometry) << GetParam().layout.fields[i].editName;
        EXPECT_EQ(box->emptyValue(), GetParam().layout.fields[i].prompt);
    }
    struct ButtonCase {
        const char* name;
        const char* caption;
        QRect geometry;
    };
    for (const ButtonCase& expected : {ButtonCase{"btnSetupSave", "Save", {96, 151, 107, 25}},
                                       ButtonCase{"btnSetupCancel", "Cancel", {232, 151, 107, 25}}}) {
        QPushButton* pushButton = button(*dialog, expected.name);
        ASSERT_NE(pushButton, nullptr);
        EXPECT_EQ(pushButton->text(), expected.caption);
        EXPECT_EQ(pushButton->geometry(), expected.geometry);
        // Neither button is default, so Enter in a box presses nothing; the Enter and Escape test
        // relies on this.
        EXPECT_FALSE(pushButton->isDefault());
        EXPECT_FALSE(pushButton->autoDefault());
    }
}

TEST_P(DetailsDialogTest, OpensOnCancelAndTabsThroughTheBoxesToSave)
{
    const auto dialog = create();
    showActive(*dialog);
    std::vector<QString> order;
    // Nine steps cover the eight widgets of the chain plus one more to show it wraps back to
    // Cancel, where focus starts.
    for (int step = 0; step < 9; ++step) {
        order.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<QString> expected{"btnSetupCancel"};
    for (const FieldCase& field : GetParam().layout.fields)
        expected.push_back(QString::fromLatin1(field.editName));
    expected.push_back("btnSetupSave");
    expected.push_back("btnSetupCancel");
    EXPECT_EQ(order, expected);
}

TEST_P(DetailsDialogTest, WithoutFileShowsThePromptsAndSaveCreatesTheSection)
{
    const auto dialog = create();
    for (std::size_t i = 0; i < GetParam().layout.fields.size(); ++i) {
        EXPECT_TRUE(edit(*dialog, i)->text().isEmpty());
        EXPECT_EQ(edit(*dialog, i)->placeholderText(), GetParam().layout.fields[i].prompt);
    }
    // Saving with no file present creates one holding only this dialog's section, with all six
    // values empty.
    dialog->btnSetupSaveClick();
    EXPECT_EQ(readFile(), sectionText(GetParam(), Values{}));
}

TEST_P(DetailsDialogTest, SaveWritesTheSixKeysInOrderAndCloses)
{
    const auto dialog = create();
    Values values = typed;
    // Text equal to its prompt is stored as an empty value, as stored[3] below shows.
    values[3] = QString::fromLatin1(GetParam().layout.fields[3].prompt); // typed text equal to its prompt
    const int result = runModal(*dialog, [&] {
        type(*dialog, values);
        button(*dialog, "btnSetupSave")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    Values stored = values;
    stored[3].clear();
    EXPECT_EQ(readFile(), sectionText(GetParam(), stored));
}

TEST_P(DetailsDialogTest, ReadsItsSectionAtCreationAndSaveChangesOnlyThatSection)
{
    writeFile(fullFile(old, old));
    const auto dialog = create();
    EXPECT_EQ(shown(*dialog), old);

    type(*dialog, typed);
    dialog->btnSetupSaveClick();
    // Picks which half of fullFile this dialog should have replaced.
    const bool customer = GetParam().layout.section == std::string("Customer_Details");
    EXPECT_EQ(readFile(), customer ? fullFile(typed, old) : fullFile(old, typed));
    // A second dialog on the same folder reads back what Save wrote.
    EXPECT_EQ(shown(*GetParam().create(appDir())), typed);
}

TEST_P(DetailsDialogTest, CancelAndCloseBoxKeepTheTypedTextOutOfTheFile)
{
    writeFile(fullFile(old, old));
    const auto dialog = create();
    EXPECT_EQ(runModal(*dialog,
                       [&] {
                           type(*dialog, typed);
                           button(*dialog, "btnSetupCancel")->click();
                       }),
              QDialog::Rejected);
    EXPECT_EQ(readFile(), fullFile(old, old));

    // The same dialog runs again and still shows the text typed before Cancel; it does not reread
    // the file.
    Values reopened;
    EXPECT_EQ(runModal(*dialog,
                       [&] {
                           reopened = shown(*dialog);
                           dialog->close(); // the close box
                       }),
              QDialog::Rejected);
    EXPECT_EQ(reopened, typed);
    EXPECT_EQ(readFile(), fullFile(old, old));
}

TEST_P(DetailsDialogTest, EnterAndEscapeNeitherSaveNorClose)
{
    const auto dialog = create();
    showActive(*dialog);
    ui::PromptEdit* first = edit(*dialog, 0);
    first->setFocus();
    QTest::keyClicks(first, "WAUZZZ");
    for (QWidget* target : {static_cast<QWidget*>(first), static_cast<QWidget*>(button(*dialog, "btnSetupSave"))}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << target->objectName().toStdString();
    }
    // Neither key created the file, and Escape did not clear the typed text.
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(first->text(), "WAUZZZ");
}

#ifdef Q_OS_UNIX
TEST_P(DetailsDialogTest, RefusedWriteShowsTheErrorAndKeepsTheDialogOpen)
{
    MessageBoxRecorder recorder;
    const auto dialog = create();
    showActive(*dialog);
    // The fourth value is 400 characters long, so its line alone passes the limit.
    Values values = {"a", "b", "c", QString(400, u'x'), "e", "f"};
    type(*dialog, values);
    {
        // Room for the first three keys, not for the fourth.
        const FileSizeLimit limit(200);
        // For Customer, the header and first three lines take 20 + 7 + 9 + 9 = 45 bytes, and the
        // fourth needs over 400, past the 200-byte limit. For Workshop the first part takes 79
        // bytes. The limit is lifted when this block ends.
        button(*dialog, "btnSetupSave")->click();
    }
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Unable to write to " + iniPath() + ".");
    EXPECT_EQ(recorder.boxes[0].caption, "Tarnvale");
    EXPECT_EQ(recorder.boxes[0].flags, ui::MbIconError);

    const QString section = QString::fromLatin1(GetParam().layout.section);
    QString expected = u'[' + section + QStringLiteral("]\r\n");
    // The file keeps the header and the first three keys that were written before the limit
    // stopped the write.
    for (std::size_t i = 0; i < 3; ++i)
        expected += QString::fromLatin1(GetParam().layout.fields[i].key) + u'=' + values[i] + QStringLiteral("\r\n");
    EXPECT_EQ(readFile(), expected.toUtf8());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shown(*dialog), values);

    // The program goes on: the next Save, with room, writes all six.
    button(*dialog, "btnSetupSave")->click();
    EXPECT_EQ(readFile(), sectionText(GetParam(), values));
    EXPECT_FALSE(dialog->isVisible());
}

// A FIFO in place of the settings file neither holds the dialog at creation nor is replaced by Save.
TEST_P(DetailsDialogTest, FifoForTheFileShowsThePromptsAndSaveSaysWhyAndLeavesIt)
{
    // The FIFO is at Tester.ini before the dialog is created, so reading it at creation must not
    // block either.
    const WatchedFifo fifo(iniPath());
    MessageBoxRecorder recorder;
    const auto dialog = create();
    EXPECT_EQ(shown(*dialog), Values{});
    showActive(*dialog);
    type(*dialog, typed);
    button(*dialog, "btnSetupSave")->click();
    EXPECT_FALSE(fifo.waited()) << "the dialog waited in the open of the FIFO";

    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Unable to write to " + iniPath() + ": not a regular file.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shown(*dialog), typed);
    struct stat status {};
    // lstat looks at the entry itself rather than a link's target, confirming that Save left the
    // FIFO in place instead of replacing it with a file.
    ASSERT_EQ(::lstat(QFile::encodeName(iniPath()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
#endif

INSTANTIATE_TEST_SUITE_P(Dialogs, DetailsDialogTest, ::testing::ValuesIn(dialogCases),
                         CaseName());

} // namespace
