/*
 * Checks PromptEdit, whose emptyValue is a prompt. Text() gives an empty string when the text is
 * exactly the prompt, while text() keeps what was set. The prompt is shown as placeholder text
 * only while the edit is empty and has no focus.
 */
#include "ui/PromptEdit.h"

#include "CaseName.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString prompt = QStringLiteral("Insert website...");

struct TextCase {
    const char* name;
    const char* typed;
    const char* stored;
};

const TextCase textCases[] = {
    {"Empty", "", ""},
    {"Typed", "www.garage.example", "www.garage.example"},
    {"EqualToPrompt", "Insert website...", ""},
    {"PromptInOtherCase", "insert website...", "insert website..."},
    {"PromptWithBlank", "Insert website... ", "Insert website... "},
    {"PartOfPrompt", "Insert website", "Insert website"},
};

class PromptEditText : public ::testing::TestWithParam<TextCase> {};

// Only an exact, case-sensitive match counts, so Text() returns "insert website..." and the prompt
// with a trailing blank as they were typed.
TEST_P(PromptEditText, NeverGivesThePrompt)
{
    ui::PromptEdit edit;
    edit.setEmptyValue(prompt);
    edit.setText(QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(edit.Text(), QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(edit.text(), QString::fromLatin1(GetParam().typed));
}

INSTANTIATE_TEST_SUITE_P(Cases, PromptEditText, ::testing::ValuesIn(textCases),
                         CaseName());

TEST(PromptEdit, PromptShowsOnlyWhileEmptyWithoutFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new ui::PromptEdit(&window);
    auto* other = new ui::PromptEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    // This is set by property name, which works only if emptyValue is a declared Qt property;
    // emptyValue() reads it back below.
    edit->setProperty("emptyValue", prompt);
    // The other edit gets focus first, so edit starts without focus and should show its prompt.
    other->setFocus();
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus changes take effect only in the active window, so the checks wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(edit->emptyValue(), prompt);
    EXPECT_EQ(edit->placeholderText(), prompt);
    EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText), edit->palette().color(QPalette::Disabled, QPalette::Text));

    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_TRUE(edit->placeholderText().isEmpty());

    other->setFocus();
    EXPECT_EQ(edit->placeholderText(), prompt);
}

} // namespace
