/*
 * Checks how the program's arguments pick one of the nine languages, and spot-checks the message
 * tables for letters outside ASCII, trailing blanks and texts shared between languages.
 */
#include "FlasherTexts.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using korlune::FlasherMessage;
using korlune::FlasherTexts;

namespace {

struct ArgumentCase {
    QStringList arguments;
    int languageIndex;
};

TEST(FlasherTexts, FirstArgumentChoosesTheLanguageByExactName)
{
    // Only an exact, case-sensitive match of the first argument counts: an empty list, an empty
    // string, other case, surrounding blanks and unknown names all give 0, and a second argument
    // is never looked at.
    const ArgumentCase cases[] = {
        {{}, 0},
        {{""}, 0},
        {{"English"}, 0},
        {{"Spanish"}, 1},
        {{"Italian"}, 2},
        {{"French"}, 3},
        {{"Polish"}, 4},
        {{"Dutch"}, 5},
        {{"Portuguese"}, 6},
        {{"German"}, 7},
        {{"Hungarian"}, 8},
        {{"spanish"}, 0},
        {{"SPANISH"}, 0},
        {{"english"}, 0},
        {{" Spanish"}, 0},
        {{"Spanish "}, 0},
        {{"Klingon"}, 0},
        {{"Polish", "German"}, 4},
        {{"English", "Hungarian"}, 0},
    };
    // Joining with '|' names the failing row and keeps empty or blank arguments visible.
    for (const ArgumentCase& c : cases)
        EXPECT_EQ(FlasherTexts::LanguageIndexFor(c.arguments), c.languageIndex) << c.arguments.join('|').toStdString();
}

TEST(FlasherTexts, TextsKeepTheirOwnLettersAndBlanks)
{
    const FlasherTexts texts;
    // Indices follow the first test: 4 is Polish, 8 Hungarian, 5 Dutch.
    EXPECT_EQ(texts.at(FlasherMessage::MsgWaiting, 4), QStringLiteral("Oczekiwanie na urz\u0105dzenie"));
    EXPECT_EQ(texts.at(FlasherMessage::MsgUpdateFinished, 4), QStringLiteral("Aktualizacja zako\u0144czona"));
    EXPECT_EQ(texts.at(FlasherMessage::MsgDeviceConnected, 4), QStringLiteral("Pod\u0142\u0105czone urz\u0105dzenie"));
    EXPECT_EQ(texts.at(FlasherMessage::MsgErasing, 8), QStringLiteral("Az el\u0151z\u0151 program t\u00f6rl\u00e9se"));
    EXPECT_EQ(texts.at(FlasherMessage::MsgUpdateFinished, 8), QStringLiteral("Friss\u00edt\u00e9s befejez\u0151d\u00f6tt"));
    EXPECT_EQ(texts.at(FlasherMessage::MsgSaving, 5), QStringLiteral("Het ge\u00fcpdatete programma wordt opgeslagen "));
    // The percent is appended after the saving text, as in "... 100 %", so each must end in
    // exactly one blank; the progress text carries no percent sign itself.
    for (int language = 0; language < FlasherTexts::LanguageCount; ++language) {
        const QString saving = texts.at(FlasherMessage::MsgSaving, language);
        EXPECT_TRUE(saving.endsWith(' ') && !saving.endsWith("  ")) << language;
        EXPECT_FALSE(texts.at(FlasherMessage::MsgProgress, language).contains('%')) << language;
    }
}

TEST(FlasherTexts, SharedTextsStandWhereTheyBelong)
{
    const FlasherTexts texts;
    const QString deviceSentence = "Turn off the device, then press power button until device is detected.";
    // Only English speaks of the tester; index 1 is left out of the loop, and languages 2 to 8 use
    // the English device sentence.
    EXPECT_EQ(texts.at(FlasherMessage::MsgPowerCycle, 0),
              "Turn off the tester, then press power button until device is detected.");
    for (int language = 2; language < FlasherTexts::LanguageCount; ++language)
        EXPECT_EQ(texts.at(FlasherMessage::MsgPowerCycle, language), deviceSentence) << language;
    // Dutch shares German's erasing text, Portuguese Spanish's connected text.
    EXPECT_EQ(texts.at(FlasherMessage::MsgErasing, 5), texts.at(FlasherMessage::MsgErasing, 7));
    EXPECT_EQ(texts.at(FlasherMessage::MsgDeviceConnected, 1), texts.at(FlasherMessage::MsgDeviceConnected, 6));
}

} // namespace
