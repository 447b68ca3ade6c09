// The twelve live screens: their instruments and labels, the live-value replies and the
// reset buttons.
#include "TForm1.h"

#include "FieldConversion.h"
#include "GradientGroupBox.h"
#include "LiveInstruments.h"
#include "Reply.h"
#include "ScreenLook.h"
#include "TextFormat.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

enum class Field { Integer, Decimal };
enum class Reading { Tenths, Thousandths, Leakage, Whole };

struct LiveSpec {
    const char* code;
    ui::GradientGroupBox* TForm1::*screen;
    const char* valueLabel;
    const char* valueInitial;
    const char* maxLabel;
    const char* maxInitial;
    const char* resetButton;
    const char* resetCaption;
    void (TForm1::*resetHandler)();
    Field field;
    Reading reading;
    long double TForm1::*running;
    const char* valueFormat;
    const char* maxFormat;
};

// In the order the replies are tested.
const LiveSpec kLive[] = {
    {"OIL_", &TForm1::GroupOil, "lblOil", "0.0 Bar", "lblOilMax", "0.0 Max", "btnResetMaxOil", "Reset Max",
     &TForm1::btnResetMaxOilClick, Field::Integer, Reading::Tenths, &TForm1::MaxOil, "%4.1f Bar", "%4.1f Max"},
    {"M003", &TForm1::GroupM003, "lblM003", "-0.000 Bar", "lblMaxM003", "-0.000 Max", "btnResetMaxMinM003",
     "Reset Max / Min", &TForm1::btnResetMaxMinM003Click, Field::Decimal, Reading::Thousandths, &TForm1::MaxM003,
     "%4.3f Bar", "%4.3f Max"},
    {"LOSS", &TForm1::GroupLoss, "lblLoss", "0 %", "lblLossMax", "0% Max", "btnResetMaxLoss", "Reset Max",
     &TForm1::btnResetMaxLossClick, Field::Integer, Reading::Leakage, &TForm1::MaxLoss, "%3.0f ", "%3.0f Max"},
    {"VACU", &TForm1::GroupVacuum, "lblVacuum", "0 mbar", "lblVacuumMax", "0 Max", "btnResetMaxVacuum", "Reset Max",
     &TForm1::btnResetMaxVacuumClick, Field::Decimal, Reading::Whole, &TForm1::MaxVacuum, "%4.0f mbar",
     "%4.0f Max"},
    {"FUEL", &TForm1::GroupFuel, "lblFuel", "0.0 Bar", "lblFuelMax", "0.0 Max", "btnResetFuel", "Reset Max",
     &TForm1::btnResetFuelClick, Field::Integer, Reading::Tenths, &TForm1::MaxFuel, "%4.1f Bar", "%4.1f Max"},
    {"ADBL", &TForm1::GroupAdblue, "lblAdblue", "0.0 Bar", "lblAdblueMax", "0.0 Max", "btnResetAdblue", "Reset Max",
     &TForm1::btnResetAdblueClick, Field::Integer, Reading::Tenths, &TForm1::MaxAdblue, "%4.1f Bar", "%4.1f Max"},
    {"M300", &TForm1::GroupM300, "lblM300", "0.0 Bar", "lblM300Max", "0.0 Max", "btnResetM300", "Reset Max",
     &TForm1::btnResetM300Click, Field::Integer, Reading::Tenths, &TForm1::MaxM300, "%4.1f Bar", "%4.1f Max"},
    {"M2K_", &TForm1::GroupM2K_, "lblM2K_", "0 Bar", "lblM2K_Max", "0 Max", "btnResetM2K_", "Reset Max",
     &TForm1::btnResetM2K_Click, Field::Integer, Reading::Whole, &TForm1::MaxM2K, "%4.0f Bar", "%4.0f Max"},
    {"CRHP", &TForm1::GroupCRHP, "lblCRHP", "0 Bar", "lblCRHPMax", "0 Max", "btnResetCRHP", "Reset Max",
     &TForm1::btnResetCRHPClick, Field::Integer, Reading::Whole, &TForm1::MaxCRHP, "%4.0f Bar", "%4.0f Max"},
    {"HPPE", &TForm1::GroupFSI, "lblFSI", "0.0 Bar", "lblFSIMax", "0.0 Max", "btnResetFSI", "Reset Max",
     &TForm1::btnResetFSIClick, Field::Integer, Reading::Tenths, &TForm1::MaxHPPE, "%4.1f Bar", "%4.1f Max"},
    {"COOL", &TForm1::GroupCooling, "lblCooling", "0.0 Bar", "lblCoolingMax", "0.0 Max", "btnResetCooling",
     "Reset Max", &TForm1::btnResetCoolingClick, Field::Integer, Reading::Tenths, &TForm1::MaxCooling, "%4.1f Bar",
     "%4.1f Max"},
    {"PART", &TForm1::GroupParticle, "lblParticle", "0 mbar", "lblParticleMax", "0 Max", "btnResetParticle",
     "Reset Max", &TForm1::btnResetParticleClick, Field::Decimal, Reading::Whole, &TForm1::MaxParticle,
     "%4.0f mbar", "%4.0f Max"},
};
static_assert(std::size(kLive) == look::kLiveScreenCount);

long double readingOf(Reading reading, long double n)
{
    switch (reading) {
    case Reading::Tenths:
        return n / 10;
    case Reading::Thousandths:
        return n / 1000 - 1;
    case Reading::Leakage: {
        const long double percent = 100 - n * 100 / 2500;
        return percent < 0 ? 0 : percent;
    }
    case Reading::Whole:
        break;
    }
    return n;
}

} // namespace

QString TForm1::LiveCommandFor(const QString& code)
{
    if (look::rowOf(kLive, code) == std::size(kLive))
        return {};
    return QStringLiteral("KRV52_") + code + QLatin1Char('|');
}

void TForm1::createLiveScreens()
{
    for (size_t i = 0; i < std::size(kLive); ++i) {
        const LiveSpec& row = kLive[i];
        QWidget* screen = this->*row.screen;
        LiveScreenWidgets& widgets = live_[i];
        const bool isM003 = row.reading == Reading::Thousandths;
        const int fontHeight = (isM003 || row.reading == Reading::Leakage) ? 35 : 37;
        QRect resetRect;

        const look::LiveInstrument& instrument = look::liveInstrument(QString::fromLatin1(row.code));
        if (!instrument.bar) {
            widgets.gauge = look::makeLiveGauge(instrument, screen);

            const int top = isM003 ? 36 : 58;
            const int step = isM003 ? 48 : 56;
            const QRect valueRect(240, top, 236, 45);
            widgets.value = look::makeLabel(screen, row.valueLabel, row.valueInitial, fontHeight, Qt::AlignRight,
                                            valueRect);
            widgets.maximum = look::makeLabel(screen, row.maxLabel, row.maxInitial, fontHeight, Qt::AlignRight,
                                              valueRect.translated(0, step));
            if (isM003)
                widgets.minimum = look::makeLabel(screen, "lblMinM003", "-0.000 Min", fontHeight, Qt::AlignRight,
                                                  valueRect.translated(0, 2 * step));
            resetRect = isM003 ? QRect(346, 190, 130, 28) : QRect(351, 180, 125, 28);
        } else {
            auto* bar = look::makeLiveBar(instrument, screen);
            if (row.reading == Reading::Leakage) {
                const QRect valueRect((489 - 233) / 2, 92, 233, 45);
                widgets.value = look::makeLabel(screen, row.valueLabel, row.valueInitial, fontHeight,
                                                Qt::AlignHCenter, valueRect);
                widgets.maximum = look::makeLabel(screen, row.maxLabel, row.maxInitial, fontHeight,
                                                  Qt::AlignHCenter, valueRect.translated(0, 48));
                resetRect = QRect(182, 205, 125, 28);
            } else {
                // Over the block row, which lies a few pixels inside the bar's frame.
                constexpr int inset = 5;
                const QRect place = bar->geometry();
                for (int tick = 0; tick <= 50; tick += 10) {
                    const QByteArray name = "lblParticle" + QByteArray::number(tick);
                    const QByteArray caption = QByteArray::number(tick);
                    const int x = place.left() + inset + int(std::lround((place.width() - 2.0 * inset) * tick / 50));
                    look::makeLabel(screen, name.constData(), caption.constData(), 13, Qt::AlignHCenter,
                                    QRect(x - 20, place.top() - 22, 40, 18));
                }
                widgets.value = look::makeLabel(screen, row.valueLabel, row.valueInitial, fontHeight, Qt::AlignRight,
                                                QRect(20, 112, 215, 45));
                widgets.maximum = look::makeLabel(screen, row.maxLabel, row.maxInitial, fontHeight, Qt::AlignRight,
                                                  QRect(246, 112, 215, 45));
                resetRect = QRect(182, 205, 125, 28);
            }
            widgets.bar = bar;
        }

        auto* reset = new QPushButton(QString::fromLatin1(row.resetCaption), screen);
        reset->setObjectName(QString::fromLatin1(row.resetButton));
        reset->setGeometry(resetRect);
        onClick(reset, row.resetHandler);
    }
}

bool TForm1::LiveValueReply(const QString& reply, const QString& code)
{
    const size_t index = look::rowOf(kLive, code);
    if (index == std::size(kLive))
        return false;
    const LiveSpec& row = kLive[index];
    if (ActiveScreen != code)
        return true;

    const QString field = reply::field(reply, 12, 15);
    long double n = 0;
    if (row.field == Field::Integer) {
        const auto value = text::ToInt(field);
        if (!value)
            throw reply::MalformedReply(QStringLiteral("the value field \"%1\" is not a whole number")
                                            .arg(QString(field).replace(QChar(0), QLatin1Char('.'))));
        n = *value;
    } else {
        const auto value = text::ToFloat(field);
        if (!value)
            throw reply::MalformedReply(QStringLiteral("the value field \"%1\" is not a number")
                                            .arg(QString(field).replace(QChar(0), QLatin1Char('.'))));
        n = *value;
    }

    const long double reading = readingOf(row.reading, n);
    long double& maximum = this->*row.running;
    if (reading > maximum)
        maximum = reading;
    if (row.reading == Reading::Thousandths && reading < MinM003)
        MinM003 = reading;

    LiveScreenWidgets& widgets = live_[index];
    if (widgets.gauge)
        widgets.gauge->SetValue(double(reading));
    else
        widgets.bar->SetValue(double(reading));

    QString valueText = text::Format(QString::fromLatin1(row.valueFormat), {reading});
    if (row.reading == Reading::Leakage)
        valueText += QLatin1Char('%');
    widgets.value->setText(valueText);
    widgets.maximum->setText(text::Format(QString::fromLatin1(row.maxFormat), {maximum}));
    if (widgets.minimum)
        widgets.minimum->setText(text::Format(QStringLiteral("%4.3f Min"), {MinM003}));

    PollReady = true;
    return true;
}

void TForm1::btnResetMaxOilClick() { ResetRunningValues(QStringLiteral("OIL_")); }
void TForm1::btnResetMaxMinM003Click() { ResetRunningValues(QStringLiteral("M003")); }
void TForm1::btnResetMaxLossClick() { ResetRunningValues(QStringLiteral("LOSS")); }
void TForm1::btnResetMaxVacuumClick() { ResetRunningValues(QStringLiteral("VACU")); }
void TForm1::btnResetFuelClick() { ResetRunningValues(QStringLiteral("FUEL")); }
void TForm1::btnResetAdblueClick() { ResetRunningValues(QStringLiteral("ADBL")); }
void TForm1::btnResetCoolingClick() { ResetRunningValues(QStringLiteral("COOL")); }
void TForm1::btnResetM300Click() { ResetRunningValues(QStringLiteral("M300")); }
void TForm1::btnResetM2K_Click() { ResetRunningValues(QStringLiteral("M2K_")); }
void TForm1::btnResetCRHPClick() { ResetRunningValues(QStringLiteral("CRHP")); }
void TForm1::btnResetFSIClick() { ResetRunningValues(QStringLiteral("HPPE")); }
void TForm1::btnResetParticleClick() { ResetRunningValues(QStringLiteral("PART")); }
