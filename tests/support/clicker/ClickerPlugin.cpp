// A user's clicks for tests of the real programs: a Qt input plugin that the test loads with
//     QT_PLUGIN_PATH=<this plugin's plugins folder>  QT_QPA_GENERIC_PLUGINS=tarnvaleclicker:<targets>
// where <targets> is a '+'-separated list of object names and class names. Each widget that
// matches a target is clicked once with the left mouse button as soon as it is visible and
// enabled; a message box is answered with its default button. No program links it.
#include <QApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

class Clicker : public QObject {
public:
    explicit Clicker(const QString& targets) : targets_(targets.split(QLatin1Char('+'), Qt::SkipEmptyParts))
    {
        // The application object is still being made: look for the targets from its event loop.
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, &Clicker::look);
        timer_.start();
    }

private:
    bool matches(const QWidget* widget) const
    {
        for (const QString& target : targets_)
            if (widget->objectName() == target || widget->inherits(target.toLatin1().constData()))
                return true;
        return false;
    }

    void look()
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!widget->isVisible() || !widget->isEnabled() || !matches(widget) || wasClicked(widget))
                continue;
            clicked_.emplace_back(widget);
            QWidget* target = widget;
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                target = box->defaultButton();
                if (!target && !box->buttons().isEmpty())
                    target = box->buttons().front();
            }
            if (target)
                QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            return; // one click per look: the click may open or close windows
        }
    }

    bool wasClicked(const QWidget* widget) const
    {
        for (const QPointer<QWidget>& done : clicked_)
            if (done == widget)
                return true;
        return false;
    }

    QStringList targets_;
    QTimer timer_;
    std::vector<QPointer<QWidget>> clicked_;
};

class ClickerPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "Clicker.json")
public:
    QObject* create(const QString& key, const QString& targets) override
    {
        if (key.compare(QLatin1String("tarnvaleclicker"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Clicker(targets);
    }
};

} // namespace

#include "ClickerPlugin.moc"
