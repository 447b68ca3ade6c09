/*
 * Checks how errors reach the user. errorBoxText adds a full stop depending on the last character.
 * showDefaultErrorBox and guarded each put one error box under the application title. The
 * application itself catches an error thrown from an event handler. The fixture's
 * MessageBoxRecorder collects the boxes so that expectOneErrorBox can check them.
 */
#include "ui/GuardedApplication.h"

#include "CaseName.h"
#include "MessageBoxRecorder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct TextCase {
    const char* name; // what the message ends with
    const char* message;
    const char* shown;
};

// A full stop is appended when the last character's code is above that of ".".
const TextCase textCases[] = {
    {"Letter", "Unable to write to /opt/tarnvale/Tester.ini", "Unable to write to /opt/tarnvale/Tester.ini."},
    {"FullStop", "File not found.", "File not found."},
    {"QuestionMark", "Is it there?", "Is it there?."},
    {"Slash", "Path ends in a slash/", "Path ends in a slash/."},
    {"Digit", "Value 42", "Value 42."},
    {"Dash", "Ends with a dash -", "Ends with a dash -"},
    {"Bracket", "Ends with a bracket )", "Ends with a bracket )"},
    {"Blank", "Ends with a blank ", "Ends with a blank "},
    {"ExclamationMark", "Stop!", "Stop!"},
    {"LetterBeyondAscii", "Łódź", "Łódź."},
    {"Empty", "", ""},
};

class ErrorBoxText : public ::testing::TestWithParam<TextCase> {};

// Example: "Is it there?" ends in "?", code 63, which is above the 46 of ".", so it is shown as
// "Is it there?.". "Ends with a dash -" ends in code 45 and stays as it is, and an empty message
// stays empty.
TEST_P(ErrorBoxText, AppendsAFullStopAfterHigherCodes)
{
    EXPECT_EQ(ui::errorBoxText(QString::fromUtf8(GetParam().message)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(EndsWith, ErrorBoxText, ::testing::ValuesIn(textCases), CaseName());

class ErrorBox : public ::testing::Test {
protected:
    // Runs before each test body, so every box in these tests should carry this caption.
    void SetUp() override { ui::setApplicationTitle(QStringLiteral("Quorvex tester updater")); }

    void expectOneErrorBox(const QString& text)
    {
        // ASSERT ends the helper on a wrong count, so boxes[0] is read only when exactly one box
        // was recorded.
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, text);
        EXPECT_EQ(recorder.boxes[0].caption, "Quorvex tester updater");
        EXPECT_EQ(recorder.boxes[0].flags, ui::MbIconError);
    }

    MessageBoxRecorder recorder;
};

TEST_F(ErrorBox, ShowsTheTextUnderTheApplicationTitle)
{
    ui::showDefaultErrorBox(QStringLiteral("Cannot open quorvex.hex"));
    expectOneErrorBox("Cannot open quorvex.hex.");
}

struct WriteRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST_F(ErrorBox, GuardedEndsTheHandlerAndGoesOn)
{
    bool after = false;
    // guarded catches the throw, shows its message with the full stop rule applied, and returns
    // normally, so the test goes on.
    ui::guarded([&] {
        throw WriteRefused("Unable to write to C:\\Tarnvale\\Tester.ini");
        after = true; // never reached: the handler ends where the error is raised
    });
    expectOneErrorBox("Unable to write to C:\\Tarnvale\\Tester.ini.");
    EXPECT_FALSE(after);
}

TEST_F(ErrorBox, GuardedShowsAnErrorOfAnyType)
{
    // A thrown value with no message still gives one box, with the fixed text "Unknown error.".
    ui::guarded([] { throw 42; });
    expectOneErrorBox("Unknown error.");
}

TEST_F(ErrorBox, GuardedShowsNothingWithoutError)
{
    int runs = 0;
    ui::guarded([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(recorder.boxes.empty());
}

// An object whose event handler fails on every event of one type.
class FailingReceiver : public QObject {
public:
    static inline const auto failingType = QEvent::Type(QEvent::User + 1);
    bool event(QEvent* event) override
    {
        if (event->type() == failingType)
            throw std::runtime_error("Digits do not convert: G7");
        return QObject::event(event);
    }
};

TEST_F(ErrorBox, ApplicationShowsAnErrorEscapingAnEventHandlerAndKeepsRunning)
{
    // The last test needs the running application to be a GuardedApplication; otherwise it stops
    // here, before posting anything.
    ASSERT_NE(dynamic_cast<ui::GuardedApplication*>(QCoreApplication::instance()), nullptr);
    FailingReceiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(FailingReceiver::failingType));
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    // Two passes are made, and the timer is then expected to have run, which shows that event
    // processing went on after the failing event.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    expectOneErrorBox("Digits do not convert: G7.");
    EXPECT_TRUE(timerRan);
}

} // namespace
