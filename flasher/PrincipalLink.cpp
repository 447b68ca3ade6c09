// TPrincipal: the handlers that hand on to the flashing controller, and what the window shows
// of the link and the update.
#include "TPrincipal.h"

#include "ui/GradientProgress.h"
#include "ui/MessageBox.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

void TPrincipal::DetectarUSB()
{
    Flasher.DetectarUSB();
}

void TPrincipal::HidContDeviceData(hid::HidDevice* HidDev, quint8 ReportID, const QByteArray& Data)
{
    Flasher.HidContDeviceData(HidDev, ReportID, Data);
}

void TPrincipal::Actualizar()
{
    Flasher.Actualizar();
}

void TPrincipal::log(const QString& line)
{
    addLine(Memo1, line);
}

void TPrincipal::clearStatus()
{
    Memo2->clear();
}

void TPrincipal::addStatusLine(const QString& line)
{
    addLine(Memo2, line);
}

void TPrincipal::setStatusLine(int index, const QString& line)
{
    // An index outside the status lines is ignored, for example a stale progress line after
    // clearStatus.
    if (index < 0 || index >= lineCount(Memo2))
        return;
    QTextCursor cursor(Memo2->document()->findBlockByNumber(index));
    // The selection runs from the start of the block to its end, so insertText replaces that line
    // in place without adding a block.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(line);
}

int TPrincipal::statusLineCount() const
{
    return lineCount(Memo2);
}

void TPrincipal::showProgress(int percent)
{
    pb2->setPercent(percent);
    // repaint paints at once rather than at the next pass of the event loop.
    pb2->repaint();
}

void TPrincipal::showUpdateFinished(const QString& text)
{
    ui::MessageBox(this, text, QStringLiteral("Information"), ui::MbIconInformation | ui::MbOk);
}

void TPrincipal::terminate()
{
    terminate_();
}

void TPrincipal::closeAfterUpdate()
{
    // The close is queued, so it runs after the current handler returns and still goes through
    // closeEvent.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
